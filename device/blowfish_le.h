// Blowfish with the device's byte order: both 32-bit halves of a block are
// little-endian, while the key bytes are packed big-endian as usual.
#pragma once

#include <cstddef>
#include <cstdint>

#include <nettle/blowfish.h>

namespace ziriri {

inline constexpr std::size_t kTransferKeySize = 8;
inline constexpr std::size_t kCipherBlockSize = 8;

class LittleEndianBlowfish {
public:
    void set_key(const std::uint8_t key[kTransferKeySize]);
    // Whole 8-byte blocks, each on its own (ECB); a trailing partial block is
    // left alone, so callers keep lengths a multiple of 8.
    void encipher(std::uint8_t* data, std::size_t length) const;
    void decipher(std::uint8_t* data, std::size_t length) const;

private:
    blowfish_ctx ctx_{};
};

}  // namespace ziriri
