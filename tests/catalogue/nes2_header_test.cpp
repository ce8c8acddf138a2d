// The header of a dump iNES cannot state: 4 MiB of PRG, 2 MiB of CHR, a
// mapper number above 255.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "catalogue/nes2_header.h"
#include "engine/rom_files.h"

namespace ziriri {
namespace {

constexpr std::uint32_t K = 1024;

TEST(Nes2Header, InesStatesOnlyWhatFitsItsBytes)
{
    struct Case {
        std::uint32_t prg, chr, mapper;
        bool ines;
    };
    const Case cases[] = {
        {2048 * K, 1024 * K, 255, true},  {4096 * K, 0, 4, false},     {512 * K, 2048 * K, 45, false},
        {1024 * K, 0, 268, false},        {32768 * K, 0, 268, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ines_can_state(c.prg, c.chr, c.mapper), c.ines) << c.prg << " " << c.chr << " " << c.mapper;
}

TEST(Nes2Header, CarriesMapperAndSizeHighBits)
{
    struct Case {
        std::uint32_t prg, chr, mapper;
        std::uint8_t byte4, byte5, byte8, byte9;
    };
    const Case cases[] = {
        // 32 MiB = 2048 units of 16 KiB: 0x00 in byte 4, 8 in the low nibble of byte 9.
        {32768 * K, 0, 268, 0x00, 0x00, 0x01, 0x08},
        {4096 * K, 2048 * K, 45, 0x00, 0x00, 0x00, 0x11},
        {512 * K, 256 * K, 313, 0x20, 0x20, 0x01, 0x00},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, kInesHeaderSize> header{};
        write_ines_header(header.data(), static_cast<std::int32_t>(c.prg), static_cast<std::int32_t>(c.chr),
                          static_cast<std::int32_t>(c.mapper), 0, 0);
        make_nes2_header(header.data(), c.prg, c.chr, c.mapper, Nes2Facts{});
        EXPECT_EQ(header[4], c.byte4) << c.mapper;
        EXPECT_EQ(header[5], c.byte5) << c.mapper;
        EXPECT_EQ(header[6] >> 4, static_cast<int>(c.mapper & 0x0F)) << c.mapper;
        EXPECT_EQ(header[7] & 0xF0, static_cast<int>(c.mapper & 0xF0)) << c.mapper;
        EXPECT_EQ(header[7] & 0x0C, 0x08) << c.mapper;
        EXPECT_EQ(header[8], c.byte8) << c.mapper;
        EXPECT_EQ(header[9], c.byte9) << c.mapper;
    }
}

}  // namespace
}  // namespace ziriri
