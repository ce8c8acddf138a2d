// Bank switching, power-on windows and battery RAM of every mask-ROM board.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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

struct BankCase {
    const char* name;
    int mapper;
    std::size_t prg;
    std::size_t chr;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    Bus bus;
    std::uint16_t address;
    std::uint32_t expected_offset;
};

// MMC1 loads a register with five single-bit writes, low bit first.
std::vector<std::pair<std::uint16_t, std::uint8_t>> mmc1(std::uint16_t address, std::uint8_t value)
{
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    for (int bit = 0; bit < 5; ++bit)
        writes.push_back({address, static_cast<std::uint8_t>((value >> bit) & 1)});
    return writes;
}

std::vector<std::pair<std::uint16_t, std::uint8_t>> join(std::vector<std::pair<std::uint16_t, std::uint8_t>> a,
                                                         const std::vector<std::pair<std::uint16_t, std::uint8_t>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const BankCase kBankCases[] = {
    {"nrom32_power_on_E000", 0, 32 * K, 8 * K, {}, Bus::Cpu, 0xE000, 0x6000},
    {"nrom16_mirrors_C000", 0, 16 * K, 8 * K, {}, Bus::Cpu, 0xC000, 0x0000},
    {"nrom_chr", 0, 32 * K, 8 * K, {}, Bus::Ppu, 0x1234, 0x1234},
    {"uxrom_power_on_8000", 2, 128 * K, 0, {}, Bus::Cpu, 0x8000, 0},
    {"uxrom_power_on_E000_last_bank", 2, 128 * K, 0, {}, Bus::Cpu, 0xE000, 7 * 16 * K + 0x2000},
    {"uxrom_switch_8000", 2, 128 * K, 0, {{test::kLatchAddress, 3}}, Bus::Cpu, 0x8123, 3 * 16 * K + 0x123},
    {"uxrom_switch_keeps_C000", 2, 128 * K, 0, {{test::kLatchAddress, 3}}, Bus::Cpu, 0xC000, 7 * 16 * K},
    {"cnrom_prg_fixed", 3, 32 * K, 32 * K, {{test::kLatchAddress, 2}}, Bus::Cpu, 0xE000, 0x6000},
    {"cnrom_power_on_chr", 3, 32 * K, 32 * K, {}, Bus::Ppu, 0x0100, 0x0100},
    {"cnrom_switch_chr", 3, 32 * K, 32 * K, {{test::kLatchAddress, 2}}, Bus::Ppu, 0x0100, 2 * 8 * K + 0x100},
    {"axrom_power_on_E000", 7, 128 * K, 0, {}, Bus::Cpu, 0xE000, 0x6000},
    {"axrom_switch_ignores_mirroring_bit", 7, 128 * K, 0, {{test::kLatchAddress, 0x13}}, Bus::Cpu, 0x8000, 3 * 32 * K},
    {"mmc1_power_on_E000_last_bank", 1, 128 * K, 32 * K, {}, Bus::Cpu, 0xE000, 7 * 16 * K + 0x2000},
    {"mmc1_power_on_8000_bank0", 1, 128 * K, 32 * K, {}, Bus::Cpu, 0x8000, 0},
    {"mmc1_prg_16k_low", 1, 128 * K, 32 * K, mmc1(0xE000, 5), Bus::Cpu, 0x8010, 5 * 16 * K + 0x10},
    {"mmc1_prg_mode2_fixes_first", 1, 128 * K, 32 * K, join(mmc1(0x8000, 0x08), mmc1(0xE000, 5)), Bus::Cpu,
     0xC000, 5 * 16 * K},
    {"mmc1_prg_mode2_8000", 1, 128 * K, 32 * K, join(mmc1(0x8000, 0x08), mmc1(0xE000, 5)), Bus::Cpu, 0x8000, 0},
    {"mmc1_prg_32k_ignores_low_bit", 1, 128 * K, 32 * K, join(mmc1(0x8000, 0x00), mmc1(0xE000, 5)), Bus::Cpu,
     0xC000, 4 * 16 * K + 0x4000},
    {"mmc1_chr_4k_low", 1, 128 * K, 32 * K, join(mmc1(0x8000, 0x1C), mmc1(0xA000, 3)), Bus::Ppu, 0x0042,
     3 * 4 * K + 0x42},
    {"mmc1_chr_4k_high", 1, 128 * K, 32 * K, join(mmc1(0x8000, 0x1C), mmc1(0xC000, 6)), Bus::Ppu, 0x1042,
     6 * 4 * K + 0x42},
    {"mmc1_chr_8k_ignores_low_bit", 1, 128 * K, 32 * K, mmc1(0xA000, 3), Bus::Ppu, 0x1000, 2 * 4 * K + 0x1000},
    {"mmc1_surom_power_on_E000_first_half", 1, 512 * K, 0, {}, Bus::Cpu, 0xE000, 15 * 16 * K + 0x2000},
    {"mmc1_surom_chr_bit4_upper_half", 1, 512 * K, 0, join(mmc1(0xA000, 0x10), mmc1(0xE000, 3)), Bus::Cpu, 0x8010,
     256 * K + 3 * 16 * K + 0x10},
    {"mmc1_surom_upper_half_fixed_last", 1, 512 * K, 0, mmc1(0xA000, 0x10), Bus::Cpu, 0xC000, 256 * K + 15 * 16 * K},
    {"mmc1_256k_ignores_chr_bit4", 1, 256 * K, 0, join(mmc1(0xA000, 0x10), mmc1(0xE000, 3)), Bus::Cpu, 0x8000,
     3 * 16 * K},
    {"mmc1_reset_bit_drops_partial_load", 1, 128 * K, 32 * K,
     join({{0xE000, 1}, {0xE000, 1}, {0xE000, 0x80}}, mmc1(0xE000, 2)), Bus::Cpu, 0x8000, 2 * 16 * K},
    {"mmc3_power_on_E000_last", 4, 256 * K, 128 * K, {}, Bus::Cpu, 0xE000, 31 * 8 * K},
    {"mmc3_power_on_C000_second_last", 4, 256 * K, 128 * K, {}, Bus::Cpu, 0xC000, 30 * 8 * K},
    {"mmc3_zero_power_on_A000_r7", 4, 256 * K, 128 * K, {}, Bus::Cpu, 0xA000, 0},
    {"mmc3_r6_at_8000", 4, 256 * K, 128 * K, {{0x8000, 6}, {0x8001, 9}}, Bus::Cpu, 0x8123, 9 * 8 * K + 0x123},
    {"mmc3_r7_at_A000", 4, 256 * K, 128 * K, {{0x8000, 7}, {0x8001, 12}}, Bus::Cpu, 0xA000, 12 * 8 * K},
    {"mmc3_prg_mode1_r6_at_C000", 4, 256 * K, 128 * K, {{0x8000, 0x46}, {0x8001, 9}}, Bus::Cpu, 0xC000, 9 * 8 * K},
    {"mmc3_prg_mode1_second_last_at_8000", 4, 256 * K, 128 * K, {{0x8000, 0x46}, {0x8001, 9}}, Bus::Cpu, 0x8000,
     30 * 8 * K},
    {"mmc3_mirrored_register_addresses", 4, 256 * K, 128 * K, {{0x9FFE, 6}, {0x9FFF, 9}}, Bus::Cpu, 0x8000,
     9 * 8 * K},
    {"mmc3_r0_2k_ignores_low_bit", 4, 256 * K, 128 * K, {{0x8000, 0}, {0x8001, 5}}, Bus::Ppu, 0x0400,
     4 * K + 0x400},
    {"mmc3_r1_at_0800", 4, 256 * K, 128 * K, {{0x8000, 1}, {0x8001, 10}}, Bus::Ppu, 0x0801, 10 * K + 1},
    {"mmc3_r5_at_1C00", 4, 256 * K, 128 * K, {{0x8000, 5}, {0x8001, 77}}, Bus::Ppu, 0x1C10, 77 * K + 0x10},
    {"mmc3_chr_inversion", 4, 256 * K, 128 * K, {{0x8000, 0x82}, {0x8001, 40}}, Bus::Ppu, 0x0000, 40 * K},
};

class BankSwitching : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankSwitching, ReadsTheExpectedChipOffset)
{
    const BankCase& c = GetParam();
    std::string error;
    auto cart = Cartridge::from_image(test::latch_friendly(patterned_image(c.mapper, c.prg, c.chr)), &error);
    ASSERT_TRUE(cart) << error;
    for (const auto& [address, value] : c.writes)
        cart->cpu_write(address, value);
    const std::uint32_t salt = c.bus == Bus::Cpu ? test::kPrgSalt : test::kChrSalt;
    const std::uint32_t size = static_cast<std::uint32_t>(c.bus == Bus::Cpu ? c.prg : (c.chr ? c.chr : kChrRamSize));
    for (std::uint16_t i = 0; i < 4; ++i) {
        const std::uint8_t got = c.bus == Bus::Cpu ? cart->cpu_read(c.address + i) : cart->ppu_read(c.address + i);
        EXPECT_EQ(got, pattern((c.expected_offset + i) % size, salt)) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, BankSwitching, ::testing::ValuesIn(kBankCases),
                         [](const ::testing::TestParamInfo<BankCase>& info) { return std::string(info.param.name); });

// The bank a UxROM board shows at 0x8000 after power-on with a seed.
std::uint8_t uxrom_power_on_byte(std::uint64_t seed)
{
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(2, 256 * K, 0), &error);
    PowerOnState state(seed, false);
    cart->power_on(state);
    return cart->cpu_read(0x8000);
}

TEST(Boards, PowerOnStateComesFromTheSeed)
{
    std::set<std::uint8_t> seen;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        seen.insert(uxrom_power_on_byte(seed));
        EXPECT_EQ(uxrom_power_on_byte(seed), uxrom_power_on_byte(seed)) << "seed " << seed;
    }
    EXPECT_GT(seen.size(), 4u);
}

TEST(Boards, OpenBusOutsideTheChips)
{
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(0, 32 * K, 8 * K), &error);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->cpu_read(0x4020), 0x40);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x60);  // no RAM on NROM
    EXPECT_EQ(cart->cpu_read(0x7FFF), 0x7F);
    EXPECT_EQ(cart->ppu_read(0x2000), kOpenBus);
}

// What an undriven read returns under each mode: the CPU bus outside the
// chips, the undriven bits of a partly driven read (a VRC2's one-bit latch),
// and a disabled CHR chip (mapper 185).
TEST(Boards, OpenBusModes)
{
    struct Case {
        OpenBusMode mode;
        std::uint8_t cpu_6000;
        std::uint8_t vrc2_latch;  // $6000 with latch bit 0 set
        std::uint8_t ppu_0012;    // a disabled CHR chip
    };
    const Case cases[] = {
        {OpenBusMode::Last, 0x60, 0x61, 0x12},
        {OpenBusMode::Zero, 0x00, 0x01, 0x00},
        {OpenBusMode::Ff, 0xFF, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::string error;
        auto nrom = Cartridge::from_image(patterned_image(0, 32 * K, 8 * K), &error);
        auto vrc2 = Cartridge::from_image(test::with_submapper(patterned_image(23, 128 * K, 128 * K), 3), &error);
        auto protected_chr = Cartridge::from_image(
            test::latch_friendly(test::with_submapper(patterned_image(185, 32 * K, 8 * K), 4)), &error);
        ASSERT_TRUE(nrom && vrc2 && protected_chr) << error;
        for (Cartridge* cart : {nrom.get(), vrc2.get(), protected_chr.get()})
            cart->set_open_bus(OpenBus(c.mode, 1));
        EXPECT_EQ(nrom->cpu_read(0x6000), c.cpu_6000);
        vrc2->cpu_write(0x6000, 0x01);
        EXPECT_EQ(vrc2->cpu_read(0x6000), c.vrc2_latch);
        protected_chr->cpu_write(test::kLatchAddress, 0x03);  // 3 disables the chip that wants 0 (submapper 4)
        EXPECT_EQ(protected_chr->ppu_read(0x0012), c.ppu_0012);
        EXPECT_EQ(nrom->ppu_read(0x2000), kOpenBus);
    }
    // Random: a fresh byte on every read, the same sequence from the same seed.
    std::string error;
    auto first = Cartridge::from_image(patterned_image(0, 32 * K, 8 * K), &error);
    auto second = Cartridge::from_image(patterned_image(0, 32 * K, 8 * K), &error);
    first->set_open_bus(OpenBus(OpenBusMode::Random, 7));
    second->set_open_bus(OpenBus(OpenBusMode::Random, 7));
    std::set<std::uint8_t> seen;
    for (int i = 0; i < 32; ++i) {
        const std::uint8_t value = first->cpu_read(0x6000);
        seen.insert(value);
        EXPECT_EQ(second->cpu_read(0x6000), value);
    }
    EXPECT_GT(seen.size(), 8u);
    OpenBusMode mode{};
    EXPECT_TRUE(open_bus_mode_named("random", &mode));
    EXPECT_EQ(mode, OpenBusMode::Random);
    EXPECT_FALSE(open_bus_mode_named("floating", &mode));
}

// Boards that take PRG address lines from the CPU instead of the mapper (MMC1
// submapper 5, Namco 108 submapper 1), and the SZROM's RAM page on CHR A16.
TEST(Boards, WiringsChosenBySubmapper)
{
    struct Case {
        const char* name;
        InesImage image;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
        std::uint16_t address;
        std::uint32_t expected_offset;
    };
    const Case cases[] = {
        {"mmc1_serom_c000_is_upper_half", test::with_submapper(patterned_image(1, 32 * K, 32 * K), 5),
         join(mmc1(0x8000, 0x08), mmc1(0xE000, 0)), 0xC000, 0x4000},
        {"mmc1_serom_8000_is_lower_half", test::with_submapper(patterned_image(1, 32 * K, 32 * K), 5),
         mmc1(0xE000, 1), 0x8000, 0},
        {"mmc1_banked_32k_follows_the_register", test::with_submapper(patterned_image(1, 32 * K, 32 * K), 0),
         mmc1(0xE000, 1), 0x8000, 0x4000},
        {"namco3407_a000_ignores_r7", test::with_submapper(patterned_image(206, 32 * K, 16 * K), 1),
         {{0x8000, 7}, {0x8001, 0}}, 0xA000, 0x2000},
        {"namco3407_8000_ignores_r6", test::with_submapper(patterned_image(206, 32 * K, 16 * K), 1),
         {{0x8000, 6}, {0x8001, 3}}, 0x8000, 0},
        {"namco108_banked_r6", test::with_submapper(patterned_image(206, 32 * K, 16 * K), 0),
         {{0x8000, 6}, {0x8001, 3}}, 0x8000, 0x6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto cart = Cartridge::from_image(c.image, &error);
        ASSERT_TRUE(cart) << error;
        for (const auto& [address, value] : c.writes)
            cart->cpu_write(address, value);
        EXPECT_EQ(cart->cpu_read(c.address), pattern(c.expected_offset, test::kPrgSalt));
    }
}

// The latch of a discrete board takes the AND of the written value and the
// byte the ROM drives at that address.
TEST(Boards, DiscreteLatchesSeeBusConflicts)
{
    const struct {
        int mapper;
        std::size_t chr;
        std::uint8_t rom;
        std::uint8_t written;
        Bus bus;
        std::uint16_t address;
        std::uint32_t expected_offset;
    } cases[] = {
        {2, 0, 0xFF, 3, Bus::Cpu, 0x8000, 3 * 16 * K},        {2, 0, 0x01, 3, Bus::Cpu, 0x8000, 1 * 16 * K},
        {2, 0, 0x06, 7, Bus::Cpu, 0x8000, 6 * 16 * K},        {3, 32 * K, 0x02, 3, Bus::Ppu, 0x0000, 2 * 8 * K},
        {3, 32 * K, 0xFF, 3, Bus::Ppu, 0x0000, 3 * 8 * K},    {7, 0, 0x10, 3, Bus::Cpu, 0x8000, 0},
        {7, 0, 0xF3, 3, Bus::Cpu, 0x8000, 3 * 32 * K},
    };
    for (const auto& c : cases) {
        InesImage image = patterned_image(c.mapper, 128 * K, c.chr);
        image.prg[0x0200] = c.rom;  // bank 0 at power-on on all three boards
        std::string error;
        auto cart = Cartridge::from_image(image, &error);
        ASSERT_TRUE(cart) << error;
        cart->cpu_write(0x8200, c.written);
        const std::uint32_t salt = c.bus == Bus::Cpu ? test::kPrgSalt : test::kChrSalt;
        const std::uint8_t got = c.bus == Bus::Cpu ? cart->cpu_read(c.address) : cart->ppu_read(c.address);
        EXPECT_EQ(got, pattern(c.expected_offset, salt)) << "mapper " << c.mapper << " rom " << int(c.rom);
    }
}

TEST(Boards, ChrRamWhenTheImageHasNoChr)
{
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(2, 128 * K, 0), &error);
    ASSERT_TRUE(cart);
    EXPECT_TRUE(cart->chr_is_ram());
    EXPECT_EQ(cart->ppu_write(0x1FFF, 0x5C), WriteEffect::Stored);
    EXPECT_EQ(cart->ppu_read(0x1FFF), 0x5C);
}

TEST(Boards, ChrRomIgnoresWrites)
{
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(0, 32 * K, 8 * K), &error);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->ppu_write(0x0010, 0x00), WriteEffect::Ignored);
    EXPECT_EQ(cart->ppu_read(0x0010), pattern(0x10, test::kChrSalt));
}

TEST(Boards, RejectsImagesWithoutABoard)
{
    const struct {
        const char* name;
        InesImage image;
    } cases[] = {
        {"mapper 250", patterned_image(250, 32 * K, 8 * K)},
        {"PRG of 48 KiB", patterned_image(2, 48 * K, 0)},
        {"MMC3 with 8 KiB PRG", patterned_image(4, 8 * K, 8 * K)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Cartridge::from_image(c.image, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

struct RamCase {
    const char* name;
    int mapper;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> setup;
    bool readable;
    bool writable;
    std::size_t chr = 32 * K;
};

const RamCase kRamCases[] = {
    {"mmc1_zero_power_on_enabled", 1, {}, true, true},
    {"mmc1_prg_bit4_disables", 1, mmc1(0xE000, 0x10), false, false},
    {"mmc1_prg_bit4_clear_enables", 1, join(mmc1(0xE000, 0x10), mmc1(0xE000, 0x00)), true, true},
    {"snrom_chr0_bit4_disables", 1, mmc1(0xA000, 0x10), false, false, 0},
    {"snrom_chr1_bit4_ignored_in_8k_mode", 1, mmc1(0xC000, 0x10), true, true, 0},
    {"snrom_chr1_bit4_disables_in_4k_mode", 1, join(mmc1(0x8000, 0x1C), mmc1(0xC000, 0x10)), false, false, 0},
    {"sxrom_with_chr_rom_ignores_chr_bit4", 1, mmc1(0xA000, 0x10), true, true},
    {"mmc3_power_on_disabled", 4, {}, false, false},
    {"mmc3_enabled", 4, {{0xA001, 0x80}}, true, true},
    {"mmc3_write_protected", 4, {{0xA001, 0xC0}}, true, false},
    {"mmc3_protect_without_enable", 4, {{0xA001, 0x40}}, false, false},
};

class BatteryRam : public ::testing::TestWithParam<RamCase> {};

TEST_P(BatteryRam, HonoursTheEnableBits)
{
    const RamCase& c = GetParam();
    std::string error;
    auto cart = Cartridge::from_image(patterned_image(c.mapper, 128 * K, c.chr, true), &error);
    ASSERT_TRUE(cart) << error;
    ASSERT_TRUE(cart->has_battery_ram());
    cart->ram()[0x123] = 0x11;
    for (const auto& [address, value] : c.setup)
        cart->cpu_write(address, value);
    cart->cpu_write(0x6123, 0x99);
    EXPECT_EQ(cart->ram()[0x123], c.writable ? 0x99 : 0x11);
    EXPECT_EQ(cart->cpu_read(0x6123), c.readable ? cart->ram()[0x123] : cpu_open_bus(0x6123));
}

INSTANTIATE_TEST_SUITE_P(Boards, BatteryRam, ::testing::ValuesIn(kRamCases),
                         [](const ::testing::TestParamInfo<RamCase>& info) { return std::string(info.param.name); });

// Save RAM follows the header: the battery bit (8 KiB or byte 8's size), or
// the sizes a NES 2.0 header states.
TEST(Boards, SaveRamFollowsTheHeader)
{
    InesImage nes2 = patterned_image(1, 128 * K, 0, true);
    nes2.nes2 = true;
    nes2.prg_nvram = 32 * K;
    const struct {
        const char* name;
        InesImage image;
        std::size_t ram;
    } cases[] = {
        {"NROM with battery (Family BASIC)", patterned_image(0, 32 * K, 8 * K, true), 8 * K},
        {"MMC1 without battery", patterned_image(1, 128 * K, 32 * K, false), 0},
        {"MMC3 with battery", patterned_image(4, 256 * K, 128 * K, true), 8 * K},
        {"NES 2.0 NVRAM", nes2, 32 * K},
    };
    for (const auto& c : cases) {
        std::string error;
        auto cart = Cartridge::from_image(c.image, &error);
        ASSERT_TRUE(cart) << c.name << ": " << error;
        EXPECT_EQ(cart->ram().size(), c.ram) << c.name;
    }
}

TEST(InesImage, Nes2HeaderRoundTrips)
{
    InesImage image = patterned_image(23, 256 * K, 256 * K, true);
    image.mapper = 0x117;
    image.nes2 = true;
    image.submapper = 3;
    image.prg_nvram = 8 * K;
    image.chr_ram = 0;
    InesImage parsed;
    std::string error;
    ASSERT_TRUE(parse_ines(build_ines(image), &parsed, &error)) << error;
    EXPECT_TRUE(parsed.nes2);
    EXPECT_EQ(parsed.mapper, 0x117);
    EXPECT_EQ(parsed.submapper, 3);
    EXPECT_EQ(parsed.prg_nvram, 8 * K);
    EXPECT_EQ(ram_size(parsed), 8 * K);
    EXPECT_EQ(parsed.prg, image.prg);
}

TEST(Boards, BatteryRamSurvivesASaveAndLoad)
{
    const std::string path = ::testing::TempDir() + "devsim_battery_roundtrip.sav";
    std::string error;
    auto first = Cartridge::from_image(patterned_image(4, 256 * K, 128 * K, true), &error);
    for (std::size_t i = 0; i < first->ram().size(); ++i)
        first->ram()[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(first->save_ram(path));
    auto second = Cartridge::from_image(patterned_image(4, 256 * K, 128 * K, true), &error);
    ASSERT_TRUE(second->load_ram(path));
    EXPECT_EQ(second->ram(), first->ram());
    std::filesystem::remove(path);
}

TEST(InesImage, BuildAndParseAgree)
{
    InesImage image = patterned_image(4, 256 * K, 128 * K, true);
    image.mirroring = Mirroring::Vertical;
    InesImage parsed;
    std::string error;
    ASSERT_TRUE(parse_ines(build_ines(image), &parsed, &error)) << error;
    EXPECT_EQ(parsed.mapper, 4);
    EXPECT_TRUE(parsed.battery);
    EXPECT_EQ(parsed.mirroring, Mirroring::Vertical);
    EXPECT_EQ(parsed.prg, image.prg);
    EXPECT_EQ(parsed.chr, image.chr);
}

TEST(InesImage, RejectsDamagedImages)
{
    std::vector<std::uint8_t> bytes = build_ines(patterned_image(0, 32 * K, 8 * K));
    InesImage parsed;
    std::string error;
    std::vector<std::uint8_t> short_image(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(parse_ines(short_image, &parsed, &error));
    std::vector<std::uint8_t> bad_magic = bytes;
    bad_magic[3] = 0;
    EXPECT_FALSE(parse_ines(bad_magic, &parsed, &error));
}

}  // namespace
}  // namespace ziriri::devsim
