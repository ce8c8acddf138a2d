// Discrete-logic boards (Jaleco, Bandai, Irem, AVE, Sachen, GxROM, protected
// CNROM) and the MMC5: every size and wiring dumped byte-exact through the
// command line under several power-on states, sizes measured by the scripts,
// and the MMC5's save layouts read and written.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

// NES 2.0 submapper of mapper 185 whose CHR chip answers to chip-select value v: 4 + v.
constexpr int kEnable0 = 4;

const DumpCase kDumpCases[] = {
    {"mmc5_elrom", {5, 128 * K, 128 * K, false, 8 * K}},
    {"mmc5_ekrom", {5, 512 * K, 256 * K, true, 8 * K}},
    {"mmc5_512k_chr", {5, 512 * K, 512 * K, false, 8 * K}},
    {"mmc2_pnrom", {9, 128 * K, 128 * K, false, 8 * K}},
    {"mmc4_fkrom", {10, 256 * K, 128 * K, true, 16 * K}},
    {"mmc4_128k", {10, 128 * K, 64 * K, false, 16 * K}},
    {"color_dreams_64k", {11, 64 * K, 64 * K, false, 0}},
    {"color_dreams_128k", {11, 128 * K, 32 * K, false, 0}},
    // AVE NINA-07: the latch's board with 8 KiB of CHR-RAM.
    {"color_dreams_chr_ram", {11, 128 * K, 0, false, 0}},
    {"g101_256k", {32, 256 * K, 128 * K, false, 8 * K}},
    {"g101_major_league", {32, 128 * K, 128 * K, false, 8 * K, 1}},
    {"bnrom", {34, 128 * K, 0, false, 0}},
    {"nina001", {34, 64 * K, 64 * K, false, 0}},
    {"nina002_submapper", {34, 128 * K, 64 * K, false, 0, 1}},
    {"gxrom_mhrom", {66, 64 * K, 16 * K, false, 0}},
    {"gxrom_gnrom", {66, 128 * K, 32 * K, false, 0}},
    {"holy_diver_64k_chr", {78, 128 * K, 64 * K, false, 16 * K, 3}},
    {"latch161_64k", {70, 64 * K, 64 * K, false, 16 * K}},
    {"latch161_128k", {70, 128 * K, 128 * K, false, 16 * K}},
    {"nina03_32k", {79, 32 * K, 32 * K, false, 0}},
    {"nina03_64k", {79, 64 * K, 64 * K, false, 0}},
    {"jf13", {86, 128 * K, 64 * K, false, 0}},
    {"j87_16k", {87, 16 * K, 16 * K, false, 16 * K}},
    {"j87_32k", {87, 32 * K, 32 * K, false, 32 * K}},
    {"jf11_128k", {140, 128 * K, 128 * K, false, 0}},
    {"jf14_64k", {140, 64 * K, 32 * K, false, 0}},
    {"latch161_one_screen_64k", {152, 64 * K, 32 * K, false, 16 * K}},
    {"latch161_one_screen_128k", {152, 128 * K, 128 * K, false, 16 * K}},
    // Each chip-select value the protected CHR chip may answer to, and a plain
    // iNES header (the emulator's default value).
    {"cnrom_protected_cs0", {185, 16 * K, 8 * K, false, 16 * K, kEnable0 + 0}},
    {"cnrom_protected_cs1", {185, 32 * K, 8 * K, false, 32 * K, kEnable0 + 1}},
    {"cnrom_protected_cs2", {185, 32 * K, 8 * K, false, 32 * K, kEnable0 + 2}},
    {"cnrom_protected_cs3", {185, 16 * K, 8 * K, false, 16 * K, kEnable0 + 3}},
    {"cnrom_protected_ines", {185, 32 * K, 8 * K, false, 32 * K}},
};

class DumpDiscreteAndMmc5 : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpDiscreteAndMmc5, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

// Only the mapper number given: the script measures the sizes first.
TEST_P(DumpDiscreteAndMmc5, ByteExactWithMeasuredSizes)
{
    expect_byte_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(Boards, DumpDiscreteAndMmc5, ::testing::ValuesIn(kDumpCases), dump_case_name);

// Each script measures its board's sizes from the cartridge.
TEST_F(Boards, DiscreteAndMmc5ScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, game_image(c.game, 77));
    }
}

// Saves: MMC5's battery chip only, in chip order, through $5113's pages; the
// MMC4's 8 KiB at $6000.
const SaveCase kSaveCases[] = {
    {"mmc5_ekrom_8k", {5, 512 * K, 256 * K, true, 8 * K}, 8 * K},
    // NES 2.0: ETROM's work RAM chip beside the battery one.
    {"mmc5_etrom_battery_chip", {5, 512 * K, 128 * K, true, 8 * K, 0}, 8 * K, nes2_ram_byte(8 * K, 8 * K)},
    {"mmc5_ewrom_32k", {5, 256 * K, 128 * K, true, 8 * K, 0}, 32 * K, nes2_ram_byte(0, 32 * K)},
    {"mmc4_8k", {10, 256 * K, 128 * K, true, 16 * K}, 8 * K},
};

class BoardSaves : public SaveKinds {};

TEST_P(BoardSaves, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(BoardSaves, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSaves, ::testing::ValuesIn(kSaveCases), save_case_name);

// A save size no ExROM board carries is refused, not read as part of a chip.
TEST_F(Boards, Mmc5RefusesASaveSizeNoBoardHas)
{
    ASSERT_TRUE(write_bytes(path("etrom.nes"), game_image({5, 512 * K, 128 * K, true, 8 * K}, 3)));
    DevsimMount device(DevsimOptions{path("etrom.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun read = cli(device, {"read-ram", "--force", path("read.sav"), "--mapper", "5", "--ram", "16K"});
    EXPECT_EQ(read.exit_code, 1) << read.out.toStdString();
    EXPECT_TRUE(read.out.contains("MMC5 boards keep 8 KiB of battery RAM")) << read.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("read.sav")));
}

// Boards whose latch values need bit 7 (JF-17/JF-19 clock their bank latches
// with bits 7 and 6; Holy Diver's upper CHR banks): the game keeps a table of
// every byte value in its fixed bank, as such games do for their own writes.
struct TableCase {
    const char* name;
    GameImage game;
    int table_at;  // offset of the table in the PRG
};

const TableCase kTableCases[] = {
    {"jf17", {72, 128 * K, 128 * K, false, 16 * K}, 112 * K + 0x1000},
    {"jf19", {92, 256 * K, 128 * K, false, 16 * K}, 0x1000},
    {"cosmo_carrier", {78, 128 * K, 128 * K, false, 16 * K, 1}, 112 * K + 0x1000},
    {"holy_diver", {78, 128 * K, 128 * K, false, 16 * K, 3}, 112 * K + 0x1000},
};

QByteArray image_with_table(const TableCase& c, unsigned seed)
{
    QByteArray image = game_image(c.game, seed);
    for (int value = 0; value < 256; ++value)
        image[16 + c.table_at + value] = static_cast<char>(value);
    return image;
}

class DumpWithBankTable : public Boards, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DumpWithBankTable, ByteExactAndMeasured)
{
    const TableCase& c = GetParam();
    for (const unsigned seed : power_on_seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QByteArray image = image_with_table(c, seed);
        ASSERT_TRUE(write_bytes(path("game.nes"), image));
        DevsimMount device(DevsimOptions{path("game.nes").toStdString(), "", {"--seed", std::to_string(seed)}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--force", "--mapper", QString::number(c.game.mapper), "--prg",
                                         size_word(c.game.prg_size), "--chr", size_word(c.game.chr_size),
                                         path("dump.nes")});
        ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
        EXPECT_TRUE(read_bytes(path("dump.nes")).mid(16) == image.mid(16)) << "the dump differs from the cartridge";
    }
    expect_byte_exact_dumps(*this, c.game, {}, Sizes::Measured,
                            [&](unsigned seed) { return image_with_table(c, seed); });
}

INSTANTIATE_TEST_SUITE_P(Boards, DumpWithBankTable, ::testing::ValuesIn(kTableCases),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// Sachen's SA-008-A decodes its latch at $8000-$9FFF only. A game on it keeps
// its bank numbers there (its own writes meet the same bus conflicts), and
// the script must find them there rather than anywhere in ROM space; the
// Tengen 800008 board (decoding all of ROM space) is reached the same way.
TEST_F(Boards, SachenLatchIsReachedInItsOwnWindow)
{
    for (const int submapper : {1, 0})  // Sachen, Tengen
    for (const unsigned seed : power_on_seeds()) {
        const GameImage game{148, 64 * K, 64 * K, false, 0, submapper};
        SCOPED_TRACE("seed " + std::to_string(seed) + ", submapper " + std::to_string(submapper));
        QByteArray image = game_image(game, seed);
        for (int bank = 0; bank < game.prg_size; bank += 32 * K)
            for (int i = 0; i < 16; ++i)
                image[16 + bank + 0x1000 + i] = static_cast<char>(i);
        ASSERT_TRUE(write_bytes(path("sachen.nes"), image));
        DevsimMount device(DevsimOptions{path("sachen.nes").toStdString(), "", {"--seed", std::to_string(seed)}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--force", "--mapper", "148", "--prg", "64K", "--chr", "64K", path("dump.nes")});
        ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
        EXPECT_TRUE(read_bytes(path("dump.nes")).mid(16) == image.mid(16)) << "the dump differs from the cartridge";
    }
}

// The enable value is found and checked even where the ROM lets no other
// value than 0 and that one through the latch.
TEST_F(Boards, ProtectedChrFoundWhenTheRomPassesFewValues)
{
    QByteArray image = game_image({185, 16 * K, 8 * K, false, 16 * K, kEnable0 + 1}, 5);
    image.replace(16, 16 * K, QByteArray(16 * K, '\x01'));
    ASSERT_TRUE(write_bytes(path("few.nes"), image));
    DevsimMount device(DevsimOptions{path("few.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--force", "--mapper", "185", "--prg", "16K", "--chr", "8K", path("few-dump.nes")});
    ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString();
    EXPECT_TRUE(read_bytes(path("few-dump.nes")).mid(16) == image.mid(16));
}

// A protected CNROM whose enable value the latch cannot take (no ROM byte lets
// it through) is not dumped as if the floating bus were its graphics.
TEST_F(Boards, ProtectedChrOutOfTheLatchsReachFailsTheDump)
{
    // Submapper 5 wants value 1; a fixed bank of bytes with bit 0 clear never lets 1 through.
    QByteArray image = game_image({185, 16 * K, 8 * K, false, 16 * K, kEnable0 + 1}, 4);
    image.replace(16, 16 * K, QByteArray(16 * K, '\x02'));
    ASSERT_TRUE(write_bytes(path("dead.nes"), image));
    DevsimMount device(DevsimOptions{path("dead.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--force", "--mapper", "185", "--prg", "16K", "--chr", "8K", path("dead-dump.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.contains("bus conflict: no ROM byte lets bank 1 through")) << dump.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("dead-dump.nes")));
}

}  // namespace
}  // namespace ziriri::test
