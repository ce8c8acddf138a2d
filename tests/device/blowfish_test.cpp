#include "device/blowfish_le.h"
#include "device/transfer_cipher.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ziriri {
namespace {

using Block = std::array<std::uint8_t, 8>;

struct KnownAnswer {
    const char* name;
    Block key;
    Block plain;   // both 32-bit halves little-endian
    Block cipher;  // both 32-bit halves little-endian
};

// Published Blowfish vectors with each 4-byte half of plain and cipher text
// reversed; the key bytes keep their order.
const KnownAnswer kKnownAnswers[] = {
    {"ZeroKey", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
     {0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61}},
    {"OnesKey", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0xD5, 0x6F, 0x86, 0x51, 0x8A, 0xCB, 0x5E, 0xB8}},
    {"HalvesDiffer", {0x30, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00},
     {0x9A, 0x6F, 0x85, 0x7D, 0xF2, 0x63, 0x30, 0x61}},
    {"CountingKey", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
     {0x80, 0xC3, 0xF9, 0x61, 0x96, 0xB0, 0x81, 0x22}},
    {"CountingDown", {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}, {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89},
     {0x0F, 0xAB, 0xCE, 0x0A, 0x8D, 0xA2, 0xA0, 0xC6}},
    // nettle calls this key weak (an S-box repeats a word); it must still be
    // scheduled in full. Expected value from an independent key schedule.
    {"WeakKey", {0xC1, 0x3C, 0x70, 0x0B, 0xBD, 0xCC, 0x5B, 0xC9}, {0, 0, 0, 0, 0, 0, 0, 0},
     {0x68, 0xFB, 0xA7, 0xD2, 0x38, 0x69, 0x01, 0x07}},
};

class BlowfishKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(BlowfishKnownAnswer, EnciphersAndDeciphers)
{
    const KnownAnswer& vector = GetParam();
    LittleEndianBlowfish cipher;
    cipher.set_key(vector.key.data());
    Block block = vector.plain;
    cipher.encipher(block.data(), block.size());
    EXPECT_EQ(block, vector.cipher);
    cipher.decipher(block.data(), block.size());
    EXPECT_EQ(block, vector.plain);
}

TEST_P(BlowfishKnownAnswer, TransferCipherKeyedFromReply)
{
    const KnownAnswer& vector = GetParam();
    // Only bytes 0..7 of the 16-byte reply make the key.
    std::array<std::uint8_t, 16> reply{};
    std::copy(vector.key.begin(), vector.key.end(), reply.begin());
    reply.back() = 0xA5;
    set_transfer_key(reply.data());
    Block block = vector.plain;
    encipher_blocks(block.data(), 8);
    EXPECT_EQ(block, vector.cipher);
}

INSTANTIATE_TEST_SUITE_P(Vectors, BlowfishKnownAnswer, testing::ValuesIn(kKnownAnswers),
                         [](const auto& info) { return info.param.name; });

TEST(TransferCipher, LengthZeroChangesNothing)
{
    const Block key{1, 2, 3, 4, 5, 6, 7, 8};
    set_transfer_key(key.data());
    Block block{9, 9, 9, 9, 9, 9, 9, 9};
    encipher_blocks(block.data(), 0);
    EXPECT_EQ(block, (Block{9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST(TransferCipher, EightBytesTouchOnlyTheFirstBlock)
{
    const Block key{1, 2, 3, 4, 5, 6, 7, 8};
    set_transfer_key(key.data());
    std::vector<std::uint8_t> data(24, 0x33);
    encipher_blocks(data.data(), 8);
    EXPECT_NE(std::vector<std::uint8_t>(data.begin(), data.begin() + 8), std::vector<std::uint8_t>(8, 0x33));
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 8, data.end()), std::vector<std::uint8_t>(16, 0x33));
}

TEST(TransferCipher, BlocksAreIndependent)
{
    const Block key{0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 3};
    set_transfer_key(key.data());
    std::vector<std::uint8_t> two(16, 0x5C);
    encipher_blocks(two.data(), 16);
    Block alone;
    alone.fill(0x5C);
    encipher_blocks(alone.data(), 8);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), two.begin()));
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), two.begin() + 8));
}

}  // namespace
}  // namespace ziriri
