// More multicart and unlicensed boards: the bank each register setting
// shows at every size the boards come in, the addresses their registers
// answer at, locks and protections, and what power-on leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

std::uint8_t chr_at(const InesImage& image, std::uint32_t bank, std::uint32_t bank_size, std::uint32_t within)
{
    return image.chr[(bank * bank_size + within) % image.chr.size()];
}

void mmc3_set(Cartridge& cart, std::uint8_t reg, std::uint8_t value)
{
    cart.cpu_write(0x8000, reg);
    cart.cpu_write(0x8001, value);
}

// ---- K-1029 (15) ----

TEST(K1029Board, PrgModes)
{
    const InesImage image = patterned_image(15, 1024 * K, 0);
    const struct {
        std::uint16_t latch;
        std::uint8_t value;
        std::uint16_t read;
        std::uint32_t bank8k;  // expected 8 KiB bank
    } cases[] = {
        {0x8000, 0x05, 0x8010, 8},       // NROM-256: 32 KiB bank 2
        {0x8000, 0x05, 0xC010, 10},
        {0x8001, 0x05, 0x8010, 10},      // UNROM: bank 5 below
        {0x8001, 0x05, 0xC010, 14},      // ... and 7 above
        {0x8001, 0x3A, 0xE010, 0x7F},    // A17-A19 kept, A14-A16 high
        {0x8002, 0x85, 0x8010, 11},      // NROM-64: 8 KiB bank 5*2+1 everywhere
        {0x8002, 0x85, 0xE010, 11},
        {0x8002, 0x05, 0xA010, 10},
        {0x8003, 0x05, 0x8010, 10},      // NROM-128
        {0x8003, 0x05, 0xC010, 10},
        {0x8003, 0x85, 0xC010, 10},      // bit 7 ignored outside NROM-64
        {0xFFFF, 0x3F, 0xE010, 0x7F},    // the mode is A0-A1 wherever the write lands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.latch) + " = " + std::to_string(c.value) + ", read " + std::to_string(c.read));
        auto cart = powered(image, 3);
        cart->cpu_write(c.latch, c.value);
        EXPECT_EQ(cart->cpu_read(c.read), prg_at(image, c.bank8k, 8 * K, c.read & 0x1FFF));
    }
}

// The latch clears at power-on: the first 32 KiB, CHR-RAM protected.
TEST(K1029Board, PowerOnAndChrRamProtection)
{
    const InesImage image = patterned_image(15, 512 * K, 0);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto cart = powered(image, seed);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 0, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 3, 8 * K, 0x10));
    }
    const struct {
        std::uint16_t latch;
        bool writable;
    } modes[] = {{0x8000, false}, {0x8001, true}, {0x8002, true}, {0x8003, false}};
    auto cart = powered(image, 4);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.latch);
        cart->cpu_write(0x8001, 0);
        cart->ppu_write(0x0123, 0x5A);
        cart->cpu_write(m.latch, 0);
        cart->ppu_write(0x0123, 0xA5);
        EXPECT_EQ(cart->ppu_read(0x0123), m.writable ? 0xA5 : 0x5A);
    }
}

// ---- Realtec 8213 (52) ----

void realtec_ram_open(Cartridge& cart)
{
    cart.cpu_write(0xA001, 0x80);
}

TEST(Realtec8213Board, OuterBankMasksTheMmc3)
{
    const InesImage image = patterned_image(52, 1024 * K, 1024 * K);
    const struct {
        std::uint8_t outer;
        std::uint8_t r6, r0;  // MMC3 PRG bank at 0x8000, CHR 2 KiB bank at 0x0000
        std::uint32_t prg8k, chr1k;
    } cases[] = {
        {0x00, 0x1F, 0xFE, 0x1F, 0xFE},
        {0x00, 0x3F, 0xFE, 0x1F, 0xFE},            // 256 KiB inner blocks
        {0x08, 0x1F, 0x00, 0x0F, 0x00},             // PRG 128 KiB block, A17 from bit 0 (clear)
        {0x09, 0x13, 0x00, 0x13, 0x00},             // ... set
        {0x0B, 0x02, 0x00, 0x32, 0x00},             // with A18
        {0x06, 0x1F, 0x42, 0x7F, 0x242},            // A19 on both, CHR not masked to 128 KiB
        {0x40, 0x00, 0xFE, 0x00, 0x7E},             // CHR 128 KiB block, A17 from bit 4 (clear)
        {0x50, 0x00, 0x02, 0x00, 0x82},             // ... set
        {0x70, 0x00, 0x02, 0x00, 0x182},            // with CHR A18
        {0x24, 0x00, 0xFE, 0x40, 0x3FE},            // CHR A18 and A19, 256 KiB block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer));
        auto cart = powered(image, 5);
        realtec_ram_open(*cart);
        cart->cpu_write(0x6000, c.outer);
        mmc3_set(*cart, 6, c.r6);
        mmc3_set(*cart, 0, static_cast<std::uint8_t>(c.r0));
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.prg8k, 8 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x0010), chr_at(image, c.chr1k, 1 * K, 0x10));
    }
}

// The register starts at 0 whatever the seed; it takes writes only while the
// MMC3's RAM is enabled and writable, and stops for good at the lock.
TEST(Realtec8213Board, PowerOnEnableAndLock)
{
    const InesImage image = patterned_image(52, 1024 * K, 1024 * K, true);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto cart = powered(image, seed);
        cart->cpu_write(0x8000, 0x06);  // PRG mode 0: the last bank at 0xE000
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x1F, 8 * K, 0x10)) << seed;
    }
    auto cart = powered(image, 6);
    cart->cpu_write(0x8000, 0x06);
    cart->cpu_write(0xA001, 0x00);
    cart->cpu_write(0x6000, 0x04);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x1F, 8 * K, 0x10)) << "RAM disabled";
    cart->cpu_write(0xA001, 0xC0);
    cart->cpu_write(0x7FFF, 0x04);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x1F, 8 * K, 0x10)) << "RAM write-protected";
    cart->cpu_write(0xA001, 0x80);
    cart->cpu_write(0x7123, 0x84);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x5F, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0x7123), 0x84) << "the RAM beneath takes the write too";
    cart->cpu_write(0x6000, 0x00);
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x5F, 8 * K, 0x10)) << "locked";
}

// Submapper 14 (AB892): bits 1-2 are CHR A18-A19 too, bit 5 the CHR-RAM.
// Submapper 13: the CHR-RAM answers while PRG A17 and A18 are both high.
TEST(Realtec8213Board, ChrRamBoards)
{
    const InesImage ab892 = with_submapper(patterned_image(52, 1024 * K, 1024 * K), 14);
    auto cart = powered(ab892, 22);
    realtec_ram_open(*cart);
    mmc3_set(*cart, 0, 0x10);
    const struct {
        std::uint8_t outer;
        std::uint32_t chr1k;
    } cases[] = {{0x00, 0x10}, {0x02, 0x110}, {0x04, 0x210}, {0x26, 0x310}, {0x20, 0x10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer));
        cart->cpu_write(0x6000, c.outer);
        cart->ppu_write(0x0010, 0x5A);
        const bool ram = c.outer & 0x20;
        if (ram)
            EXPECT_EQ(cart->ppu_read(0x0010), 0x5A);
        else
            EXPECT_EQ(cart->ppu_read(0x0010), chr_at(ab892, c.chr1k, 1 * K, 0x10));
    }

    const InesImage sub13 = with_submapper(patterned_image(52, 512 * K, 512 * K), 13);
    auto board = powered(sub13, 23);
    realtec_ram_open(*board);
    mmc3_set(*board, 0, 0x10);
    mmc3_set(*board, 6, 0x10);  // PRG A17 high at 0x8000
    mmc3_set(*board, 7, 0x00);  // low at 0xA000
    board->cpu_write(0x6000, 0x22);  // PRG A18, CHR A18
    board->cpu_read(0xA000);
    board->ppu_write(0x0010, 0xA5);
    EXPECT_EQ(board->ppu_read(0x0010), chr_at(sub13, 0x110, 1 * K, 0x10)) << "PRG A17 low: the ROM";
    board->cpu_read(0x8000);
    board->ppu_write(0x0010, 0xA5);
    EXPECT_EQ(board->ppu_read(0x0010), 0xA5) << "PRG A17 and A18 high: the RAM";
    board->cpu_write(0x6000, 0x2A);  // PRG A17 from bit 0, clear
    EXPECT_EQ(board->ppu_read(0x0010), chr_at(sub13, 0x110, 1 * K, 0x10));
}

// ---- GK-A (57), GK-B (58) ----

TEST(GkBoards, GkaRegisters)
{
    const InesImage image = patterned_image(57, 128 * K, 128 * K);
    const struct {
        std::uint8_t r0, r1;
        std::uint32_t prg_8000, prg_c000;  // 16 KiB banks
        std::uint32_t chr;                  // 8 KiB bank
    } cases[] = {
        {0x00, 0x00, 0, 0, 0},
        {0x03, 0x60, 3, 3, 3},            // 16 KiB bank 3 both halves; CNROM low bits from 0x8000
        {0x43, 0x74, 2, 3, 0x0F},         // 32 KiB mode, CHR A15 and A16
        {0x81, 0xE2, 7, 7, 2},            // NROM CHR: low bits from 0x8800
        {0xC1, 0xF6, 6, 7, 0x0E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r0) + "/" + std::to_string(c.r1));
        auto cart = powered(image, 7);
        cart->cpu_write(0x8000, c.r0);
        cart->cpu_write(0x8800, c.r1);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.prg_8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.prg_c000, 16 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x1010), chr_at(image, c.chr, 8 * K, 0x1010));
    }
    // A11 picks the register anywhere in 0x8000-0xFFFF.
    auto cart = powered(image, 8);
    cart->cpu_write(0xF7FF, 0x82);
    cart->cpu_write(0x9FFF, 0x50);
    EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, 2, 16 * K, 0x10));
    EXPECT_EQ(cart->ppu_read(0x0010), chr_at(image, 0, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0x6010), 0x60) << "no RAM: open bus";
}

TEST(GkBoards, GkbAddressLatch)
{
    const InesImage image = patterned_image(58, 128 * K, 64 * K);
    const struct {
        std::uint16_t address;
        std::uint32_t prg_8000, prg_c000, chr;
    } cases[] = {
        {0x8000, 0, 1, 0},
        {0x8045, 5, 5, 0},
        {0x8005, 4, 5, 0},           // NROM-256: A0 replaced by CPU A14
        {0x807F, 7, 7, 7},
        {0xFF9A, 2, 3, 3},           // A8 and up, and A7, play no part in the banks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto cart = powered(image, 9);
        cart->cpu_write(c.address, 0x00);  // the data bus is not read
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.prg_8000, 16 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.prg_c000, 16 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x0010), chr_at(image, c.chr, 8 * K, 0x10));
    }
}

// ---- Cony/Yoko (83) ----

TEST(ConyBoard, PrgModes)
{
    const InesImage image = patterned_image(83, 256 * K, 256 * K);
    const struct {
        std::uint8_t mode, base;
        std::uint16_t read;
        std::uint32_t bank8k;
    } cases[] = {
        {0x00, 0x03, 0x8010, 6},     // UxROM: the base below
        {0x00, 0x03, 0xC010, 0x1E},  // the base with A14-A17 high above
        {0x00, 0x13, 0xE010, 0x3F},  // 256 KiB block kept (wraps on this chip)
        {0x08, 0x05, 0x8010, 10},    // NROM-128
        {0x08, 0x05, 0xC010, 10},
        {0x10, 0x00, 0x8010, 1},     // 8 KiB registers 0x8300-0x8302
        {0x10, 0x00, 0xA010, 2},
        {0x18, 0x00, 0xC010, 0x13},
        {0x18, 0x00, 0xE010, 0x1F},  // the block's last bank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.base) + " read " + std::to_string(c.read));
        auto cart = powered(image, 10);
        cart->cpu_write(0x8300, 0x01);
        cart->cpu_write(0x8301, 0x02);
        cart->cpu_write(0x8302, 0x13);
        cart->cpu_write(0x8100, c.mode);
        cart->cpu_write(0x8000, c.base);
        EXPECT_EQ(cart->cpu_read(c.read), prg_at(image, c.bank8k, 8 * K, c.read & 0x1FFF));
    }
}

TEST(ConyBoard, ChrBanksAndDecoding)
{
    const InesImage image = patterned_image(83, 128 * K, 256 * K);
    auto cart = powered(image, 11);
    for (std::uint16_t i = 0; i < 8; ++i)
        cart->cpu_write(static_cast<std::uint16_t>(0x8310 + i), static_cast<std::uint8_t>(0xF0 + i));
    for (std::uint16_t i = 0; i < 8; ++i)
        EXPECT_EQ(cart->ppu_read(static_cast<std::uint16_t>(i * 0x400 + 0x10)), chr_at(image, 0xF0 + i, 1 * K, 0x10));
    // A5-A7 and A10-A14 play no part; 0x8318 and the IRQ registers reach no bank.
    cart->cpu_write(0xFFF2, 0x33);  // CHR register 2 (A8-A9 and A4 set, A3 clear)
    cart->cpu_write(0x8318, 0x00);
    cart->cpu_write(0x8200, 0x00);
    cart->cpu_write(0x8201, 0x00);
    EXPECT_EQ(cart->ppu_read(0x0810), chr_at(image, 0x33, 1 * K, 0x10));
    EXPECT_EQ(cart->ppu_read(0x1C10), chr_at(image, 0xF7, 1 * K, 0x10));
    cart->cpu_write(0x81FF, 0x08);  // mode: NROM-128
    cart->cpu_write(0xFC00, 0x02);  // base
    EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 2, 16 * K, 0x10));
}

// 512 KiB boards (submapper 1): registers 0, 1, 6, 7 pick 2 KiB banks.
TEST(ConyBoard, WideChrBoard)
{
    const InesImage image = with_submapper(patterned_image(83, 256 * K, 512 * K), 1);
    auto cart = powered(image, 12);
    const std::uint8_t values[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xF1, 0xF2};
    for (std::uint16_t i = 0; i < 8; ++i)
        cart->cpu_write(static_cast<std::uint16_t>(0x8310 + i), values[i]);
    const struct {
        std::uint16_t ppu;
        std::uint32_t bank2k;
    } cases[] = {{0x0010, 0x10}, {0x0410, 0x10}, {0x0810, 0x20}, {0x1010, 0xF1}, {0x1C10, 0xF2}};
    for (const auto& c : cases)
        EXPECT_EQ(cart->ppu_read(c.ppu), chr_at(image, c.bank2k, 2 * K, c.ppu & 0x7FF)) << c.ppu;
}

TEST(ConyBoard, ScratchRamAndSolderPad)
{
    const InesImage image = patterned_image(83, 128 * K, 128 * K);
    auto cart = powered(image, 13);
    for (std::uint16_t i = 0; i < 4; ++i)
        cart->cpu_write(static_cast<std::uint16_t>(0x5100 + i), static_cast<std::uint8_t>(0xA0 + i));
    EXPECT_EQ(cart->cpu_read(0x5103), 0xA3);
    EXPECT_EQ(cart->cpu_read(0x5DF1), 0xA1) << "A4-A7 and A10-A11 not decoded";
    EXPECT_EQ(cart->cpu_read(0x5104), 0x51) << "A2 set: not the scratch RAM";
    EXPECT_EQ(cart->cpu_read(0x5000) & 0xFC, 0x50);
    EXPECT_EQ(cart->cpu_read(0x5E00) & 0x03, cart->cpu_read(0x5000) & 0x03);
    bool pads[4] = {};
    for (std::uint64_t seed = 0; seed < 32; ++seed)
        pads[powered(image, seed)->cpu_read(0x5000) & 3] = true;
    EXPECT_TRUE(pads[0] && pads[1] && pads[2] && pads[3]) << "the pad comes from the power-on state";
}

// The 4-in-1 boards: submapper 2 takes PRG and CHR A18-A19 and the 32 KiB
// PRG-NVRAM page from the base register, submapper 3 PRG A14-A19 and CHR
// A18-A19 with a 128 KiB inner PRG bank.
TEST(ConyBoard, MulticartBoards)
{
    InesImage party = with_submapper(patterned_image(83, 1024 * K, 1024 * K, true), 2);
    party.prg_nvram = 32 * K;
    const InesImage small = with_submapper(patterned_image(83, 1024 * K, 1024 * K), 3);
    const struct {
        const InesImage* image;
        std::uint8_t mode, base;
        std::uint32_t prg_8000, prg_e000;  // 8 KiB banks
        std::uint32_t chr1k;               // CHR register 0 holds 0x12
    } cases[] = {
        {&party, 0x08, 0x35, 0x6A, 0x6B, 0x312},  // NROM-128, base 0x35
        {&party, 0x00, 0x35, 0x6A, 0x7F, 0x312},  // UxROM: A14-A17 high at 0xC000
        {&party, 0x10, 0xF5, 0x73, 0x7F, 0x312},  // 8 KiB: A18-A19 from the base, RAM bits ignored
        {&small, 0x00, 0xC9, 0x12, 0x1F, 0x312},  // UxROM: only A14-A16 raised
        {&small, 0x10, 0x09, 0x13, 0x1F, 0x012},  // register 0x13: A17 does not reach the chip
        {&small, 0x10, 0x31, 0x63, 0x6F, 0x012},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.image->submapper) + ": " + std::to_string(c.mode) + "/" + std::to_string(c.base));
        auto cart = powered(*c.image, 24);
        cart->cpu_write(0x8300, 0x13);
        cart->cpu_write(0x8310, 0x12);
        cart->cpu_write(0x8100, c.mode);
        cart->cpu_write(0x8000, c.base);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(*c.image, c.prg_8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(*c.image, c.prg_e000, 8 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x0010), chr_at(*c.image, c.chr1k, 1 * K, 0x10));
    }
    auto cart = powered(party, 25);
    for (std::uint8_t page = 0; page < 4; ++page) {
        cart->cpu_write(0x8000, static_cast<std::uint8_t>(page << 6));
        cart->cpu_write(0x6123, static_cast<std::uint8_t>(0xA0 + page));
    }
    for (std::uint8_t page = 0; page < 4; ++page) {
        cart->cpu_write(0x8000, static_cast<std::uint8_t>(page << 6));
        EXPECT_EQ(cart->cpu_read(0x6123), 0xA0 + page) << int{page};
    }
}

// ---- JY830623C (91) ----

TEST(Jy830623cBoard, InnerAndOuterBanks)
{
    const InesImage image = patterned_image(91, 512 * K, 1024 * K);
    const struct {
        std::uint16_t outer;
        std::uint8_t prg0, chr0;
        std::uint32_t bank_8000, bank_e000, chr2k;
    } cases[] = {
        {0x8000, 0x03, 0x05, 0x03, 0x0F, 0x005},
        {0x8001, 0x03, 0x05, 0x03, 0x0F, 0x105},
        {0x8002, 0x1F, 0xFF, 0x1F, 0x1F, 0x0FF},  // inner PRG four bits
        {0x8006, 0x00, 0x00, 0x30, 0x3F, 0x000},
        {0x9FFD, 0x01, 0x80, 0x21, 0x2F, 0x180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outer);
        auto cart = powered(image, 14);
        cart->cpu_write(c.outer, 0x00);
        cart->cpu_write(0x7000, c.prg0);
        cart->cpu_write(0x6000, c.chr0);
        EXPECT_EQ(cart->cpu_read(0x8010), prg_at(image, c.bank_8000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.bank_e000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.bank_e000 - 1, 8 * K, 0x10));
        EXPECT_EQ(cart->ppu_read(0x0010), chr_at(image, c.chr2k, 2 * K, 0x10));
    }
}

TEST(Jy830623cBoard, RegisterDecoding)
{
    const InesImage image = patterned_image(91, 512 * K, 1024 * K);
    auto cart = powered(image, 15);
    cart->cpu_write(0x8000, 0);
    cart->cpu_write(0x6FF5, 0x07);  // mask 0xF003: CHR register 1
    cart->cpu_write(0x7F01, 0x09);  // PRG register 1
    cart->cpu_write(0x7002, 0x01);  // IRQ: no bank
    cart->cpu_write(0xA003, 0x00);  // past the outer register's range
    EXPECT_EQ(cart->ppu_read(0x0810), chr_at(image, 0x07, 2 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 0x09, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x0F, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0x6010), 0x60) << "no RAM: open bus";
    // Submapper 1: no outer register, the last 16 KiB of the chip fixed, mask 0xF007.
    const InesImage ej = with_submapper(patterned_image(91, 256 * K, 256 * K), 1);
    auto board = powered(ej, 16);
    board->cpu_write(0x7000, 0x1D);
    board->cpu_write(0x6004, 0x11);  // mirroring, not CHR register 0
    board->cpu_write(0x6000, 0x22);
    board->cpu_write(0x8006, 0x00);
    EXPECT_EQ(board->cpu_read(0x8010), prg_at(ej, 0x1D, 8 * K, 0x10));
    EXPECT_EQ(board->cpu_read(0xC010), prg_at(ej, 0x1E, 8 * K, 0x10));
    EXPECT_EQ(board->ppu_read(0x0010), chr_at(ej, 0x22, 2 * K, 0x10));
}

// ---- Kasheng A9711/A9713 (121) ----

// Clears the protection's overrides (an index outside the table).
void kasheng_plain(Cartridge& cart)
{
    cart.cpu_write(0x8003, 0x00);
}

TEST(KashengBoard, ProtectionIndexTable)
{
    const InesImage image = patterned_image(121, 256 * K, 256 * K);
    // 0x06 reversed in its low six bits is 0x18, 0x04 is 0x08. The index
    // write is also the MMC3's bank select, so the later 0x8001 write lands
    // in the MMC3 register the index's bits 0-2 name (R7 for 0x3F/0x2F).
    const struct {
        std::uint8_t first;  // the 0x8001 value before the index
        std::uint8_t index;
        std::uint32_t a000, c000, e000;
    } cases[] = {
        {0x06, 0x26, 0x05, 0x1E, 0x08},  // 0xE000 follows the later write
        {0x06, 0x28, 0x05, 0x08, 0x1F},
        {0x06, 0x2A, 0x08, 0x1E, 0x1F},
        {0x06, 0x20, 0x05, 0x1E, 0x18},  // once: the later write does not follow
        {0x06, 0x3F, 0x04, 0x1E, 0x18},
        {0x06, 0x2C, 0x05, 0x1E, 0x18},
        {0x00, 0x2C, 0x05, 0x1E, 0x1F},  // ... and only for a non-zero value
        {0x06, 0x2F, 0x04, 0x1E, 0x1F},  // keeps (nothing was set)
        {0x06, 0x00, 0x05, 0x1E, 0x1F},
        {0x06, 0xA6, 0x05, 0x1E, 0x08},  // bits 6-7 are not part of the index
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", index " + std::to_string(c.index));
        auto cart = powered(image, 17);
        kasheng_plain(*cart);
        mmc3_set(*cart, 6, 0x02);
        mmc3_set(*cart, 7, 0x05);
        mmc3_set(*cart, 0, c.first);
        cart->cpu_write(0x8003, c.index);
        cart->cpu_write(0x8001, 0x04);
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, c.a000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, c.c000, 8 * K, 0x10));
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, c.e000, 8 * K, 0x10));
    }
}

// What the protection holds at power-on is undefined: some seeds leave a
// window taken over, and an index outside the table gives the MMC3 back.
TEST(KashengBoard, PowerOnOverridesEndAtAPlainIndex)
{
    const InesImage image = patterned_image(121, 256 * K, 256 * K);
    bool saw_override = false;
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        auto cart = powered(image, seed);
        cart->cpu_write(0x8000, 0x06);
        saw_override |= cart->cpu_read(0xE010) != prg_at(image, 0x1F, 8 * K, 0x10);
        kasheng_plain(*cart);
        mmc3_set(*cart, 7, 0x09);
        EXPECT_EQ(cart->cpu_read(0xA010), prg_at(image, 0x09, 8 * K, 0x10)) << seed;
        EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 0x1E, 8 * K, 0x10)) << seed;
        EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x1F, 8 * K, 0x10)) << seed;
    }
    EXPECT_TRUE(saw_override);
    // Overrides stay through other valid indices until a plain one.
    auto cart = powered(image, 18);
    kasheng_plain(*cart);
    mmc3_set(*cart, 0, 0x06);
    cart->cpu_write(0x8003, 0x28);
    cart->cpu_write(0x8003, 0x20);
    cart->cpu_write(0x8003, 0x2F);
    EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 0x18, 8 * K, 0x10));
    EXPECT_EQ(cart->cpu_read(0xE010), prg_at(image, 0x18, 8 * K, 0x10));
    cart->cpu_write(0x8003, 0x21);
    EXPECT_EQ(cart->cpu_read(0xC010), prg_at(image, 0x1E, 8 * K, 0x10));
}

TEST(KashengBoard, ProtectionArray)
{
    auto cart = powered(patterned_image(121, 256 * K, 256 * K), 19);
    const std::uint8_t expected[4] = {0x83, 0x83, 0x42, 0x00};
    for (std::uint8_t i = 0; i < 4; ++i) {
        cart->cpu_write(static_cast<std::uint16_t>(0x5000 + 0x123 * i), static_cast<std::uint8_t>(0xF0 | i));
        EXPECT_EQ(cart->cpu_read(0x5FFF), expected[i]) << int{i};
    }
    EXPECT_EQ(cart->cpu_read(0x4FFF), 0x4F) << "below 0x5000: open bus";
}

// A9711: PPU A12 itself is CHR A18. A9713 (512 KiB PRG): 0x5180 bit 7 picks
// the 256 KiB half of both chips.
TEST(KashengBoard, ChrA18AndOuterBank)
{
    const InesImage a9711 = patterned_image(121, 256 * K, 512 * K);
    auto cart = powered(a9711, 20);
    cart->cpu_write(0x8000, 0x80);  // CHR inversion: R0/R1 now at 0x1000
    cart->cpu_write(0x8001, 0x10);
    cart->cpu_write(0x5180, 0x80);  // not on this board
    EXPECT_EQ(cart->ppu_read(0x1010), chr_at(a9711, 0x110, 1 * K, 0x10));
    cart->cpu_write(0x8000, 0x82);
    cart->cpu_write(0x8001, 0x20);
    EXPECT_EQ(cart->ppu_read(0x0010), chr_at(a9711, 0x20, 1 * K, 0x10));

    const InesImage a9713 = patterned_image(121, 512 * K, 512 * K);
    auto board = powered(a9713, 21);
    kasheng_plain(*board);
    mmc3_set(*board, 6, 0x23);  // bit 5 is not the MMC3's on this board
    mmc3_set(*board, 2, 0x44);
    const struct {
        std::uint16_t address;
        std::uint8_t value;
        std::uint32_t prg_8000, prg_e000, chr_1000;
    } cases[] = {
        {0x5180, 0x00, 0x03, 0x1F, 0x044},
        {0x5180, 0x80, 0x23, 0x3F, 0x144},
        {0x5F80, 0x7F, 0x03, 0x1F, 0x044},
        {0x5100, 0x80, 0x03, 0x1F, 0x044},  // A7 clear: not the outer register
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + " = " + std::to_string(c.value));
        board->cpu_write(0x5180, 0x00);
        board->cpu_write(c.address, c.value);
        EXPECT_EQ(board->cpu_read(0x8010), prg_at(a9713, c.prg_8000, 8 * K, 0x10));
        EXPECT_EQ(board->cpu_read(0xE010), prg_at(a9713, c.prg_e000, 8 * K, 0x10));
        EXPECT_EQ(board->ppu_read(0x1010), chr_at(a9713, c.chr_1000, 1 * K, 0x10));
    }
}

}  // namespace
}  // namespace ziriri::devsim
