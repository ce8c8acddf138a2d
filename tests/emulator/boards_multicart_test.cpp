// Unlicensed and multicart boards: bank switching at every size they come in,
// which addresses their registers answer at, locks, and what power-on leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// ---- Nanjing FC-001 (163) ----

void nanjing_select(Cartridge& cart, std::uint8_t high, std::uint8_t low)
{
    cart.cpu_write(0x5300, 0x04);
    cart.cpu_write(0x5200, high);
    cart.cpu_write(0x5000, low);
}

TEST(NanjingBoard, SelectsThe32KiBBankAtEverySize)
{
    const struct {
        std::size_t prg;
        std::uint8_t high, low;
        std::uint32_t bank;
    } cases[] = {
        {512 * K, 0, 0x0D, 0x0D},
        {512 * K, 3, 0x0D, 0x0D},  // A19/A20 reach no chip line
        {1 * M, 0, 0x06, 0x06},
        {1 * M, 3, 0x06, 0x16},  // both outputs high: ROM A19 high
        {2 * M, 1, 0x0F, 0x1F},
        {2 * M, 2, 0x01, 0x21},
        {2 * M, 3, 0x0A, 0x3A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prg / K) + " KiB, high " + std::to_string(c.high));
        const InesImage image = patterned_image(163, c.prg, 0, true);
        auto cart = powered(image, 7);
        nanjing_select(*cart, c.high, c.low);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.bank, 32 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xFFF0), prg_at(image, c.bank, 32 * K, 0x7FF0));
    }
}

// On 1 MiB boards the chip's A19 and A20 outputs share ROM A19: while they
// differ, the dump cannot count on either.
TEST(NanjingBoard, OneMiBBoardsLeaveMixedHighBitsToTheWiring)
{
    const InesImage image = patterned_image(163, 1 * M, 0, true);
    bool saw_low = false;
    bool saw_high = false;
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        auto cart = powered(image, seed);
        nanjing_select(*cart, 1, 0x02);
        const std::uint8_t byte = cart->cpu_read(0x8010);
        saw_low |= byte == prg_at(image, 0x02, 32 * K, 0x10);
        saw_high |= byte == prg_at(image, 0x12, 32 * K, 0x10);
    }
    EXPECT_TRUE(saw_low && saw_high);
}

// Reset clears every register: the board starts in bank 3 (A15/A16 forced
// high) whatever the seed; the mode register's bit 0 swaps D0/D1 of later
// bank writes, but not of its own.
TEST(NanjingBoard, PowerOnAndModeRegister)
{
    const InesImage image = patterned_image(163, 2 * M, 0, true);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto cart = powered(image, seed);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 3, 32 * K, 0x10));
        cart->cpu_write(0x5000, 0x08);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x0B, 32 * K, 0x10)) << "A15/A16 still forced";
        cart->cpu_write(0x5300, 0x05);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x08, 32 * K, 0x10));
        cart->cpu_write(0x5000, 0x01);
        cart->cpu_write(0x5200, 0x02);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x12, 32 * K, 0x10)) << "D0/D1 swapped";
    }
}

// Registers answer under mask 0xFF00; other pages, the RAM and ROM space do
// not reach them.
TEST(NanjingBoard, RegisterDecoding)
{
    const InesImage image = patterned_image(163, 2 * M, 0, true);
    auto cart = powered(image, 11);
    nanjing_select(*cart, 0, 0x05);
    for (const std::uint16_t address : {0x4FFF, 0x5400, 0x5800, 0x7000, 0x8000, 0xD000})
        cart->cpu_write(address, 0x0A);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x05, 32 * K, 0x10));
    cart->cpu_write(0x50FF, 0x0C);
    cart->cpu_write(0x52A0, 0x01);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x1C, 32 * K, 0x10));
    cart->cpu_write(0x6123, 0x5A);
    EXPECT_EQ(cart->cpu_read(0x6123), 0x5A);
}

// F is read back inverted on bit 2 wherever A8 is set under mask 0xF300; a
// 0x5101 write flips it only with E set; the other bits are open bus.
TEST(NanjingBoard, FeedbackLatch)
{
    auto cart = powered(patterned_image(163, 512 * K, 0, true), 5);
    EXPECT_EQ(cart->cpu_read(0x5100) & 0x04, 0x04);
    cart->cpu_write(0x5100, 0x04);
    EXPECT_EQ(cart->cpu_read(0x5500), 0x51);
    cart->cpu_write(0x5101, 0x00);
    EXPECT_EQ(cart->cpu_read(0x5900) & 0x04, 0x00);
    cart->cpu_write(0x5101, 0x01);
    EXPECT_EQ(cart->cpu_read(0x5D01) & 0x04, 0x04);
    EXPECT_EQ(cart->cpu_read(0x5200), 0x52) << "not a feedback address: open bus";
}

// With the auto-switch on, both pattern tables show the 4 KiB chosen by PPU A9
// at the last rise of A13.
TEST(NanjingBoard, ChrRamAutoSwitch)
{
    auto cart = powered(patterned_image(163, 512 * K, 0, true), 9);
    cart->ppu_write(0x0010, 0x11);
    cart->ppu_write(0x1010, 0x22);
    cart->cpu_write(0x5000, 0x80);
    cart->ppu_read(0x0000);
    cart->ppu_read(0x2200);
    cart->ppu_read(0x2000);  // A13 stays high: no new edge
    EXPECT_EQ(cart->ppu_read(0x0010), 0x22);
    cart->ppu_read(0x2000);  // a new rise, A9 low
    EXPECT_EQ(cart->ppu_read(0x1010), 0x11);
    cart->cpu_write(0x5000, 0x00);
    EXPECT_EQ(cart->ppu_read(0x1010), 0x22);
}

// ---- BxROM with work RAM (241) ----

// Documented as free of bus conflicts: a write over a ROM byte that would
// clear bits must still take the whole value.
TEST(BxromWramBoard, LatchWithoutBusConflictsAndRam)
{
    for (const std::size_t prg : {128 * K, 512 * K, 1 * M}) {
        SCOPED_TRACE(std::to_string(prg / K) + " KiB");
        InesImage image = patterned_image(241, prg, 0, true);
        const std::uint32_t banks = static_cast<std::uint32_t>(prg / (32 * K));
        for (std::uint32_t bank = 0; bank < banks; ++bank)
            image.prg[bank * 32 * K + 0x100] = 0xFF;
        image.prg[0x200] = 0x01;  // would clear bit 1 under a bus conflict
        auto cart = powered(image, 3);
        cart->cpu_write(0x8100, 0x00);
        cart->cpu_write(0x8100, static_cast<std::uint8_t>(banks - 1));
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, banks - 1, 32 * K, 0x10));
        cart->cpu_write(0x8100, 0x00);
        cart->cpu_write(0x8200, 0x03);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 3, 32 * K, 0x10)) << "0x03, not 0x03 AND 0x01";
        cart->cpu_write(0x5000, 0x00);
        cart->cpu_write(0x6000, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 3, 32 * K, 0x10));
        cart->cpu_write(0x7FFF, 0xA5);
        EXPECT_EQ(cart->cpu_read(0x7FFF), 0xA5);
    }
}

// ---- GA23C (45) ----

void ga23c_outer(Cartridge& cart, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3)
{
    for (const std::uint8_t value : {r0, r1, r2, r3})
        cart.cpu_write(0x6000, value);
}

void mmc3_bank(Cartridge& cart, std::uint8_t reg, std::uint8_t value, std::uint16_t select = 0x8000)
{
    cart.cpu_write(select, reg);
    cart.cpu_write(select + 1, value);
}

TEST(Ga23cBoard, OuterBanksMaskTheMmc3)
{
    const struct {
        const char* name;
        std::size_t prg, chr;
        std::uint8_t r0, r1, r2, r3;
        std::uint8_t mmc3_prg, mmc3_chr;
        std::uint32_t prg_bank, last_bank, chr_bank;
    } cases[] = {
        // 128 KiB outer PRG (AND 0x30 inverted), OR 0x10; 128 KiB CHR (7 bits).
        {"512k 128k blocks", 512 * K, 512 * K, 0x80, 0x10, 0x0E, 0x30, 0x25, 0x93, 0x15, 0x1F, 0x93},
        {"1M A19", 1 * M, 1 * M, 0x00, 0x40, 0x1F, 0x20, 0x07, 0x05, 0x47, 0x5F, 0x105},
        {"2M A20 A21", 2 * M, 2 * M, 0x00, 0x80, 0x4F, 0x20, 0x03, 0x05, 0x183, 0x19F, 0x405},
        {"no CHR bits from the MMC3", 512 * K, 512 * K, 0x42, 0x00, 0x07, 0x00, 0x01, 0x77, 0x01, 0x3F, 0x42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = patterned_image(45, c.prg, c.chr);
        auto cart = powered(image, 21);
        cart->cpu_write(0x6001, 0);
        ga23c_outer(*cart, c.r0, c.r1, c.r2, c.r3);
        cart->cpu_write(0x8000, 0x00);
        mmc3_bank(*cart, 6, c.mmc3_prg);
        mmc3_bank(*cart, 2, c.mmc3_chr);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.prg_bank, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.last_bank, 8 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x1010), image.chr[(c.chr_bank * K + 0x10) % image.chr.size()]);
    }
}

// Bit 6 of #3 locks the four registers until 0x6001 resets them; the RAM
// beneath takes every write.
TEST(Ga23cBoard, LockAndReset)
{
    InesImage image = patterned_image(45, 1 * M, 1 * M, true);
    auto cart = powered(image, 4);
    cart->cpu_write(0xA001, 0x80);
    cart->cpu_write(0x6001, 0);
    ga23c_outer(*cart, 0x00, 0x40, 0x0F, 0x70);  // 128 KiB block at A19, locked
    mmc3_bank(*cart, 6, 0x02);
    const std::uint8_t locked = prg_at(image, 0x42, 8 * K, 0x10);
    EXPECT_EQ(cart->cpu_read(0x8010), locked);
    ga23c_outer(*cart, 0x11, 0x22, 0x0F, 0x44);
    cart->cpu_write(0x6FFE, 0x22);  // the same register under the mask
    EXPECT_EQ(cart->cpu_read(0x8010), locked);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x44) << "the RAM took the writes";
    cart->cpu_write(0x6FFF, 0);  // 0x6001 under the mask
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x02, 8 * K, 0x10));
    cart->cpu_write(0x6000, 0x00);
    cart->cpu_write(0x6000, 0x08);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x0A, 8 * K, 0x10)) << "next write went to #1";
}

// The outer registers come out of power-on cleared: the whole first 512 KiB
// under the MMC3, the last bank at 0x3F.
TEST(Ga23cBoard, PowerOnShowsTheMenu)
{
    const InesImage image = patterned_image(45, 2 * M, 1 * M);
    for (std::uint64_t seed : {1u, 2u}) {
        auto cart = powered(image, seed);
        EXPECT_EQ(cart->cpu_read(0xFFFC), prg_at(image, 0x3F, 8 * K, 0x1FFC));
    }
}

// ---- FK23C (176) ----

// Outer registers through 0x5FF0-0x5FF3, which every solder pad decodes.
void fk23c_outer(Cartridge& cart, std::uint8_t mode, std::uint8_t prg, std::uint8_t chr, std::uint8_t ext = 0)
{
    cart.cpu_write(0x5FF0, mode);
    cart.cpu_write(0x5FF1, prg);
    cart.cpu_write(0x5FF2, chr);
    cart.cpu_write(0x5FF3, ext);
}

TEST(Fk23cBoard, PrgModes)
{
    const struct {
        const char* name;
        std::size_t prg;
        std::uint8_t mode, base;
        std::uint8_t r6, latch;
        std::uint32_t at8000, atC000, atE000;  // 8 KiB banks
    } cases[] = {
        {"MMC3 2 MiB", 2 * M, 0x00, 0x00, 0xC5, 0, 0xC5, 0xFE, 0xFF},
        {"MMC3 256 KiB", 1 * M, 0x01, 0x50, 0x25, 0, 0xA5, 0xBE, 0xBF},
        {"MMC3 128 KiB", 512 * K, 0x02, 0x18, 0x25, 0, 0x35, 0x3E, 0x3F},
        {"NROM-128", 1 * M, 0x03, 0x23, 0, 0, 0x46, 0x46, 0x47},
        {"NROM-256", 2 * M, 0x04, 0x7F, 0, 0, 0xFC, 0xFE, 0xFF},
        {"UNROM", 1 * M, 0x05, 0x20, 0, 0x03, 0x46, 0x4E, 0x4F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = with_submapper(patterned_image(176, c.prg, 256 * K), 1);
        auto cart = powered(image, 8);
        fk23c_outer(*cart, c.mode, c.base, 0);
        mmc3_bank(*cart, 6, c.r6);
        cart->cpu_write(0xC000, c.latch);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.atE000, 8 * K, 0x10));
    }
}

TEST(Fk23cBoard, ChrModes)
{
    const struct {
        const char* name;
        std::uint8_t mode, base, r2, latch;
        std::uint32_t bank_at_1000;  // 1 KiB banks
    } cases[] = {
        {"MMC3 256 KiB", 0x00, 0x60, 0xC3, 0, 0x3C3},
        {"MMC3 128 KiB", 0x10, 0x60, 0xC3, 0, 0x343},
        {"CNROM 32 KiB", 0x40, 0x18, 0, 0x02, 0xD4},
        {"CNROM 16 KiB", 0x50, 0x18, 0, 0x03, 0xCC},
        {"NROM", 0x60, 0x1B, 0, 0x03, 0xDC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = with_submapper(patterned_image(176, 1 * M, 1 * M), 1);
        auto cart = powered(image, 12);
        fk23c_outer(*cart, c.mode, 0, c.base);
        cart->cpu_write(0x8000, 0x00);
        cart->cpu_write(0x8001, 0x00);
        mmc3_bank(*cart, 2, c.r2);
        cart->cpu_write(0xE000, c.latch);
        EXPECT_EQ(cart->ppu_read(0x1010), image.chr[c.bank_at_1000 * K + 0x10]);
    }
}

// Extended mode: twelve registers, the fixed banks selectable; the register
// pairs decode A1 too, so 0x8002/0x8003 reach nothing.
TEST(Fk23cBoard, ExtendedModeAndWideMask)
{
    const InesImage image = with_submapper(patterned_image(176, 2 * M, 1 * M), 1);
    auto cart = powered(image, 13);
    fk23c_outer(*cart, 0x00, 0x00, 0x00, 0x02);
    mmc3_bank(*cart, 9, 0x33);
    mmc3_bank(*cart, 8, 0x44);
    mmc3_bank(*cart, 0x0A, 0x55);
    cart->cpu_write(0x8000, 0x00);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x33, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 0x44, 8 * K, 0x10));
    EXPECT_EQ(cart->ppu_read(0x0410), image.chr[0x55 * K + 0x10]);
    mmc3_bank(*cart, 9, 0x66, 0x8002);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x33, 8 * K, 0x10));
    cart->cpu_write(0x5FF3, 0x00);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0xFF, 8 * K, 0x10));
}

// The outer registers need A12 and one of A4-A11 as the board's solder pad
// sets: 0x5FFx reaches them on every board, 0x500x on none.
TEST(Fk23cBoard, OuterRegistersFollowTheSolderPad)
{
    const InesImage image = with_submapper(patterned_image(176, 1 * M, 256 * K), 1);
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto cart = powered(image, seed);
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0xFF, 8 * K, 0x10)) << "power-on: menu mode";
        cart->cpu_write(0x5001, 0x10);
        cart->cpu_write(0x5004, 0x04);
        cart->cpu_write(0x4FF0, 0x04);
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0xFF, 8 * K, 0x10));
        cart->cpu_write(0x5FF1, 0x10);
        cart->cpu_write(0x5FF0, 0x04);
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x23, 8 * K, 0x10));
    }
}

// ---- Sachen SA-015 (150) ----

TEST(Sachen74ls374nBoard, RegistersThroughTheIndexPort)
{
    const struct {
        std::size_t prg, chr;
        std::uint8_t r2, r4, r5, r6;
        std::uint32_t prg_bank, chr_bank;
    } cases[] = {
        {32 * K, 16 * K, 0, 0, 3, 1, 0, 1},
        {64 * K, 64 * K, 1, 1, 1, 2, 1, 6},     // R2 reaches nothing on 64 KiB
        {128 * K, 128 * K, 1, 1, 2, 3, 2, 15},  // misordered dumps: R2 bit 0 is CHR A16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prg / K) + "/" + std::to_string(c.chr / K));
        const InesImage image = patterned_image(150, c.prg, c.chr);
        {
            auto cart = cartridge(image);  // zero power-on: D2 reaches the chip
            const std::pair<std::uint8_t, std::uint8_t> writes[] = {{2, c.r2}, {4, c.r4}, {5, c.r5}, {6, c.r6}};
            for (const auto& [index, value] : writes) {
                cart->cpu_write(0x4100, index);
                cart->cpu_write(0x4101, value);
            }
            EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.prg_bank, 32 * K, 0x10));
            EXPECT_EQ(cart->ppu_read(0x0010), image.chr[(c.chr_bank * 8 * K + 0x10) % c.chr]);
        }
    }
}

// The ports repeat wherever A8 is set under 0xC101 and read back the selected
// register's three bits, the others open bus. Boards whose pad ties D2 high see
// every write OR'd with 0x04 (index 1 is index 5) and leave D2 open on reads.
TEST(Sachen74ls374nBoard, PortDecodingAndSolderPad)
{
    const InesImage image = patterned_image(150, 128 * K, 64 * K);
    bool saw_pad[2] = {false, false};
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto cart = powered(image, seed);
        cart->cpu_write(0x7F00, 5);
        cart->cpu_write(0x4301, 2);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 2, 32 * K, 0x10));
        for (const std::uint16_t address : {0x4000, 0x4001, 0x4201, 0x8101, 0xC101})
            cart->cpu_write(address, 1);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 2, 32 * K, 0x10));
        const std::uint8_t read = cart->cpu_read(0x5501);
        EXPECT_EQ(read & 0xF8, 0x50);
        EXPECT_EQ(read & 0x03, 0x02);
        const bool tied = read & 0x04;  // R5 holds 2: bit 2 set only by the open bus
        saw_pad[tied] = true;
        cart->cpu_write(0x4100, 1);
        cart->cpu_write(0x4101, 1);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, tied ? 1 : 2, 32 * K, 0x10));
    }
    EXPECT_TRUE(saw_pad[0] && saw_pad[1]);
}

// ---- Reset-based MMC3 multicarts (313) ----

// Only the game the reset count selected at power-on is reachable; the MMC3
// banks inside it wrap at the game's size, with its last bank fixed.
TEST(ResetTxromBoard, TheCountSelectsOneGame)
{
    const struct {
        int submapper;
        std::size_t prg, chr;
        std::uint32_t game_prg, game_chr;
    } cases[] = {
        {0, 512 * K, 512 * K, 128 * K, 128 * K},
        {1, 1 * M, 512 * K, 256 * K, 128 * K},
        {2, 512 * K, 1 * M, 128 * K, 256 * K},
        {3, 1 * M, 1 * M, 256 * K, 256 * K},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("submapper " + std::to_string(c.submapper));
        const InesImage image = with_submapper(patterned_image(313, c.prg, c.chr), c.submapper);
        bool seen[4] = {};
        for (std::uint64_t seed = 0; seed < 24; ++seed) {
            auto cart = powered(image, seed);
            const std::uint8_t last = cart->cpu_read(0xE010);
            int game = -1;
            for (int g = 0; g < 4; ++g)
                if (last == image.prg[(g + 1) * c.game_prg - 8 * K + 0x10])
                    game = g;
            ASSERT_GE(game, 0);
            seen[game] = true;
            mmc3_bank(*cart, 6, 0xFE);  // wraps to the game's second-last bank
            mmc3_bank(*cart, 2, 0x83);
            EXPECT_EQ(cart->cpu_read(0x8010), image.prg[(game + 1) * c.game_prg - 16 * K + 0x10]);
            EXPECT_EQ(cart->ppu_read(0x1010),
                      image.chr[game * c.game_chr + (0x83 * K) % c.game_chr + 0x10]);
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    }
}

TEST(ResetTxromBoard, FirstGameLargerOnSubmapper4)
{
    const InesImage image = with_submapper(patterned_image(313, 512 * K, 512 * K), 4);
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        auto cart = powered(image, seed);
        mmc3_bank(*cart, 6, 0x00);
        const std::uint8_t first = cart->cpu_read(0x8010);
        if (first == image.prg[0x10]) {
            EXPECT_EQ(cart->cpu_read(0xE010), image.prg[256 * K - 8 * K + 0x10]);
            continue;
        }
        bool found = false;
        for (std::uint32_t g = 1; g < 3; ++g)
            found |= first == image.prg[256 * K + (g - 1) * 128 * K + 0x10] &&
                     cart->cpu_read(0xE010) == image.prg[256 * K + g * 128 * K - 8 * K + 0x10];
        EXPECT_TRUE(found);
    }
}

// ---- AA6023 / SMD133 (268) ----

void aa6023_outer(Cartridge& cart, std::uint16_t base, std::initializer_list<std::uint8_t> values)
{
    std::uint16_t at = base;
    for (const std::uint8_t value : values)
        cart.cpu_write(at++, value);
}

// Powered on every outer register is clear: a 512 KiB MMC3 in the first 512 KiB.
TEST(Aa6023Board, PrgOffsetsAndMasks)
{
    const struct {
        const char* name;
        std::size_t prg;
        std::uint8_t r0, r1, r3;
        std::uint8_t r6;
        std::uint32_t at8000, atE000;
    } cases[] = {
        {"power-on: 512 KiB MMC3", 32 * M, 0x00, 0x00, 0x00, 0xFF, 0x3F, 0x3F},
        {"128 KiB game", 32 * M, 0x45, 0x90, 0x00, 0x35, 0xD5, 0xDF},
        {"2 MiB game", 32 * M, 0x10, 0x60, 0x00, 0xC1, 0x4C1, 0x4FF},
        {"A21-A22 offset", 4 * M, 0x00, 0x0C, 0x00, 0x01, 0x301, 0x33F},
        {"GNROM 32 KiB", 1 * M, 0x43, 0x82, 0x18, 0x00, 0x38, 0x3B},
        {"GNROM 16 KiB", 1 * M, 0x43, 0x80, 0x1A, 0x00, 0x3A, 0x3B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = patterned_image(268, c.prg, 0);
        auto cart = powered(image, 17);
        aa6023_outer(*cart, 0x6000, {c.r0, c.r1, 0x00, c.r3});
        mmc3_bank(*cart, 6, c.r6);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.atE000, 8 * K, 0x10));
    }
}

TEST(Aa6023Board, ChrBanks)
{
    const struct {
        const char* name;
        std::size_t chr;
        std::uint8_t r0, r2, r3;
        std::uint32_t bank_at_1400;
    } cases[] = {
        {"MMC3 256 KiB", 1 * M, 0x00, 0x00, 0x00, 0xA7},
        {"CHR A17 from D", 1 * M, 0x80, 0x00, 0x00, 0x27},
        {"CHR-ROM A18-A19 from CC", 1 * M, 0x38, 0x00, 0x00, 0x3A7},
        {"GNROM, mask clear", 256 * K, 0x00, 0x0F, 0x10, 0x8D},
        {"GNROM, mask open", 256 * K, 0x00, 0x7F, 0x10, 0xFD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = patterned_image(268, 512 * K, c.chr);
        auto cart = powered(image, 19);
        aa6023_outer(*cart, 0x6000, {c.r0, 0x00, c.r2, c.r3});
        cart->cpu_write(0x8000, 0x00);
        mmc3_bank(*cart, 3, 0xA7);
        EXPECT_EQ(cart->ppu_read(0x1410), image.chr[(c.bank_at_1400 * K + 0x10) % image.chr.size()]);
    }
}

// The registers follow the solder pad (mask 0xF007, six of them), take writes
// beside the RAM, and lock in MMC3 mode until a reset: the lock leaves #2 free.
TEST(Aa6023Board, DecodingAndLockout)
{
    const struct {
        int submapper;
        std::uint16_t base, foreign;
    } cases[] = {{0, 0x6000, 0x5000}, {1, 0x5000, 0x6000}, {2, 0x7000, 0x6000}, {3, 0x5000, 0x7000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("submapper " + std::to_string(c.submapper));
        InesImage image = with_submapper(patterned_image(268, 2 * M, 0, true), c.submapper);
        image.prg_nvram = 8 * K;
        auto cart = powered(image, 23);
        cart->cpu_write(0xA001, 0x80);
        mmc3_bank(*cart, 6, 0x01);
        cart->cpu_write(c.base + 0x0FF8, 0x07);  // #0 under the mask: A19 offset 1
        cart->cpu_write(c.foreign, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x41, 8 * K, 0x10));
        cart->cpu_write(c.base + 6, 0x00);
        cart->cpu_write(c.base + 7, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x41, 8 * K, 0x10)) << "no registers at 6 and 7";
        cart->cpu_write(c.base + 3, 0x80);
        cart->cpu_write(c.base + 0, 0x00);
        cart->cpu_write(c.base + 2, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x41, 8 * K, 0x10)) << "locked";
        cart->cpu_write(c.base + 3, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x41, 8 * K, 0x10)) << "the lock holds itself";
        cart->cpu_write(0x6010, 0x5A);
        EXPECT_EQ(cart->cpu_read(0x6010), 0x5A);
    }
}

// ---- Oversize MMC3 (4) ----

TEST(Mmc3Board, OversizePrgTakesAllEightBits)
{
    const InesImage image = patterned_image(4, 1 * M, 0);
    auto cart = powered(image, 29);
    cart->cpu_write(0x8000, 0x06);
    cart->cpu_write(0x8001, 0x45);
    cart->cpu_write(0x8000, 0x07);
    cart->cpu_write(0x8001, 0xC5);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x45, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 0x45, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 0x7E, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x7F, 8 * K, 0x10));
}

// ---- J.Y. Company ASIC, mapper 90 ----

TEST(JyCompanyBoard, PrgModes)
{
    const struct {
        const char* name;
        std::size_t prg;
        std::uint8_t mode, outer;
        std::uint8_t banks[4];
        std::uint32_t at[4];  // 8 KiB banks at 0x8000, 0xA000, 0xC000, 0xE000
    } cases[] = {
        {"8 KiB, last fixed", 512 * K, 0x02, 0x00, {0x05, 0x0A, 0x13, 0x21}, {0x05, 0x0A, 0x13, 0x3F}},
        {"8 KiB, last switchable", 512 * K, 0x06, 0x00, {0x05, 0x0A, 0x13, 0x21}, {0x05, 0x0A, 0x13, 0x21}},
        {"8 KiB, bits reversed", 512 * K, 0x03, 0x00, {0x02, 0x10, 0x00, 0x00}, {0x20, 0x04, 0x00, 0x3F}},
        {"16 KiB", 512 * K, 0x01, 0x00, {0x00, 0x07, 0x00, 0x00}, {0x0E, 0x0F, 0x3E, 0x3F}},
        {"32 KiB switchable", 512 * K, 0x04, 0x00, {0x00, 0x00, 0x00, 0x05}, {0x14, 0x15, 0x16, 0x17}},
        {"outer bank A20", 2 * M, 0x02, 0x04, {0x45, 0x01, 0x02, 0x03}, {0x85, 0x81, 0x82, 0xBF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = patterned_image(90, c.prg, 256 * K);
        auto cart = powered(image, 31);
        cart->cpu_write(0xD000, c.mode);
        cart->cpu_write(0xD003, c.outer);
        for (std::uint16_t i = 0; i < 4; ++i)
            cart->cpu_write(0x8000 + i, c.banks[i]);
        for (std::uint16_t i = 0; i < 4; ++i)
            EXPECT_EQ(cart->cpu_read(0x8010 + i * 0x2000), prg_at(image, c.at[i], 8 * K, 0x10)) << i;
    }
}

TEST(JyCompanyBoard, ChrModesAndOuterBank)
{
    const struct {
        const char* name;
        std::uint8_t mode, outer;
        std::uint16_t low, high;  // register and value pairs
        std::uint8_t low_value, high_value;
        std::uint16_t ppu;
        std::uint32_t offset;
    } cases[] = {
        {"8 KiB", 0x00, 0x00, 0x9000, 0xA000, 0x03, 0x00, 0x1010, 3 * 8 * K + 0x1010},
        {"2 KiB", 0x10, 0x00, 0x9006, 0xA006, 0x21, 0x00, 0x1810, 0x21 * 2 * K + 0x10},
        {"1 KiB, 256 KiB mask", 0x18, 0x00, 0x9005, 0xA005, 0x34, 0x01, 0x1410, 0x34 * K + 0x10},
        {"1 KiB, 512 KiB mask", 0x18, 0x20, 0x9005, 0xA005, 0x34, 0x01, 0x1410, 0x134 * K + 0x10},
        {"outer CHR A18", 0x18, 0x01, 0x9005, 0xA005, 0x34, 0x00, 0x1410, 256 * K + 0x34 * K + 0x10},
        {"outer CHR A19", 0x18, 0x08, 0x9005, 0xA005, 0x34, 0x00, 0x1410, 512 * K + 0x34 * K + 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InesImage image = patterned_image(90, 512 * K, 1 * M);
        auto cart = powered(image, 37);
        cart->cpu_write(0xD000, c.mode);
        cart->cpu_write(0xD003, c.outer);
        cart->cpu_write(c.low, c.low_value);
        cart->cpu_write(c.high, c.high_value);
        EXPECT_EQ(cart->ppu_read(c.ppu), image.chr[c.offset]);
    }
}

// In 4 KiB mode with the MMC4-like switch on, reading a tile's last row at
// 0x0FD8 or 0x0FE8 (either pattern table) picks the register pair.
TEST(JyCompanyBoard, Mmc4LikeLatch)
{
    const InesImage image = patterned_image(90, 256 * K, 256 * K);
    auto cart = powered(image, 41);
    cart->cpu_write(0xD000, 0x08);
    cart->cpu_write(0xD003, 0x80);
    const std::pair<std::uint16_t, std::uint8_t> banks[] = {{0x9000, 1}, {0x9002, 2}, {0x9004, 3}, {0x9006, 4}};
    for (const auto& [reg, bank] : banks) {
        cart->cpu_write(reg, bank);
        cart->cpu_write(reg + 0x1000, 0);
    }
    cart->ppu_read(0x1FD8);
    EXPECT_EQ(cart->ppu_read(0x0010), image.chr[1 * 4 * K + 0x10]);
    EXPECT_EQ(cart->ppu_read(0x1010), image.chr[3 * 4 * K + 0x10]);
    cart->ppu_read(0x0FEF);
    EXPECT_EQ(cart->ppu_read(0x0010), image.chr[2 * 4 * K + 0x10]);
    EXPECT_EQ(cart->ppu_read(0x1010), image.chr[4 * 4 * K + 0x10]);
}

// Bank registers ignore writes with A11 set; the jumper answers at its three
// exact addresses; the multiplier and accumulator read back.
TEST(JyCompanyBoard, DecodingJumperAndArithmetic)
{
    const InesImage image = patterned_image(90, 512 * K, 256 * K);
    auto cart = powered(image, 43);
    cart->cpu_write(0xD000, 0x06);
    cart->cpu_write(0xD003, 0x00);
    cart->cpu_write(0x8000, 0x05);
    for (const std::uint16_t address : {0x8800, 0x8FFC, 0xD800})
        cart->cpu_write(address, 0x09);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x05, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0x9010), prg_at(image, 0x05, 8 * K, 0x1010)) << "mode register unchanged";
    cart->cpu_write(0x8004, 0x07);  // 0x8000 under the mask
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x07, 8 * K, 0x10));

    const std::uint8_t jumper = cart->cpu_read(0x5000) & 0xC0;
    EXPECT_EQ(cart->cpu_read(0x5400) & 0xC0, jumper);
    EXPECT_EQ(cart->cpu_read(0x5C00), (0x5C & 0x3F) | jumper);
    EXPECT_EQ(cart->cpu_read(0x5001), 0x50) << "the jumper is fully decoded";

    cart->cpu_write(0x5800, 12);
    cart->cpu_write(0x5801, 34);
    EXPECT_EQ(cart->cpu_read(0x5800), (12 * 34) & 0xFF);
    EXPECT_EQ(cart->cpu_read(0x5801), (12 * 34) >> 8);
    cart->cpu_write(0x5803, 0x77);
    cart->cpu_write(0x5802, 5);
    cart->cpu_write(0x5806, 6);  // 0x5802 under the mask
    EXPECT_EQ(cart->cpu_read(0x5802), 11);
    EXPECT_EQ(cart->cpu_read(0x5803), 0x77);
}

// ---- Super HiK 300-in-1 (212) ----

// The latch keeps the address of the write, whatever the data: A0-A2 the bank,
// A14 the 32 KiB style.
TEST(BmcHik300Board, AddressLatch)
{
    const struct {
        std::size_t prg, chr;
        std::uint16_t address;
        std::uint32_t at8000, atC000, chr_bank;  // 16 KiB PRG banks, 8 KiB CHR banks
    } cases[] = {
        {32 * K, 16 * K, 0x8001, 1, 1, 1},
        {64 * K, 32 * K, 0xC003, 2, 3, 3},
        {128 * K, 64 * K, 0x8006, 6, 6, 6},
        {128 * K, 64 * K, 0xFFFD, 4, 5, 5},
        {128 * K, 64 * K, 0xBFF7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prg / K) + " KiB at " + std::to_string(c.address));
        const InesImage image = patterned_image(212, c.prg, c.chr);
        auto cart = powered(image, 47);
        cart->cpu_write(c.address, 0x00);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.atC000, 16 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x0010), image.chr[(c.chr_bank * 8 * K + 0x10) % c.chr]);
        for (const std::uint16_t address : {0x4020, 0x5FFF, 0x6000, 0x7FFF})
            cart->cpu_write(address, 0xFF);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.at8000, 16 * K, 0x10));
    }
}

TEST(BmcHik300Board, ReadsAt6000SetBit7)
{
    auto cart = powered(patterned_image(212, 128 * K, 64 * K), 53);
    const struct {
        std::uint16_t address;
        std::uint8_t value;
    } cases[] = {{0x6000, 0xE0}, {0x6FEF, 0xEF}, {0x7F00, 0xFF}, {0x6010, 0x60}, {0x5000, 0x50}};
    for (const auto& c : cases)
        EXPECT_EQ(cart->cpu_read(c.address), c.value) << c.address;
}

// ---- Waixing FS303 (195) and FS309 (199) ----

// A PPU write to a CHR-ROM bank numbered 0x80 or above tells the GAL which
// banks the 8 KiB CHR-RAM (CHR A10-A12) answers for; at power-on 0x28-0x2B.
TEST(WaixingBoards, Fs303ChrRamWindows)
{
    const InesImage image = patterned_image(195, 512 * K, 256 * K);
    auto cart = powered(image, 59);
    cart->cpu_write(0x8000, 0x02);
    cart->cpu_write(0x8001, 0x2A);
    cart->ppu_write(0x1010, 0x5A);
    EXPECT_EQ(cart->ppu_read(0x1010), 0x5A) << "power-on window 0x28-0x2B";
    cart->cpu_write(0x8001, 0x2C);
    EXPECT_EQ(cart->ppu_read(0x1010), image.chr[0x2C * K + 0x10]);

    const struct {
        std::uint8_t config;
        std::uint8_t ram_bank, rom_bank;  // one bank inside the window, one outside
    } cases[] = {
        {0xC0, 0x47, 0x28}, {0xC2, 0x7C, 0x46}, {0xC8, 0x0B, 0x7E}, {0x82, 0x03, 0x04},
        {0x88, 0x4F, 0x50}, {0x8A, 0x64, 0x0A}, {0xCA, 0x00, 0x28}, {0x90, 0x00, 0x28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        cart->cpu_write(0x8000, 0x03);
        cart->cpu_write(0x8001, c.config);
        cart->ppu_write(0x1400, 0x00);  // the configuring write
        cart->cpu_write(0x8000, 0x02);
        cart->cpu_write(0x8001, c.rom_bank);
        EXPECT_EQ(cart->ppu_read(0x1010), image.chr[c.rom_bank * K + 0x10]);
        cart->cpu_write(0x8001, c.ram_bank);
        cart->ppu_write(0x1010, 0xA5);
        const bool none = c.config == 0xCA || c.config == 0x90;
        EXPECT_EQ(cart->ppu_read(0x1010), none ? image.chr[c.ram_bank * K + 0x10] : 0xA5);
    }
    // A write to a bank below 0x80 configures nothing (0x00 would open 0x28-0x2B).
    cart->cpu_write(0x8000, 0x03);
    cart->cpu_write(0x8001, 0x00);
    cart->ppu_write(0x1400, 0x00);
    cart->cpu_write(0x8000, 0x02);
    cart->cpu_write(0x8001, 0x28);
    EXPECT_EQ(cart->ppu_read(0x1010), image.chr[0x28 * K + 0x10]) << "still no RAM window";
}

// The GAL's setting is the MMC3 bank number of a PPU write to a ROM bank; the
// configuring write goes through R2, at PPU 0x1000 in CHR mode 0.
void fs303_setting(Cartridge& cart, std::uint8_t setting)
{
    mmc3_bank(cart, 2, setting);
    cart.ppu_write(0x1000, 0x00);
}

// Reads or writes 1 KiB bank `bank` through R2; the bank's first byte is its tag.
std::uint8_t fs303_read(Cartridge& cart, std::uint8_t bank, std::uint16_t within = 0)
{
    mmc3_bank(cart, 2, bank);
    return cart.ppu_read(0x1000 + within);
}

void fs303_write(Cartridge& cart, std::uint8_t bank, std::uint8_t value, std::uint16_t within = 0)
{
    mmc3_bank(cart, 2, bank);
    cart.ppu_write(0x1000 + within, value);
}

std::uint8_t chr_at(const InesImage& image, std::uint32_t bank, std::uint32_t within = 0)
{
    return image.chr[(bank * K + within) % image.chr.size()];
}

// A game-like CHR-ROM: every 1 KiB bank opens with its own number, and the
// rest repeats one tile set, so only the tag tells a wrong bank.
InesImage fs303_image(std::size_t prg = 512 * K, bool battery = true)
{
    InesImage image = patterned_image(195, prg, 256 * K, battery);
    for (std::size_t at = 0; at < image.chr.size(); ++at)
        image.chr[at] = at % K == 0 ? static_cast<std::uint8_t>(at / K) : image.chr[at % (4 * K)];
    return image;
}

// At power-on the RAM answers for banks 0x28-0x2B, through the 1 KiB and the
// 2 KiB registers alike, and holds whatever its cells settled to.
TEST(WaixingFs303, PowerOnWindowIs28To2B)
{
    const InesImage image = fs303_image();
    for (std::uint64_t seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        auto cart = powered(image, seed);
        mmc3_bank(*cart, 0, 0x26);  // 0x26-0x27 at 0x0000: ROM
        mmc3_bank(*cart, 1, 0x28);  // 0x28-0x29 at 0x0800: RAM
        const std::uint8_t banks[] = {0x2A, 0x2B, 0x2C, 0x27};
        for (std::uint8_t r = 0; r < 4; ++r)
            mmc3_bank(*cart, 2 + r, banks[r]);
        const struct {
            std::uint16_t address;
            std::uint8_t bank;
            bool ram;
        } cases[] = {
            {0x0000, 0x26, false}, {0x0400, 0x27, false}, {0x0800, 0x28, true}, {0x0C00, 0x29, true},
            {0x1000, 0x2A, true},  {0x1400, 0x2B, true},  {0x1800, 0x2C, false}, {0x1C00, 0x27, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.address);
            const std::uint8_t value = static_cast<std::uint8_t>(~chr_at(image, c.bank));
            cart->ppu_write(c.address, value);
            EXPECT_EQ(cart->ppu_read(c.address), c.ram ? value : chr_at(image, c.bank));
        }
    }
    // Power-on RAM contents come from the seed.
    auto first = powered(image, 5);
    auto second = powered(image, 6);
    auto again = powered(image, 5);
    std::vector<std::uint8_t> a, b, c;
    for (std::uint16_t at = 0; at < K; ++at) {
        a.push_back(fs303_read(*first, 0x28, at));
        b.push_back(fs303_read(*second, 0x28, at));
        c.push_back(fs303_read(*again, 0x28, at));
    }
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
}

// Every documented setting, and settings that differ only in the bits the GAL
// ignores (5, 2, 0): the banks just around the window read the ROM, those in
// it the RAM block of their CHR A10-A12 (the RAM has no A13, so 0x00-0x03 is
// the same RAM as 0x28-0x2B and 0x64-0x67 the same as 0x4C-0x4F).
TEST(WaixingFs303, EachSettingMovesTheWindow)
{
    const InesImage image = fs303_image();
    const struct {
        std::uint8_t setting;
        int first, banks;  // banks 0: the ROM everywhere
    } cases[] = {
        {0x80, 0x28, 4}, {0x82, 0x00, 4}, {0x88, 0x4C, 4}, {0x8A, 0x64, 4}, {0xC0, 0x46, 2},
        {0xC2, 0x7C, 2}, {0xC8, 0x0A, 2}, {0xCA, 0x00, 0}, {0xA5, 0x28, 4}, {0x87, 0x00, 4},
        {0xAD, 0x4C, 4}, {0xE5, 0x46, 2}, {0xED, 0x0A, 2}, {0xEF, 0x00, 0},
    };
    auto cart = powered(image, 71);
    // A marker in each of the RAM's eight 1 KiB blocks.
    for (const std::uint8_t setting : {std::uint8_t{0x80}, std::uint8_t{0x88}}) {
        fs303_setting(*cart, setting);
        const std::uint8_t first = setting == 0x80 ? 0x28 : 0x4C;
        for (std::uint8_t bank = first; bank < first + 4; ++bank)
            fs303_write(*cart, bank, static_cast<std::uint8_t>(0xB0 + (bank & 7)));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.setting));
        fs303_setting(*cart, c.setting);
        // Each 4 KiB and 2 KiB window and one bank either side of it.
        const int low = c.banks ? c.first - 1 : 0x00;
        const int high = c.banks ? c.first + c.banks : 0x7F;
        for (int bank = std::max(low, 0); bank <= high; ++bank) {
            SCOPED_TRACE(bank);
            const bool ram = c.banks && bank >= c.first && bank < c.first + c.banks;
            const std::uint8_t b = static_cast<std::uint8_t>(bank);
            EXPECT_EQ(fs303_read(*cart, b), ram ? 0xB0 + (bank & 7) : chr_at(image, b));
        }
    }
}

// Bit 4 keeps every bank on the ROM whatever the other bits say; the RAM keeps
// its bytes meanwhile, and writes there go to the ROM, which ignores them.
TEST(WaixingFs303, RomOnlyBitOverridesTheWindow)
{
    const InesImage image = fs303_image();
    auto cart = powered(image, 73);
    fs303_setting(*cart, 0x80);
    fs303_write(*cart, 0x29, 0x5C);
    const struct {
        std::uint8_t setting;
        std::uint8_t bank;  // in the window the other bits pick
    } cases[] = {{0x90, 0x29}, {0x92, 0x01}, {0x98, 0x4D}, {0x9A, 0x65}, {0xD0, 0x47}, {0xD2, 0x7D}, {0xD8, 0x0B}, {0xFF, 0x29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.setting));
        fs303_setting(*cart, c.setting);
        fs303_write(*cart, c.bank, 0xE1);
        EXPECT_EQ(fs303_read(*cart, c.bank), chr_at(image, c.bank));
        EXPECT_EQ(fs303_read(*cart, c.bank, 0x3FF), chr_at(image, c.bank, 0x3FF));
    }
    // What a dump does: every bank read once; reads never reach the GAL.
    fs303_setting(*cart, 0x90);
    for (int bank = 0; bank < 0x100; ++bank)
        EXPECT_EQ(fs303_read(*cart, static_cast<std::uint8_t>(bank)), chr_at(image, bank)) << bank;
    fs303_setting(*cart, 0x80);
    EXPECT_EQ(fs303_read(*cart, 0x82), chr_at(image, 0x82));
    EXPECT_EQ(fs303_read(*cart, 0x29), 0x5C) << "the RAM kept its byte, and reading 0x82 set nothing";
}

// Only a write to a bank numbered 0x80 or more reaches the GAL, and what it
// takes is the bank number the MMC3 puts out for the written address: 2 KiB
// registers give A10 as bit 0, CHR inversion moves them to 0x1000.
TEST(WaixingFs303, GalTakesTheBankNumberOfTheWrite)
{
    const InesImage image = fs303_image();
    auto cart = powered(image, 79);
    fs303_setting(*cart, 0xCA);
    const std::uint8_t lows[] = {0x00, 0x02, 0x08, 0x40, 0x7F};
    for (const std::uint8_t low : lows) {
        fs303_setting(*cart, low);  // 0x80 + low would open a window
        EXPECT_EQ(fs303_read(*cart, 0x28), chr_at(image, 0x28)) << int(low);
        EXPECT_EQ(fs303_read(*cart, 0x00), chr_at(image, 0x00)) << int(low);
    }
    // R0 = 0x88 with inverted CHR: PPU 0x1400 is bank 0x89, setting 0x88's window.
    mmc3_bank(*cart, 0, 0x88, 0x8000);
    cart->cpu_write(0x8000, 0x80);
    cart->ppu_write(0x1400, 0x00);
    cart->cpu_write(0x8000, 0x82);  // R2 at 0x0000 while inverted
    const std::uint8_t banks[] = {0x4B, 0x4C, 0x4F, 0x50};
    for (const std::uint8_t bank : banks) {
        cart->cpu_write(0x8001, bank);
        cart->ppu_write(0x0000, 0x3D);
        const bool ram = bank >= 0x4C && bank <= 0x4F;
        EXPECT_EQ(cart->ppu_read(0x0000), ram ? 0x3D : chr_at(image, bank)) << int(bank);
    }
}

// PRG: MMC3 8 KiB banks over the whole 256 or 512 KiB, the last two fixed.
// The battery RAM at 0x6000 follows $A001 (bit 7 enables, bit 6 protects).
TEST(WaixingFs303, PrgBanksAndBatteryRam)
{
    for (std::size_t prg : {256 * K, 512 * K}) {
        SCOPED_TRACE(prg / K);
        const InesImage image = fs303_image(prg);
        auto cart = powered(image, 83);
        const std::uint32_t last = static_cast<std::uint32_t>(prg / (8 * K)) - 1;
        mmc3_bank(*cart, 6, 0x3E);
        mmc3_bank(*cart, 7, 0x11);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x3E, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 0x11, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, last - 1, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, last, 8 * K, 0x10));
    }
    const InesImage image = fs303_image();
    auto cart = powered(image, 89);
    ASSERT_TRUE(cart->has_battery_ram());
    cart->cpu_write(0xA001, 0x80);
    cart->cpu_write(0x6000, 0x12);
    cart->cpu_write(0x7FFF, 0x34);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x12);
    EXPECT_EQ(cart->cpu_read(0x7FFF), 0x34);
    EXPECT_EQ(cart->ram()[0x1FFF], 0x34);
    cart->cpu_write(0xA001, 0xC0);
    cart->cpu_write(0x6000, 0x56);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x12) << "write-protected";
    cart->cpu_write(0xA001, 0x00);
    EXPECT_EQ(cart->cpu_read(0x6000), 0x60) << "disabled: open bus";
    EXPECT_EQ(cart->cpu_read(0x5000), 0x50) << "no RAM at 0x5000 on FS303";
}

// The God Slayer board: NES 2.0 4 KiB of work RAM at 0x5000 beside the
// battery RAM; the .sav holds the battery RAM alone.
TEST(WaixingFs303, GodSlayerWorkRamAt5000)
{
    InesImage image = fs303_image();
    image.nes2 = true;
    image.prg_ram = 4 * K;
    image.prg_nvram = 8 * K;
    auto cart = powered(image, 97);
    cart->cpu_write(0xA001, 0x80);
    const std::pair<std::uint16_t, std::uint8_t> bytes[] = {{0x5000, 0x11}, {0x5FFF, 0x22}, {0x6000, 0x33}, {0x7FFF, 0x44}};
    for (const auto& [address, value] : bytes)
        cart->cpu_write(address, value);
    for (const auto& [address, value] : bytes)
        EXPECT_EQ(cart->cpu_read(address), value) << address;
    cart->cpu_write(0xA001, 0x00);
    EXPECT_EQ(cart->cpu_read(0x5FFF), 0x22) << "the MMC3's RAM bits do not reach it";
    EXPECT_EQ(cart->cpu_read(0x7FFF), 0x7F);

    const std::string sav = ::testing::TempDir() + "fs303_god_slayer.sav";
    ASSERT_TRUE(cart->save_ram(sav));
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(read_file(sav, &saved));
    std::remove(sav.c_str());
    ASSERT_EQ(saved.size(), 8 * K);
    EXPECT_EQ(saved[0], 0x33);
    EXPECT_EQ(saved[0x1FFF], 0x44);
}

TEST(WaixingBoards, Fs309RamWindowAndUnbankedChrRam)
{
    InesImage image = patterned_image(199, 1 * M, 0, true);
    image.nes2 = true;
    image.prg_nvram = 32 * K;
    auto cart = powered(image, 61);
    cart->cpu_write(0xA001, 0x80);
    const std::pair<std::uint16_t, std::uint8_t> bytes[] = {{0x5000, 0x11}, {0x5FFF, 0x22}, {0x6000, 0x33}, {0x7FFF, 0x44}};
    for (const auto& [address, value] : bytes)
        cart->cpu_write(address, value);
    for (const auto& [address, value] : bytes)
        EXPECT_EQ(cart->cpu_read(address), value) << address;
    EXPECT_EQ(cart->ram()[0x2000], 0x11);
    cart->cpu_write(0xA001, 0x00);
    EXPECT_EQ(cart->cpu_read(0x5000), 0x50) << "disabled: open bus";
    mmc3_bank(*cart, 6, 0x45);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x45, 8 * K, 0x10));
    cart->ppu_write(0x0410, 0x77);
    mmc3_bank(*cart, 0, 0x10);
    mmc3_bank(*cart, 1, 0x36);
    EXPECT_EQ(cart->ppu_read(0x0410), 0x77) << "the CHR registers do not bank the RAM";
}

TEST(WaixingBoards, Mapper199WithChrRomIsTheFk23c)
{
    const InesImage image = patterned_image(199, 512 * K, 256 * K);
    auto cart = powered(image, 67);
    cart->cpu_write(0x5FF1, 0x10);
    cart->cpu_write(0x5FF0, 0x04);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0x20, 8 * K, 0x10));
}

// ---- Sachen 8259 (138, 139, 141) ----

void sachen_register(Cartridge& cart, std::uint8_t index, std::uint8_t value)
{
    cart.cpu_write(0x4100, index);
    cart.cpu_write(0x4101, value);
}

// The six-bit 2 KiB bank number moves up one (A) or two (C) lines, with PPU
// A11 (A11-A12) passed through beneath it.
TEST(Sachen8259Board, ChrWiringsAndPrg)
{
    const struct {
        int mapper;
        std::size_t prg, chr;
        std::uint16_t ppu;
        std::uint32_t offset;
    } cases[] = {
        {138, 128 * K, 128 * K, 0x1010, (0x05 * 8 + 3) * 2 * K + 0x010},
        {138, 128 * K, 128 * K, 0x1C10, (0x05 * 8 + 4) * 2 * K + 0x410},
        {141, 256 * K, 256 * K, 0x1010, (0x05 * 8 + 3) * 4 * K + 0x010},
        {141, 256 * K, 256 * K, 0x1C10, (0x05 * 8 + 4) * 4 * K + 0xC10},
        {139, 256 * K, 512 * K, 0x1010, (0x05 * 8 + 3) * 8 * K + 0x1010},
        {139, 256 * K, 512 * K, 0x0C10, (0x05 * 8 + 2) * 8 * K + 0x0C10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mapper " + std::to_string(c.mapper) + " at " + std::to_string(c.ppu));
        const InesImage image = patterned_image(c.mapper, c.prg, c.chr);
        auto cart = powered(image, 71);
        sachen_register(*cart, 7, 0);
        sachen_register(*cart, 4, 5);
        sachen_register(*cart, 1, 2);
        sachen_register(*cart, 2, 3);
        sachen_register(*cart, 3, 4);
        sachen_register(*cart, 5, 6);
        EXPECT_EQ(cart->ppu_read(c.ppu), image.chr[c.offset % c.chr]);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 6, 32 * K, 0x10));
        sachen_register(*cart, 7, 1);  // simple mode: R0 everywhere
        sachen_register(*cart, 0, 1);
        const std::uint32_t passed = (c.mapper == 138 ? 2 : c.mapper == 141 ? 4 : 8) * K;
        EXPECT_EQ(cart->ppu_read(c.ppu), image.chr[((5 * 8 + 1) * passed + (c.ppu & (passed - 1))) % c.chr]);
    }
}

TEST(Sachen8259Board, PortDecodingAndChrRam)
{
    const InesImage image = patterned_image(141, 256 * K, 256 * K);
    auto cart = powered(image, 73);
    cart->cpu_write(0x5F00, 5);  // index port under the mask
    cart->cpu_write(0x7101, 3);  // data port under the mask
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 3, 32 * K, 0x10));
    for (const std::uint16_t address : {0x4000, 0x4001, 0x4200, 0x8101, 0xC101})
        cart->cpu_write(address, 1);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 3, 32 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0x4101), 0x41) << "no read-back";

    auto ram_cart = powered(patterned_image(141, 128 * K, 0), 79);
    ram_cart->ppu_write(0x1810, 0x3C);
    sachen_register(*ram_cart, 4, 7);
    sachen_register(*ram_cart, 3, 7);
    EXPECT_EQ(ram_cart->ppu_read(0x1810), 0x3C) << "unbanked CHR-RAM";
}

// ---- TXC-TW (189) ----

TEST(TxcTwBoard, PrgLatchAndItsNybble)
{
    const InesImage image = patterned_image(189, 256 * K, 256 * K);
    bool saw[2] = {false, false};
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto cart = powered(image, seed);
        cart->cpu_write(0x4120, 0x55);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 5, 32 * K, 0x10));
        mmc3_bank(*cart, 6, 0x02);
        mmc3_bank(*cart, 7, 0x03);
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 5, 32 * K, 0x2010)) << "the MMC3's PRG banks reach nothing";
        for (const std::uint16_t address : {0x4020, 0x4160, 0x4320, 0x5120 | 0x0400, 0x7F00})
            cart->cpu_write(address, 0x22);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 5, 32 * K, 0x10));
        cart->cpu_write(0x6100, 0x30);
        const bool upper = cart->cpu_read(0x8010) == prg_at(image, 3, 32 * K, 0x10);
        EXPECT_TRUE(upper || cart->cpu_read(0x8010) == prg_at(image, 0, 32 * K, 0x10));
        saw[upper] = true;
        mmc3_bank(*cart, 2, 0xB7);
        EXPECT_EQ(cart->ppu_read(0x1010), image.chr[0xB7 * K + 0x10]);
    }
    EXPECT_TRUE(saw[0] && saw[1]);
}

}  // namespace
}  // namespace ziriri::devsim
