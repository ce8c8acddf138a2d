// Makes a byte range hash to a chosen CRC-32 by rewriting four of its bytes:
// the CRC is affine in those 32 bits, so a 32x32 system over GF(2) fixes them.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <span>

namespace ziriri::testing_support {

inline std::uint32_t crc_of(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Rewrites bytes[at..at+3]; returns false when the system has no solution.
inline bool steer_crc(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t target)
{
    const auto set_word = [&](std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
    };
    set_word(0);
    const std::uint32_t base = crc_of(bytes);
    // Row i: the CRC change made by bit i, with the bit itself tracked beside it.
    std::array<std::uint64_t, 32> rows{};
    for (int bit = 0; bit < 32; ++bit) {
        set_word(1u << bit);
        rows[bit] = (std::uint64_t{crc_of(bytes) ^ base} << 32) | (1u << bit);
    }
    std::uint64_t goal = std::uint64_t{target ^ base} << 32;
    std::uint32_t word = 0;
    for (int column = 63; column >= 32; --column) {
        const std::uint64_t mask = std::uint64_t{1} << column;
        int pivot = -1;
        for (int r = 0; r < 32 && pivot < 0; ++r) {
            if (rows[r] & mask)
                pivot = r;
        }
        if (pivot < 0)
            return false;
        const std::uint64_t pivot_row = rows[pivot];
        rows[pivot] = 0;
        for (std::uint64_t& row : rows) {
            if (row & mask)
                row ^= pivot_row;
        }
        if (goal & mask) {
            goal ^= pivot_row;
            word ^= static_cast<std::uint32_t>(pivot_row);
        }
    }
    set_word(word);
    return crc_of(bytes) == target;
}

}  // namespace ziriri::testing_support
