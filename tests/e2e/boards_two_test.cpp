// The boards that take the scripts from 95 % to 99 % of Famicom cartridges
// and the relatives that cost little once those exist: game-like images
// dumped byte-exact through the command line under several power-on states,
// the sizes measured from the cartridge, and the saves they carry.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

using testing::CliRun;
using testing::DevsimMount;
using testing::DevsimOptions;

// Where a board keeps the bank table a game switches latches through: the
// harness puts one in the fixed window (or in every 32 KiB bank when none is
// fixed) with the values 0-63; some boards need it elsewhere or whole.
enum class Table { InFixedWindow, InFirstBank, WholeInEveryBank };

struct BoardCase {
    const char* name;
    GameImage game;
    Table table = Table::InFixedWindow;
    std::vector<std::string> devsim_args = {};
};

const BoardCase kBoardCases[] = {
    {"un1rom_128k", {94, 128 * K, 0, false, 16 * K}},
    {"un1rom_64k", {94, 64 * K, 0, false, 16 * K}},
    {"tams1_128k", {97, 128 * K, 0, false, 16 * K}},
    {"tams1_256k", {97, 256 * K, 0, false, 16 * K}},
    {"unrom_first_bank_fixed_128k", {180, 128 * K, 0, false, 16 * K}, Table::InFirstBank},
    {"unrom_first_bank_fixed_64k", {180, 64 * K, 0, false, 16 * K}, Table::InFirstBank},
    {"txsrom_tksrom", {118, 256 * K, 128 * K, true, 8 * K}},
    {"txsrom_tlsrom_512k", {118, 512 * K, 128 * K, false, 8 * K}},
    {"mmc6_hkrom", {4, 256 * K, 128 * K, true, 8 * K, 1}},
    {"vrc6a", {24, 256 * K, 128 * K, false, 8 * K}},
    {"vrc6b_128k_chr", {26, 256 * K, 128 * K, true, 8 * K}},
    {"vrc6b_256k_chr", {26, 256 * K, 256 * K, true, 8 * K}},
    {"h3001_256k", {65, 256 * K, 256 * K, false, 8 * K}},
    {"h3001_128k", {65, 128 * K, 128 * K, false, 8 * K}},
    {"vrc3", {73, 128 * K, 0, false, 16 * K}},
    // Without a submapper the emulator wires a VRC7a; the script is not told.
    {"vrc7_ines_header", {85, 512 * K, 0, true, 8 * K}},
    {"vrc7a_lagrange_point", {85, 512 * K, 0, true, 8 * K, 2}},
    {"vrc7b_tiny_toon_2", {85, 256 * K, 128 * K, false, 8 * K, 1}},
    {"lz93d50_sram_512k", {153, 512 * K, 0, true, 16 * K}},
    {"napoleon_senki", {77, 128 * K, 32 * K, false, 0}, Table::WholeInEveryBank},
    {"oeka_kids_128k", {96, 128 * K, 0, false, 0}},
    {"oeka_kids_32k", {96, 32 * K, 0, false, 0}},
    {"unrom512_512k", {30, 512 * K, 0, false, 16 * K}},
    {"unrom512_256k", {30, 256 * K, 0, false, 16 * K}},
};

// A board whose fixed window is the first bank keeps its table there.
QByteArray board_image(const BoardCase& c, unsigned seed)
{
    QByteArray image = game_image(c.game, seed);
    constexpr int kHeader = 16;
    constexpr int kTableAt = 4 * K;
    if (c.table == Table::InFirstBank) {
        for (int i = 0; i < 64; ++i)
            image[kHeader + kTableAt + i] = static_cast<char>(i);
    }
    if (c.table == Table::WholeInEveryBank) {
        for (int bank = 0; bank < c.game.prg_size; bank += 32 * K)
            for (int i = 0; i < 256; ++i)
                image[kHeader + bank + kTableAt + i] = static_cast<char>(i);
    }
    return image;
}

std::string board_case_name(const ::testing::TestParamInfo<BoardCase>& info)
{
    return info.param.name;
}

void expect_exact_dumps(Boards& fixture, const BoardCase& c, Sizes sizes)
{
    expect_byte_exact_dumps(fixture, c.game, c.devsim_args, sizes, [&](unsigned seed) { return board_image(c, seed); });
}

class DumpBoardsTwo : public Boards, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(DumpBoardsTwo, ByteExactUnderEveryPowerOnState)
{
    expect_exact_dumps(*this, GetParam(), Sizes::Given);
}

TEST_P(DumpBoardsTwo, ByteExactWithMeasuredSizes)
{
    expect_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(BoardsTwo, DumpBoardsTwo, ::testing::ValuesIn(kBoardCases), board_case_name);

// Each script measures its board's sizes from the cartridge.
TEST_F(Boards, BoardsTwoScriptsMeasureEverySize)
{
    for (const BoardCase& c : kBoardCases) {
        SCOPED_TRACE(c.name);
        const ScriptChr chr = script_chr_kind(*this, c.game.mapper, board_image(c, 77), c.devsim_args);
        ASSERT_TRUE(chr.ok);
        EXPECT_EQ(chr.chr_size, c.game.chr_size ? chr.chr_max : 0);
    }
}

// The first bank fixed, the latch in front of the second half: a fixed bank
// without a byte that lets the bank number through fails the dump and says
// which bank, instead of reading another bank twice.
TEST_F(Boards, FirstBankFixedLatchWithoutAPassingByteFailsTheDump)
{
    QByteArray image = game_image({180, 128 * K, 0, false, 16 * K}, 11);
    image.replace(16, 16 * K, QByteArray(16 * K, '\x04'));
    ASSERT_TRUE(write_bytes(path("hard.nes"), image));
    DevsimMount device(DevsimOptions{path("hard.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--mapper", "180", "--prg", "128K", "--chr", "none", path("hard-dump.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.contains("bus conflict: no ROM byte lets bank 1 through")) << dump.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("hard-dump.nes")));
}

const SaveCase kSaveCases[] = {
    {"txsrom_tksrom_8k", {118, 256 * K, 128 * K, true, 8 * K}, 8 * K},
    // The header states 8 KiB of battery RAM, as many MMC6 images do; the
    // chip holds 1 KiB, and the .sav the chip's bytes alone.
    {"mmc6_internal_1k", {4, 256 * K, 128 * K, true, 8 * K, 1}, 1 * K},
    {"vrc6b_8k", {26, 256 * K, 128 * K, true, 8 * K}, 8 * K},
    {"vrc7a_8k", {85, 512 * K, 0, true, 8 * K, 2}, 8 * K},
    {"vrc7b_8k", {85, 256 * K, 128 * K, true, 8 * K, 1}, 8 * K},
    {"lz93d50_sram_8k", {153, 512 * K, 0, true, 16 * K}, 8 * K},
};

class SavesTwo : public SaveKinds {};

TEST_P(SavesTwo, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(SavesTwo, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

INSTANTIATE_TEST_SUITE_P(BoardsTwo, SavesTwo, ::testing::ValuesIn(kSaveCases), save_case_name);

// Mapper 4 tells the MMC6 from the MMC3 by itself: an MMC3 whose RAM holds
// nothing but zeros still reads as an MMC3, and an MMC6 asked for 8 KiB says
// what it holds instead of reading past its RAM.
TEST_F(Boards, Mapper4TellsMmc6FromMmc3)
{
    struct Probe {
        const char* name;
        GameImage game;
        QByteArray save;
        const char* ram;
        int exit_code;
        const char* message;
    };
    const Probe probes[] = {
        {"mmc3 with a blank save", {4, 128 * K, 128 * K, true, 8 * K}, QByteArray(8 * K, '\0'), "8K", 0, ""},
        {"mmc6 asked for 8K", {4, 128 * K, 128 * K, true, 8 * K, 1}, random_bytes(1 * K, 5), "8K", 1,
         "this is an MMC6 board (HKROM): its save RAM is the 1 KiB inside the chip, choose 1K"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(write_bytes(path("probe.nes"), game_image(p.game, 31)));
        ASSERT_TRUE(write_bytes(path("probe.sav"), p.save));
        DevsimMount device(DevsimOptions{path("probe.nes").toStdString(), "", {"--sav", path("probe.sav").toStdString(), "--seed", "4"}});
        ASSERT_TRUE(device.ok()) << device.error();
        QFile::remove(path("probe-read.sav"));
        const CliRun read = cli(device, {"read-ram", path("probe-read.sav"), "--mapper", "4", "--ram", p.ram});
        EXPECT_EQ(read.exit_code, p.exit_code) << read.out.toStdString();
        EXPECT_TRUE(read.out.contains(p.message)) << read.out.toStdString();
        if (p.exit_code == 0) {
            EXPECT_TRUE(read_bytes(path("probe-read.sav")) == p.save);
        }
    }
}

const PrgFlashCase kUnrom512FlashCases[] = {
    {"sst_full", "39sf040", 512 * K, 512 * K},
    {"sst_quarter_in_copies", "39sf040", 512 * K, 128 * K},
    {"amd_256k", "29f040", 256 * K, 256 * K},
};

class FlashUnrom512 : public Boards, public ::testing::WithParamInterface<PrgFlashCase> {};

// The SST chip's command addresses need the bank latch moved between the
// cycles of every byte: the chip, not a dump, shows that each byte landed.
TEST_P(FlashUnrom512, ChipHoldsTheImage)
{
    expect_flash_lands_in_chip(*this, "flash-unrom512", GetParam(),
                               game_image({30, GetParam().image_prg, 0, false, 16 * K}, 5));
}

INSTANTIATE_TEST_SUITE_P(BoardsTwo, FlashUnrom512, ::testing::ValuesIn(kUnrom512FlashCases), prg_flash_case_name);

}  // namespace
}  // namespace ziriri::test
