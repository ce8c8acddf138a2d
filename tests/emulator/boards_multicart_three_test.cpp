// Waixing, Sugar Softec and address-latch multicart boards: the bank every
// mode shows, the wirings a mapper number covers, write protection, locks
// and what power-on leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "emulator/cartridge.h"
#include "tests/emulator/cartridges.h"
#include "tests/emulator/images.h"

namespace ziriri::devsim {
namespace {

using test::cartridge;
using test::patterned_image;
using test::powered;
using test::prg_at;
using test::with_submapper;
constexpr std::size_t K = 1024;
constexpr std::size_t M = 1024 * K;

// Whether a byte written to CHR-RAM at PPU 0x0123 stays.
bool chr_takes_writes(Cartridge& cart)
{
    const std::uint8_t before = cart.ppu_read(0x0123);
    cart.ppu_write(0x0123, static_cast<std::uint8_t>(~before));
    return cart.ppu_read(0x0123) == static_cast<std::uint8_t>(~before);
}

// ---- Waixing FS305 / Nanjing NJ0430 (178) ----

void fs305_select(Cartridge& cart, std::uint8_t mode, std::uint8_t high, std::uint8_t low)
{
    cart.cpu_write(0x4800, mode);
    cart.cpu_write(0x4802, high);
    cart.cpu_write(0x4801, low);
}

// The FS305 puts CPU A14 on PRG A14 whatever the mode: probe it with an
// even NROM-128 bank, which the chipset shows at 0xC000 too.
bool a14_from_cpu(Cartridge& cart, const InesImage& image)
{
    fs305_select(cart, 0x04, 0, 2);
    return cart.cpu_read(0xC010) == prg_at(image, 3, 16 * K, 0x10);
}

TEST(WaixingFs305Board, PrgModesOnBothWirings)
{
    const struct {
        const char* name;
        std::uint8_t mode, high, low;
        std::uint32_t chip8000, chipC000, fs8000, fsC000;  // 16 KiB banks
    } cases[] = {
        {"NROM-256", 0x00, 3, 5, 28, 29, 28, 29},
        {"UNROM", 0x02, 1, 3, 11, 15, 10, 15},
        {"NROM-128, mirroring bit", 0x05, 2, 6, 22, 22, 22, 23},
        {"UNROM, odd fixed bank", 0x06, 0, 5, 5, 7, 4, 7},
        {"UNROM, even fixed bank", 0x06, 15, 2, 122, 126, 122, 127},
    };
    const InesImage image = patterned_image(178, 2 * M, 0, true);
    std::set<bool> wirings;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        auto cart = powered(image, seed);
        const bool fs305 = a14_from_cpu(*cart, image);
        wirings.insert(fs305);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fs305 ? " on the FS305" : " on the chipset's wiring"));
            fs305_select(*cart, c.mode, c.high, c.low);
            EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, fs305 ? c.fs8000 : c.chip8000, 16 * K, 0x10));
            EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, fs305 ? c.fsC000 : c.chipC000, 16 * K, 0x10));
        }
    }
    EXPECT_EQ(wirings.size(), 2u) << "both wirings come out of the power-on state";
}

// Whether a bank takes effect at once or on the next 0x4801 write is open:
// boards do either; a 0x4801 write always brings it in.
TEST(WaixingFs305Board, BankTakesEffectByTheLowRegisterAtLatest)
{
    const InesImage image = patterned_image(178, 2 * M, 0, true);
    std::set<bool> deferred;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        auto cart = powered(image, seed);
        fs305_select(*cart, 0x00, 1, 0);
        cart->cpu_write(0x4802, 9);
        deferred.insert(cart->cpu_read(0x8010) == prg_at(image, 8, 16 * K, 0x10));
        cart->cpu_write(0x4801, 0);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 72, 16 * K, 0x10)) << seed;
        cart->cpu_write(0x4803, 0x55);  // the RAM page commits no PRG bank
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 72, 16 * K, 0x10)) << seed;
    }
    EXPECT_EQ(deferred.size(), 2u);
}

TEST(WaixingFs305Board, RamPagesAndRegisterDecoding)
{
    InesImage image = with_submapper(patterned_image(178, 1 * M, 0, true), 0);
    image.prg_nvram = 32 * K;
    auto cart = powered(image, 3);
    for (std::uint8_t page = 0; page < 4; ++page) {
        cart->cpu_write(0x4803, page);
        cart->cpu_write(0x6000, static_cast<std::uint8_t>(0x10 + page));
    }
    cart->cpu_write(0x4803, 0x05);  // page 1 of the 32 KiB
    EXPECT_EQ(cart->cpu_read(0x6000), 0x11);
    EXPECT_EQ(cart->cpu_read(0x4800), 0x48) << "no register reads back";
    fs305_select(*cart, 0x00, 2, 0);
    for (const std::uint16_t address : {0x4804, 0x4C01, 0x5801, 0x4000})
        cart->cpu_write(address, 0x07);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 16, 16 * K, 0x10));
}

// Submapper 3: bit 0 written at 0x6801 puts the two solder pads on D0-D1 of
// every PRG read (open bus above), random at power-on; other boards ignore it.
TEST(WaixingFs305Board, SolderPadsOnSubmapper3)
{
    const InesImage image = with_submapper(patterned_image(178, 1 * M, 0), 3);
    std::set<bool> shown_at_power_on;
    std::set<std::uint8_t> pads;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        auto cart = powered(image, seed);
        fs305_select(*cart, 0x00, 0, 0);
        shown_at_power_on.insert(cart->cpu_read(0x8010) != image.prg[0x10]);
        cart->cpu_write(0x6801, 0x01);
        const std::uint8_t pad = cart->cpu_read(0x9234) & 0x03;
        pads.insert(pad);
        EXPECT_EQ(cart->cpu_read(0xC000), 0xC0 | pad) << seed;
        cart->cpu_write(0x6801, 0xFE);
        EXPECT_EQ(cart->cpu_read(0x8010), image.prg[0x10]) << seed;
    }
    EXPECT_EQ(shown_at_power_on.size(), 2u);
    EXPECT_GT(pads.size(), 1u);
    auto plain = powered(with_submapper(patterned_image(178, 1 * M, 0), 0), 1);
    fs305_select(*plain, 0x00, 0, 0);
    plain->cpu_write(0x6801, 0x01);
    EXPECT_EQ(plain->cpu_read(0x8010), image.prg[0x10]);
}

// ---- Sugar Softec 8237 / 8237A (215) ----

void mmc3_bank(Cartridge& cart, std::uint8_t reg, std::uint8_t value)
{
    cart.cpu_write(0x8000, reg);
    cart.cpu_write(0x8001, value);
}

TEST(Unl8237Board, OuterBanksOverTheMmc3)
{
    const struct {
        const char* name;
        int submapper;
        std::size_t size;
        std::uint8_t mode, outer;
        std::uint32_t at8000, atE000, chr1000;  // 8 KiB PRG banks, 1 KiB CHR banks
    } cases[] = {
        {"8237 PRG A18", 0, 1 * M, 0x00, 0x01, 35, 63, 0x093},
        {"8237 PRG A19, CHR A18-A19", 0, 1 * M, 0x00, 0x0E, 67, 95, 0x393},
        {"8237 128 KiB outer banks", 0, 1 * M, 0x40, 0x31, 51, 63, 0x093},
        {"8237 128 KiB, A17 clear", 0, 1 * M, 0x40, 0x01, 35, 47, 0x013},
        {"8237A PRG A20", 1, 2 * M, 0x00, 0x0B, 227, 255, 0x593},
        {"8237A CHR A19", 1, 2 * M, 0x00, 0x04, 3, 31, 0x293},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = with_submapper(patterned_image(215, c.size, c.size), c.submapper);
        auto cart = powered(image, 11);
        cart->cpu_write(0x5000, c.mode);
        cart->cpu_write(0x5001, c.outer);
        cart->cpu_write(0x8000, 0x00);
        mmc3_bank(*cart, 6, 0x23);
        mmc3_bank(*cart, 2, 0x13 | (c.mode & 0x40 ? 0 : 0x80));
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.atE000, 8 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x1010), image.chr[(c.chr1000 * K + 0x10) % image.chr.size()]);
    }
}

TEST(Unl8237Board, NromOverride)
{
    const struct {
        std::uint8_t mode, outer;
        std::uint32_t at8000, atC000;  // 16 KiB banks
    } cases[] = {
        {0x85, 0x00, 5, 5},   {0xA5, 0x00, 4, 5},   {0x8B, 0x01, 27, 27},
        {0xC1, 0x10, 9, 9},   {0xC9, 0x00, 1, 1},   {0xE3, 0x12, 42, 43},
    };
    const InesImage image = patterned_image(215, 1 * M, 256 * K);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.outer));
        auto cart = powered(image, 12);
        cart->cpu_write(0x5000, c.mode);
        cart->cpu_write(0x5001, c.outer);
        mmc3_bank(*cart, 6, 0x05);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 16 * K, 0x10));
    }
}

// Each scrambling mode moves the MMC3's registers and the bank select's low
// bits: the written address and value that reach R7.
TEST(Unl8237Board, ScrambledRegisters)
{
    const struct {
        std::uint8_t scramble;
        std::uint16_t select, data;
        std::uint8_t value;
    } cases[] = {
        {0, 0x8000, 0x8001, 7}, {1, 0xA000, 0xC000, 4}, {2, 0x8000, 0x8001, 4},
        {3, 0x8001, 0xA000, 3}, {4, 0xA000, 0x8001, 6}, {7, 0x8000, 0x8001, 7},
    };
    const InesImage image = patterned_image(215, 256 * K, 256 * K);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scramble));
        auto cart = powered(image, 13);
        cart->cpu_write(0x5007, c.scramble);
        cart->cpu_write(c.select, c.value);
        cart->cpu_write(c.data, 0x15);
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 0x15, 8 * K, 0x10));
    }
}

// Mode and scrambling power up cleared, the outer banks at the last 256 KiB;
// the registers answer under mask 0xF007 only.
TEST(Unl8237Board, PowerUpAndDecoding)
{
    const InesImage image = patterned_image(215, 1 * M, 1 * M);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto cart = powered(image, seed);
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 127, 8 * K, 0x10)) << seed;
        mmc3_bank(*cart, 7, 0x02);
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 98, 8 * K, 0x10)) << seed;
    }
    auto cart = powered(image, 4);
    cart->cpu_write(0x5FF9, 0x00);  // 0x5001 under the mask
    cart->cpu_write(0x5008, 0x03);  // 0x5000 under the mask, not the scrambling
    for (const std::uint16_t address : {0x5002, 0x5006, 0x4001, 0x6001})
        cart->cpu_write(address, 0xFF);
    mmc3_bank(*cart, 7, 0x02);
    EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 2, 8 * K, 0x10));
}

// ---- N625092 (221) ----

TEST(N625092Board, ModesAndOuterBanks)
{
    const struct {
        const char* name;
        std::uint16_t mode, inner;
        std::uint32_t at8000, atC000;  // 16 KiB banks
    } cases[] = {
        {"NROM-128", 0x8000, 0xC005, 5, 5},
        {"NROM-128, mirroring bit", 0xB001, 0xF003, 3, 3},
        {"NROM-256, outer 3", 0x800E, 0xC005, 28, 29},
        {"UNROM, outer 12", 0x8312, 0xC002, 98, 103},
        {"UNROM, outer 7", 0x811E, 0xFFF4, 60, 63},
    };
    const InesImage image = patterned_image(221, 2 * M, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cart = powered(image, 21);
        cart->cpu_write(c.mode, 0x00);
        cart->cpu_write(c.inner, 0xFF);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 16 * K, 0x10));
    }
}

TEST(N625092Board, ChrRamWriteProtect)
{
    auto cart = powered(patterned_image(221, 1 * M, 0), 22);
    cart->cpu_write(0xC008, 0x00);
    EXPECT_FALSE(chr_takes_writes(*cart));
    cart->cpu_write(0xC007, 0x00);
    EXPECT_TRUE(chr_takes_writes(*cart));
}

// ---- 810449-C-A1 and FW-01 (227) ----

TEST(Bmc810449Board, AddressLatchModes)
{
    struct Case {
        const char* name;
        int submapper;  // -1: iNES
        bool battery;
        std::uint16_t latch;
        std::uint32_t at8000, atC000;  // 16 KiB banks
    };
    const Case cases[] = {
        {"power-on: bank 0 twice", -1, false, 0, 0, 0},
        {"UNROM-like, fixed inner 0", -1, false, 0x803C, 15, 8},
        {"UNROM, fixed inner 7", -1, false, 0x823C, 15, 15},
        {"UNROM, even banks only", -1, false, 0x8235, 12, 15},
        {"NROM-128", -1, false, 0x80BC, 15, 15},
        {"NROM-256", -1, false, 0x80BD, 14, 15},
        {"outer A19", 0, false, 0x8184, 33, 33},
        {"outer A18, A17", 1, false, 0x80FC, 31, 31},
        {"submapper 2: fixed bank 0 of outer 0", 2, false, 0x803C, 15, 0},
        {"submapper 2: fixed bank 7 stays outer", 2, false, 0x823C, 15, 15},
        {"FW-01: no UNROM-like modes", -1, true, 0x803C, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InesImage image = patterned_image(227, 1 * M, 0, c.battery);
        if (c.submapper >= 0)
            image = with_submapper(image, c.submapper);
        auto cart = powered(image, 27);
        if (c.latch)
            cart->cpu_write(c.latch, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 16 * K, 0x10));
    }
}

// Multicarts protect the CHR-RAM in the NROM modes; the FW-01 never does.
TEST(Bmc810449Board, ChrRamProtectAndWram)
{
    auto multicart = powered(patterned_image(227, 1 * M, 0), 28);
    EXPECT_TRUE(chr_takes_writes(*multicart));
    multicart->cpu_write(0x8080, 0x00);
    EXPECT_FALSE(chr_takes_writes(*multicart));
    multicart->cpu_write(0x6000, 0x5A);
    EXPECT_EQ(multicart->cpu_read(0x6000), 0x60) << "no WRAM";

    auto fw01 = powered(patterned_image(227, 1 * M, 0, true), 28);
    fw01->cpu_write(0x8080, 0x00);
    EXPECT_TRUE(chr_takes_writes(*fw01));
    fw01->cpu_write(0x6000, 0x5A);
    EXPECT_EQ(fw01->cpu_read(0x6000), 0x5A);
}

// With A10 latched, submapper 1 puts its four solder pads on PRG A0-A3.
TEST(Bmc810449Board, SolderPadsOnSubmapper1Only)
{
    const InesImage image = with_submapper(patterned_image(227, 1 * M, 0), 1);
    std::set<std::uint32_t> pads;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        auto cart = powered(image, seed);
        cart->cpu_write(0x8480, 0x00);  // NROM-128 bank 0, pads on
        std::uint32_t pad = 16;
        for (std::uint32_t k = 0; k < 16; ++k)
            if (cart->cpu_read(0x8000) == image.prg[k] && cart->cpu_read(0xBFF7) == image.prg[0x3FF0 + k])
                pad = k;
        ASSERT_LT(pad, 16u) << seed;
        pads.insert(pad);
        cart->cpu_write(0x8080, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8005), image.prg[5]);
    }
    EXPECT_GT(pads.size(), 1u);
    const InesImage plain = patterned_image(227, 1 * M, 0);
    auto cart = powered(plain, 5);
    cart->cpu_write(0x8480, 0x00);
    EXPECT_EQ(cart->cpu_read(0x8005), plain.prg[5]);
}

// ---- Waixing F003 (245) ----

// PRG A19 is bit 1 of the CHR register the PPU address lines select, with
// PPU A12 held low: R0/R1 by A11, or R2-R5 by A10-A11 with the CHR inversion.
TEST(WaixingF003Board, PrgA19FollowsThePpuAddress)
{
    const InesImage image = patterned_image(245, 1 * M, 0, true);
    auto cart = powered(image, 45);
    cart->cpu_write(0x8000, 0x00);
    mmc3_bank(*cart, 6, 0x05);
    for (std::uint8_t r = 0; r < 6; ++r)
        mmc3_bank(*cart, r, 0);
    mmc3_bank(*cart, 0, 0x02);
    const struct {
        std::uint8_t select;  // bank select, bit 7 the CHR inversion
        std::uint16_t ppu;
        std::uint32_t at8000, atE000;
    } cases[] = {
        {0x06, 0x0000, 0x45, 0x7F}, {0x06, 0x07FF, 0x45, 0x7F}, {0x06, 0x0800, 0x05, 0x3F},
        {0x06, 0x1000, 0x45, 0x7F},  // A12 does not reach the MMC3
        {0x86, 0x0000, 0x05, 0x3F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppu);
        cart->cpu_write(0x8000, c.select);
        cart->ppu_read(c.ppu);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.atE000, 8 * K, 0x10));
    }
    cart->cpu_write(0x8000, 0x84);
    cart->cpu_write(0x8001, 0x02);  // R4: PPU A10-A11 = 2
    for (const std::uint16_t ppu : {0x0800, 0x1BFF, 0x2800}) {
        cart->ppu_write(ppu, 0x00);
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x7F, 8 * K, 0x10)) << ppu;
    }
    cart->ppu_read(0x0C00);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x3F, 8 * K, 0x10));
}

TEST(WaixingF003Board, UnbankedChrRamAndWram)
{
    auto cart = powered(patterned_image(245, 512 * K, 0, true), 46);
    cart->cpu_write(0x8000, 0x00);
    cart->cpu_write(0x8001, 0x00);
    cart->ppu_write(0x0010, 0xA5);
    cart->cpu_write(0x8001, 0xFE);
    EXPECT_EQ(cart->ppu_read(0x0010), 0xA5) << "the CHR registers do not bank the RAM";
    cart->cpu_write(0xA001, 0x80);
    cart->cpu_write(0x6000, 0x3C);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x3C);
    cart->cpu_write(0xA001, 0x00);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x60);
}

// ---- T-262 (265) ----

TEST(T262Board, AddressAndDataLatches)
{
    const struct {
        const char* name;
        std::uint16_t address;
        std::uint8_t data;
        std::uint32_t at8000, atC000;  // 16 KiB banks
    } cases[] = {
        {"UNROM", 0x8000, 3, 3, 7},
        {"NROM-128, outer 1", 0x80A0, 5, 13, 13},
        {"NROM-256, outer 1", 0x80A1, 5, 12, 13},
        {"UNROM, outer 4", 0x8100, 2, 34, 39},
        {"UNROM with CPU A14, outer 2", 0x8041, 3, 18, 23},
        {"outer 15 on 2 MiB", 0x83E1, 6, 126, 127},
    };
    const InesImage image = patterned_image(265, 2 * M, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cart = powered(image, 65);
        cart->cpu_write(c.address, c.data);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 16 * K, 0x10));
    }
}

// A13 locks the address bits; the inner bank still follows the data. The
// lock powers on open, whatever else the latch holds.
TEST(T262Board, LockHoldsTheOuterBank)
{
    const InesImage image = patterned_image(265, 1 * M, 0);
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        auto cart = powered(image, seed);
        cart->cpu_write(0x8040, 1);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 17, 16 * K, 0x10)) << seed;
        cart->cpu_write(0xA0A0, 2);  // NROM-128, outer 1, locked
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 10, 16 * K, 0x10));
        cart->cpu_write(0x8100, 6);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 14, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 14, 16 * K, 0x10));
    }
}

}  // namespace
}  // namespace ziriri::devsim
