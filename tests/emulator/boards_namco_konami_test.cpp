// Namco and Konami boards against their register maps: where each register
// sits for every wiring, the CHR lines the boards rewire, and the RAM inside
// or beside the mapper chip.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "emulator/cartridge.h"
#include "tests/emulator/images.h"

namespace ziriri::devsim {
namespace {

using test::pattern;
using test::patterned_image;
constexpr std::size_t K = 1024;

enum class Bus { Cpu, Ppu };

struct RegisterCase {
    const char* name;
    int mapper;
    int submapper;
    std::size_t prg;
    std::size_t chr;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    Bus bus;
    std::uint16_t address;
    std::uint32_t expected_offset;
};

const RegisterCase kRegisterCases[] = {
    {"namco108_r6_at_8000", 206, 0, 128 * K, 64 * K, {{0x8000, 6}, {0x8001, 3}}, Bus::Cpu, 0x8000, 3 * 8 * K},
    {"namco108_C000_second_last", 206, 0, 128 * K, 64 * K, {}, Bus::Cpu, 0xC000, 14 * 8 * K},
    {"namco108_r0_ignores_low_bit", 206, 0, 128 * K, 64 * K, {{0x8000, 0}, {0x8001, 5}}, Bus::Ppu, 0x0400, 5 * K},
    {"namco108_no_register_at_A000", 206, 0, 128 * K, 64 * K, {{0x8000, 6}, {0xA001, 3}}, Bus::Cpu, 0x8000, 0},
    {"namco3446_r4_2k_at_1000", 76, 0, 128 * K, 128 * K, {{0x8000, 4}, {0x8001, 0x33}}, Bus::Ppu, 0x1000, 0x33 * 2 * K},
    {"namco3433_right_table_upper_half", 88, 0, 128 * K, 128 * K, {{0x8000, 2}, {0x8001, 1}}, Bus::Ppu, 0x1000, 65 * K},
    {"namco3433_left_table_lower_half", 88, 0, 128 * K, 128 * K, {{0x8000, 0}, {0x8001, 0x42}}, Bus::Ppu, 0x0000, 2 * K},
    {"namco3425_a15_not_on_chr", 95, 0, 128 * K, 64 * K, {{0x8000, 2}, {0x8001, 0x21}}, Bus::Ppu, 0x1000, 1 * K},
    {"namco163_chr_E5_with_rom_bits", 19, 0, 256 * K, 256 * K, {{0xE800, 0xC0}, {0x8800, 0xE5}}, Bus::Ppu, 0x0400, 0xE5 * K},
    {"namco163_prg_F000_at_C000", 19, 0, 256 * K, 256 * K, {{0xF000, 5}}, Bus::Cpu, 0xC000, 5 * 8 * K},
    {"namco163_E000_fixed_last", 19, 0, 256 * K, 256 * K, {{0xE000, 5}}, Bus::Cpu, 0xE000, 31 * 8 * K},
    {"namco175_prg_E800_at_A000", 210, 1, 256 * K, 128 * K, {{0xE800, 7}}, Bus::Cpu, 0xA000, 7 * 8 * K},
    {"namco340_chr_B800_at_1C00", 210, 2, 256 * K, 128 * K, {{0xB800, 0x7F}}, Bus::Ppu, 0x1C00, 0x7F * K},
    // VRC2/VRC4: register 1 (the high CHR bits) is $B001 on A0/A1 wirings,
    // $B004 on VRC4e, $B002 on VRC4b, $B008 on VRC4d, $B004 on VRC4a, $B040 on VRC4c.
    {"vrc2b_chr_high_B001", 23, 3, 128 * K, 256 * K, {{0xB000, 5}, {0xB001, 1}}, Bus::Ppu, 0x0000, 0x15 * K},
    {"vrc4e_chr_high_B004", 23, 2, 128 * K, 256 * K, {{0xB000, 5}, {0xB004, 1}}, Bus::Ppu, 0x0000, 0x15 * K},
    {"vrc4e_B001_is_register_0", 23, 2, 128 * K, 256 * K, {{0xB001, 5}}, Bus::Ppu, 0x0000, 5 * K},
    {"vrc4f_chr_high_B001", 23, 1, 128 * K, 256 * K, {{0xB000, 5}, {0xB001, 1}}, Bus::Ppu, 0x0000, 0x15 * K},
    {"vrc4b_chr_high_B002", 25, 1, 128 * K, 256 * K, {{0xB000, 2}, {0xB002, 1}}, Bus::Ppu, 0x0000, 0x12 * K},
    {"vrc4d_chr_high_B008", 25, 2, 128 * K, 256 * K, {{0xB000, 2}, {0xB008, 1}}, Bus::Ppu, 0x0000, 0x12 * K},
    {"vrc2c_chr1_low_B001", 25, 3, 128 * K, 256 * K, {{0xB001, 3}}, Bus::Ppu, 0x0400, 3 * K},
    {"vrc4a_chr1_low_B004", 21, 1, 128 * K, 256 * K, {{0xB004, 3}}, Bus::Ppu, 0x0400, 3 * K},
    {"vrc4c_chr1_low_B080", 21, 2, 128 * K, 256 * K, {{0xB080, 3}}, Bus::Ppu, 0x0400, 3 * K},
    {"vrc2a_chr_halved", 22, 0, 128 * K, 128 * K, {{0xB000, 6}}, Bus::Ppu, 0x0000, 3 * K},
    {"vrc4e_swap_moves_8000_to_C000", 23, 2, 128 * K, 128 * K, {{0x9008, 2}, {0x8000, 3}}, Bus::Cpu, 0xC000, 3 * 8 * K},
    {"vrc4e_swap_puts_second_last_at_8000", 23, 2, 128 * K, 128 * K, {{0x9008, 2}}, Bus::Cpu, 0x8000, 14 * 8 * K},
    {"vrc2b_no_swap_mode", 23, 3, 128 * K, 128 * K, {{0x9002, 2}, {0x8000, 3}}, Bus::Cpu, 0x8000, 3 * 8 * K},
    {"vrc1_chr_fifth_bit_in_9000", 75, 0, 128 * K, 128 * K, {{0x9000, 2}, {0xE000, 3}}, Bus::Ppu, 0x0000, 19 * 4 * K},
    {"vrc1_prg_C000", 75, 0, 128 * K, 128 * K, {{0xC000, 9}}, Bus::Cpu, 0xC000, 9 * 8 * K},
};

InesImage image_for(int mapper, int submapper, std::size_t prg, std::size_t chr)
{
    InesImage image = patterned_image(mapper, prg, chr);
    image.nes2 = submapper != 0;
    image.submapper = submapper;
    return image;
}

class RegisterMaps : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterMaps, ReadTheExpectedChipOffset)
{
    const RegisterCase& c = GetParam();
    std::string error;
    auto cart = Cartridge::from_image(image_for(c.mapper, c.submapper, c.prg, c.chr), &error);
    ASSERT_TRUE(cart) << error;
    for (const auto& [address, value] : c.writes)
        cart->cpu_write(address, value);
    const std::uint32_t salt = c.bus == Bus::Cpu ? test::kPrgSalt : test::kChrSalt;
    const auto size = static_cast<std::uint32_t>(c.bus == Bus::Cpu ? c.prg : c.chr);
    for (std::uint16_t i = 0; i < 4; ++i) {
        const std::uint8_t got = c.bus == Bus::Cpu ? cart->cpu_read(c.address + i) : cart->ppu_read(c.address + i);
        EXPECT_EQ(got, pattern((c.expected_offset + i) % size, salt)) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(NamcoKonami, RegisterMaps, ::testing::ValuesIn(kRegisterCases),
                         [](const ::testing::TestParamInfo<RegisterCase>& info) { return std::string(info.param.name); });

// CHR values $E0-$FF select the console's nametable RAM unless $E800 says
// ROM: on a reader nothing drives the bus then.
TEST(NamcoKonami, Namco163NametableValuesLeaveTheChrBusOpen)
{
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(19, 128 * K, 256 * K), &error);
    ASSERT_TRUE(cart);
    cart->cpu_write(0xE800, 0x40);  // ROM only in the left pattern table
    cart->cpu_write(0x8000, 0xE0);
    cart->cpu_write(0xB800, 0xE0);
    EXPECT_EQ(cart->ppu_read(0x0000), pattern(0xE0 * K, test::kChrSalt));
    EXPECT_EQ(cart->ppu_read(0x1C00), kOpenBus);
}

// The data port reaches the chip RAM byte the address port names and steps
// it (wrapping at 128) only while bit 7 is set; a corrupted write inverts
// the byte it stored, not the next one.
TEST(NamcoKonami, Namco163ChipRamThroughItsPorts)
{
    InesImage image = patterned_image(19, 128 * K, 128 * K, true);
    image.nes2 = true;  // battery, no PRG-NVRAM: the chip RAM is the save
    std::string error;
    auto cart = Cartridge::from_image(image, &error);
    ASSERT_TRUE(cart);
    EXPECT_TRUE(cart->has_battery_ram());
    cart->cpu_write(0xF800, 0xFE);
    EXPECT_EQ(cart->cpu_write(0x4800, 0xAA), WriteEffect::Stored);
    EXPECT_EQ(cart->cpu_write(0x4FFF, 0xBB), WriteEffect::Stored);
    EXPECT_EQ(cart->cpu_write(0x4800, 0xCC), WriteEffect::Stored);
    cart->corrupt_last_store();
    cart->cpu_write(0xF800, 0x7E);
    EXPECT_EQ(cart->cpu_read(0x4800), 0xAA);
    EXPECT_EQ(cart->cpu_read(0x4800), 0xAA) << "no stepping with bit 7 clear";
    cart->cpu_write(0xF800, 0xFF);
    EXPECT_EQ(cart->cpu_read(0x4800), 0xBB);
    EXPECT_EQ(cart->cpu_read(0x4800), static_cast<std::uint8_t>(~0xCC)) << "wrapped to 0, the corrupted byte";
}

struct RamCase {
    const char* name;
    int mapper;
    int submapper;
    std::size_t ram;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> setup;
    std::uint16_t address;
    bool readable;
    bool writable;
};

const RamCase kRamCases[] = {
    {"namco163_always_readable", 19, 0, 8 * K, {{0xF800, 0x00}}, 0x6000, true, false},
    {"namco163_write_key", 19, 0, 8 * K, {{0xF800, 0x40}}, 0x7FFF, true, true},
    {"namco163_quarter_protected", 19, 0, 8 * K, {{0xF800, 0x42}}, 0x6800, true, false},
    {"namco163_other_quarter_open", 19, 0, 8 * K, {{0xF800, 0x42}}, 0x7000, true, true},
    {"namco175_enabled", 210, 1, 2 * K, {{0xC000, 1}}, 0x7800, true, true},
    {"namco175_disabled", 210, 1, 2 * K, {{0xC000, 0}}, 0x6000, false, false},
    {"vrc4e_enable_at_9008", 23, 2, 8 * K, {{0x9008, 1}}, 0x6000, true, true},
    {"vrc4e_9002_is_mirroring", 23, 2, 8 * K, {{0x9008, 0}, {0x9002, 1}}, 0x6000, false, false},
    {"vrc4d_enable_at_9004", 25, 2, 8 * K, {{0x9004, 1}}, 0x6000, true, true},
    {"vrc2c_always_on", 25, 3, 8 * K, {{0x9001, 0}}, 0x6000, true, true},
};

class RamEnables : public ::testing::TestWithParam<RamCase> {};

TEST_P(RamEnables, FollowTheRegisters)
{
    const RamCase& c = GetParam();
    InesImage image = image_for(c.mapper, c.submapper, 128 * K, 128 * K);
    image.nes2 = true;
    image.battery = true;
    image.prg_nvram = c.ram;
    std::string error;
    auto cart = Cartridge::from_image(image, &error);
    ASSERT_TRUE(cart) << error;
    cart->cpu_write(0xF800, 0x40);  // Namco 163: the write key, so the RAM can be filled first
    cart->cpu_write(0xC000, 1);
    cart->cpu_write(c.mapper == 23 ? 0x9008 : 0x9004, 1);
    cart->ram()[(c.address - 0x6000) % c.ram] = 0x5A;
    for (const auto& [address, value] : c.setup)
        cart->cpu_write(address, value);
    const auto open = static_cast<std::uint8_t>(c.address >> 8);
    EXPECT_EQ(cart->cpu_read(c.address), c.readable ? 0x5A : open);
    cart->cpu_write(c.address, 0xA5);
    EXPECT_EQ(cart->ram()[(c.address - 0x6000) % c.ram], c.writable ? 0xA5 : 0x5A);
}

INSTANTIATE_TEST_SUITE_P(NamcoKonami, RamEnables, ::testing::ValuesIn(kRamCases),
                         [](const ::testing::TestParamInfo<RamCase>& info) { return std::string(info.param.name); });

// A VRC2 without RAM keeps bit 0 of writes to $6000-$6FFF; the other bits,
// and all of $7000-$7FFF, are open bus.
TEST(NamcoKonami, Vrc2LatchWithoutRam)
{
    std::string error;
    auto cart = Cartridge::from_image(image_for(23, 3, 128 * K, 128 * K), &error);
    ASSERT_TRUE(cart);
    cart->cpu_write(0x6000, 0xFF);
    EXPECT_EQ(cart->cpu_read(0x6FFF), 0x6F);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x61);
    cart->cpu_write(0x6ABC, 0xFE);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x60);
    EXPECT_EQ(cart->cpu_read(0x7000), 0x70);
}

}  // namespace
}  // namespace ziriri::devsim
