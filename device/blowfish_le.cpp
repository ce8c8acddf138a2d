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

}  // namespace

void LittleEndianBlowfish::set_key(const std::uint8_t key[kTransferKeySize])
{
    // An 8-byte key is always accepted; nettle only refuses weak keys, which
    // it still schedules correctly.
    blowfish_set_key(&ctx_, kTransferKeySize, key);
}

void LittleEndianBlowfish::encipher(std::uint8_t* data, std::size_t length) const
{
    for (std::size_t at = 0; at + kCipherBlockSize <= length; at += kCipherBlockSize) {
        std::uint8_t* block = data + at;
        swap_halves(block);
        blowfish_encrypt(&ctx_, kCipherBlockSize, block, block);
        swap_halves(block);
    }
}

void LittleEndianBlowfish::decipher(std::uint8_t* data, std::size_t length) const
{
    for (std::size_t at = 0; at + kCipherBlockSize <= length; at += kCipherBlockSize) {
        std::uint8_t* block = data + at;
        swap_halves(block);
        blowfish_decrypt(&ctx_, kCipherBlockSize, block, block);
        swap_halves(block);
    }
}

}  // namespace ziriri
