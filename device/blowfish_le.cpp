#include "device/blowfish_le.h"

#include <algorithm>

namespace ziriri {
namespace {

// nettle reads each half big-endian; reversing both halves around the call
// gives the little-endian halves the device uses.
void swap_halves(std::uint8_t* block)
{
    std::reverse(block, block + 4);
    std::reverse(block + 4, block + 8);
}

// Runs a nettle block function over each whole block, in the device's byte order.
template <typename BlockFn>
void each_block(const blowfish_ctx* ctx, std::uint8_t* data, std::size_t length, BlockFn fn)
{
    for (std::size_t at = 0; at + kCipherBlockSize <= length; at += kCipherBlockSize) {
        std::uint8_t* block = data + at;
        swap_halves(block);
        fn(ctx, kCipherBlockSize, block, block);
        swap_halves(block);
    }
}

}  // namespace

void LittleEndianBlowfish::set_key(const std::uint8_t key[kTransferKeySize])
{
    // An 8-byte key is always accepted; nettle only refuses weak keys, which
    // it still schedules correctly.
    blowfish_set_key(&ctx_, kTransferKeySize, key);
}

void LittleEndianBlowfish::encipher(std::uint8_t* data, std::size_t length) const
{
    each_block(&ctx_, data, length, blowfish_encrypt);
}

void LittleEndianBlowfish::decipher(std::uint8_t* data, std::size_t length) const
{
    each_block(&ctx_, data, length, blowfish_decrypt);
}

}  // namespace ziriri
