// The chip size found from dumped data, on data shaped like real chips.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/chip_size.h"

namespace ziriri {
namespace {

constexpr std::size_t K = 1024;

std::vector<std::uint8_t> random_chip(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The chip read over a range copies times.
std::vector<std::uint8_t> copies(const std::vector<std::uint8_t>& chip, std::size_t times)
{
    std::vector<std::uint8_t> read;
    for (std::size_t i = 0; i < times; ++i)
        read.insert(read.end(), chip.begin(), chip.end());
    return read;
}

TEST(RepeatPeriod, IsTheChipWhateverItHolds)
{
    const auto game = random_chip(128 * K, 1);
    auto padded = random_chip(64 * K, 2);
    std::fill(padded.begin() + 32 * K, padded.end(), 0xFF);
    // Halves that start and end alike differ in one byte in the middle.
    auto alike = copies(random_chip(16 * K, 3), 2);
    alike[24 * K] ^= 1;
    // Partly repeated: the upper half is the lower one but for its last byte.
    auto partial = copies(random_chip(32 * K, 4), 2);
    partial.back() ^= 0x80;
    auto blank_lower = random_chip(64 * K, 5);
    std::fill(blank_lower.begin(), blank_lower.begin() + 32 * K, 0xFF);
    const struct {
        const char* name;
        std::vector<std::uint8_t> read;
        std::size_t minimum;
        std::size_t chip;
    } cases[] = {
        {"128 KiB read over 512 KiB", copies(game, 4), 16 * K, 128 * K},
        {"128 KiB read as itself", game, 16 * K, 128 * K},
        {"padded 64 KiB read twice", copies(padded, 2), 16 * K, 64 * K},
        {"halves alike but one byte", alike, 16 * K, 32 * K},
        {"partly repeated upper half", partial, 16 * K, 64 * K},
        {"blank lower half is data", blank_lower, 16 * K, 64 * K},
        {"8 KiB CHR read over 256 KiB", copies(random_chip(8 * K, 6), 32), 8 * K, 8 * K},
        {"never below the header's unit", std::vector<std::uint8_t>(64 * K, 0xFF), 16 * K, 16 * K},
        {"a range no larger than the unit", random_chip(8 * K, 7), 16 * K, 8 * K},
        {"no data", {}, 8 * K, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repeat_period(c.read, c.minimum), c.chip) << c.name;
}

TEST(AllBlank, OnlyOneValueThroughout)
{
    auto one_byte = std::vector<std::uint8_t>(32 * K, 0xFF);
    one_byte[31 * K] = 0x4C;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool blank;
    } cases[] = {
        {"0xFF throughout", std::vector<std::uint8_t>(32 * K, 0xFF), true},
        {"0x00 throughout", std::vector<std::uint8_t>(32 * K, 0x00), true},
        {"one value else", std::vector<std::uint8_t>(32 * K, 0x5A), false},
        {"one byte of code", one_byte, false},
        {"no bytes", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(all_blank(c.bytes), c.blank) << c.name;
}

}  // namespace
}  // namespace ziriri
