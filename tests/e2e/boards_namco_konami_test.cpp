// Namco and Konami boards dumped byte-exact through the command line under
// several power-on states, every wiring a mapper number covers, the sizes the
// scripts measure, and the save memory these boards carry.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

const DumpCase kDumpCases[] = {
    {"namco108_32k_16k", {206, 32 * K, 16 * K, false, 16 * K}},
    {"namco108_64k_32k", {206, 64 * K, 32 * K, false, 16 * K}},
    {"namco108_128k_64k", {206, 128 * K, 64 * K, false, 16 * K}},
    // Namco 108 boards wired otherwise: 2 KiB CHR banks (76), the right pattern
    // table from the second 64 KiB (88, 154), CHR A15 on the nametables (95).
    {"namco3446_128k_128k", {76, 128 * K, 128 * K, false, 16 * K}},
    {"namco3433_128k_128k", {88, 128 * K, 128 * K, false, 16 * K}},
    {"namco3433_64k_64k", {88, 64 * K, 64 * K, false, 16 * K}},
    {"namco3425_128k_32k", {95, 128 * K, 32 * K, false, 16 * K}},
    {"namco3453_128k_128k", {154, 128 * K, 128 * K, false, 16 * K}},
    {"namco163_128k_128k", {19, 128 * K, 128 * K, false, 8 * K}},
    // The last 32 KiB of CHR sit behind the bank values that can also select nametable RAM.
    {"namco163_256k_256k", {19, 256 * K, 256 * K, true, 8 * K}},
    {"namco163_512k_256k", {19, 512 * K, 256 * K, false, 8 * K}},
    {"namco175_128k_128k", {210, 128 * K, 128 * K, false, 8 * K, 1}},
    {"namco175_256k_128k_ram", {210, 256 * K, 128 * K, true, 8 * K, 1}},
    {"namco340_256k_256k", {210, 256 * K, 256 * K, false, 8 * K, 2}},
    {"namco340_512k_128k", {210, 512 * K, 128 * K, false, 8 * K, 2}},
    // Mapper 23: NES 2.0 submapper 1 VRC4f, 2 VRC4e, 3 VRC2b; an iNES header gets a VRC2b.
    {"vrc2b_128k_128k", {23, 128 * K, 128 * K, false, 8 * K, 3}},
    {"vrc2b_ines_128k_256k", {23, 128 * K, 256 * K, false, 8 * K}},
    {"vrc4f_128k_256k", {23, 128 * K, 256 * K, false, 8 * K, 1}},
    {"vrc4e_256k_256k_ram", {23, 256 * K, 256 * K, true, 8 * K, 2}},
    {"vrc4e_256k_512k", {23, 256 * K, 512 * K, false, 8 * K, 2}},
    // Mapper 25: submapper 1 VRC4b, 2 VRC4d, 3 VRC2c; an iNES header gets a VRC4b.
    {"vrc4b_128k_128k", {25, 128 * K, 128 * K, false, 8 * K, 1}},
    {"vrc4b_ines_256k_256k", {25, 256 * K, 256 * K, false, 8 * K}},
    {"vrc4d_256k_256k_ram", {25, 256 * K, 256 * K, true, 8 * K, 2}},
    {"vrc2c_128k_256k_ram", {25, 128 * K, 256 * K, true, 8 * K, 3}},
    {"vrc2c_128k_128k", {25, 128 * K, 128 * K, false, 8 * K, 3}},
    // Mapper 21: submapper 1 VRC4a, 2 VRC4c; an iNES header gets a VRC4a. Mapper 22: VRC2a.
    {"vrc4a_256k_256k_ram", {21, 256 * K, 256 * K, true, 8 * K, 1}},
    {"vrc4a_ines_128k_128k", {21, 128 * K, 128 * K, false, 8 * K}},
    {"vrc4c_256k_256k", {21, 256 * K, 256 * K, false, 8 * K, 2}},
    {"vrc2a_128k_128k", {22, 128 * K, 128 * K, false, 8 * K}},
    {"vrc2a_128k_64k", {22, 128 * K, 64 * K, false, 8 * K}},
    {"vrc1_64k_64k", {75, 64 * K, 64 * K, false, 8 * K}},
    {"vrc1_128k_128k", {75, 128 * K, 128 * K, false, 8 * K}},
};

class DumpNamcoKonami : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpNamcoKonami, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

// Only the mapper number given: the script finds the wiring and measures the sizes.
TEST_P(DumpNamcoKonami, ByteExactWithMeasuredSizes)
{
    expect_byte_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(NamcoKonami, DumpNamcoKonami, ::testing::ValuesIn(kDumpCases), dump_case_name);

// A game whose sizes the user does not know still dumps whole, on every wiring.
TEST_F(Boards, NamcoKonamiScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, game_image(c.game, 77));
    }
}

// A Konami cartridge dumped under another VRC number: its registers are not
// where that script looks, and the dump says so instead of saving wrong banks.
TEST_F(Boards, VrcDumpUnderTheWrongNumberFails)
{
    const struct {
        const char* name;
        GameImage game;
        int dumped_as;
    } cases[] = {
        {"vrc4b_as_23", {25, 128 * K, 128 * K, false, 8 * K, 1}, 23},
        {"vrc4e_as_25", {23, 128 * K, 128 * K, false, 8 * K, 2}, 25},
        {"vrc2b_as_21", {23, 128 * K, 128 * K, false, 8 * K, 3}, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_bytes(path("wrong.nes"), game_image(c.game, 6)));
        DevsimMount device(DevsimOptions{path("wrong.nes").toStdString(), "", {"--seed", "4"}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--mapper", QString::number(c.dumped_as), "--prg", "128K", "--chr",
                                         "128K", path("wrong-dump.nes")});
        EXPECT_EQ(dump.exit_code, 1);
        EXPECT_TRUE(dump.out.contains(QString("this is not a mapper %1 board").arg(c.dumped_as)))
            << dump.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("wrong-dump.nes")));
    }
}

const SaveCase kSaveCases[] = {
    {"namco163_chip_ram_128b", {19, 128 * K, 128 * K, true, 8 * K, 0}, 128, 0x00},
    {"namco163_wram_8k", {19, 256 * K, 128 * K, true, 8 * K, 0}, 8 * K, 0x70},
    {"namco175_2k_mirrored", {210, 128 * K, 128 * K, true, 8 * K, 1}, 2 * K, 0x50},
    {"vrc4e_8k", {23, 256 * K, 256 * K, true, 8 * K, 2}, 8 * K, 0x70},
    {"vrc4f_8k", {23, 128 * K, 128 * K, true, 8 * K, 1}, 8 * K, 0x70},
    {"vrc4b_8k", {25, 128 * K, 128 * K, true, 8 * K, 1}, 8 * K, 0x70},
    {"vrc4d_8k", {25, 256 * K, 256 * K, true, 8 * K, 2}, 8 * K, 0x70},
    {"vrc2c_8k_always_on", {25, 128 * K, 256 * K, true, 8 * K, 3}, 8 * K, 0x70},
    {"vrc4a_8k", {21, 256 * K, 256 * K, true, 8 * K, 1}, 8 * K, 0x70},
    {"vrc4c_8k", {21, 256 * K, 256 * K, true, 8 * K, 2}, 8 * K, 0x70},
};

class NamcoKonamiSaves : public SaveKinds {};

TEST_P(NamcoKonamiSaves, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(NamcoKonamiSaves, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

struct NoSaveCase {
    const char* name;
    GameImage game;
    const char* ram;
};

// Boards without RAM: a Read RAM says so instead of saving the empty bus (or
// a VRC2's one-bit latch) as a save.
const NoSaveCase kNoSaveCases[] = {
    {"namco340", {210, 128 * K, 128 * K, false, 8 * K, 2}, "2K"},
    {"vrc2b_latch", {23, 128 * K, 128 * K, false, 8 * K, 3}, "8K"},
    {"vrc4e", {23, 128 * K, 128 * K, false, 8 * K, 2}, "8K"},
    // A Namco 163 without WRAM at $6000 (its save, if any, is inside the chip).
    {"namco163_no_wram", {19, 128 * K, 128 * K, false, 8 * K}, "8K"},
};

TEST_F(Boards, NamcoKonamiReadRamFindsNoSaveWhereThereIsNone)
{
    for (const NoSaveCase& c : kNoSaveCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_bytes(path("none.nes"), game_image(c.game, 4)));
        DevsimMount device(DevsimOptions{path("none.nes").toStdString(), "", {}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun read =
            cli(device, {"read-ram", "--mapper", QString::number(c.game.mapper), "--ram", c.ram, path("none.sav")});
        EXPECT_EQ(read.exit_code, 1);
        EXPECT_TRUE(read.out.contains("RAM answers at $6000")) << read.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("none.sav")));
    }
}

INSTANTIATE_TEST_SUITE_P(NamcoKonami, NamcoKonamiSaves, ::testing::ValuesIn(kSaveCases), save_case_name);

}  // namespace
}  // namespace ziriri::test
