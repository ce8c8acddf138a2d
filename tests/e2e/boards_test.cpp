// Every shipped board dumped byte-exact through the command line, the real
// worker and the shipped scripts, from images that look like games, under
// several power-on states of the emulated board.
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

const DumpCase kDumpCases[] = {
    {"nrom_128", {0, 16 * K, 8 * K, false, 16 * K}},
    {"nrom_256", {0, 32 * K, 8 * K, false, 32 * K}},
    {"mmc1_sgrom_chr_ram", {1, 256 * K, 0, false, 16 * K}},
    {"mmc1_skrom", {1, 128 * K, 128 * K, true, 16 * K}},
    {"mmc1_surom", {1, 512 * K, 0, true, 16 * K}},
    {"uxrom_unrom", {2, 128 * K, 0, false, 16 * K}},
    {"uxrom_uorom", {2, 256 * K, 0, false, 16 * K}},
    {"cnrom_16k", {3, 16 * K, 16 * K, false, 16 * K}},
    {"cnrom_32k", {3, 32 * K, 32 * K, false, 32 * K}},
    {"mmc3_tkrom", {4, 512 * K, 256 * K, true, 8 * K}},
    {"mmc3_tgrom", {4, 64 * K, 0, false, 8 * K}},
    {"axrom_128k", {7, 128 * K, 0, false, 0}},
    {"axrom_256k", {7, 256 * K, 0, false, 0}},
    // Homebrew AOROM with 8 KiB of CHR-ROM where the board has RAM.
    {"axrom_chr_rom_8k", {7, 128 * K, 8 * K, false, 0}},
};

class DumpEveryBoard : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpEveryBoard, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

// Only the mapper number given: the script measures the sizes, the image and
// its header's sizes come out as the cartridge's.
TEST_P(DumpEveryBoard, ByteExactWithMeasuredSizes)
{
    expect_byte_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DumpEveryBoard, ::testing::ValuesIn(kDumpCases), dump_case_name);

// Each script measures its board's sizes from the cartridge: a game whose
// sizes the user does not know still dumps whole.
TEST_F(Boards, ScriptsMeasureEverySizeTheirBoardComesIn)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, game_image(c.game, 77));
    }
}

// A discrete board whose ROM offers no byte that lets a bank number through
// cannot be switched safely: the dump fails and says why, instead of reading
// the wrong banks twice and calling them identical.
TEST_F(Boards, LatchWithoutAPassingByteFailsTheDump)
{
    QByteArray image = game_image({2, 128 * K, 0, false, 16 * K}, 11);
    QByteArray fixed(16 * K, '\x04');  // bank numbers with bit 0 or 1 set never pass
    image.replace(16 + 112 * K, 16 * K, fixed);
    ASSERT_TRUE(write_bytes(path("hard.nes"), image));
    DevsimMount device(DevsimOptions{path("hard.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--force", "--mapper", "2", "--prg", "128K", "--chr", "none", path("hard-dump.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.contains("bus conflict: no ROM byte lets bank 1 through")) << dump.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("hard-dump.nes")));
}

// SNROM: bit 4 of the CHR register and bit 4 of the PRG register both disable
// the save RAM, and neither has a defined power-on value.
TEST_F(Boards, SnromSaveReadsAndWritesUnderEveryPowerOnState)
{
    const QByteArray image = game_image({1, 256 * K, 0, true, 16 * K}, 5);
    ASSERT_TRUE(write_bytes(path("snrom.nes"), image));
    for (const unsigned seed : power_on_seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        QByteArray old_save(8 * K, '\0');
        QByteArray new_save(8 * K, '\0');
        for (int i = 0; i < 8 * K; ++i) {
            old_save[i] = static_cast<char>(random());
            new_save[i] = static_cast<char>(random());
        }
        const QString sav = path(QString("cart-%1.sav").arg(seed));
        ASSERT_TRUE(write_bytes(sav, old_save));
        ASSERT_TRUE(write_bytes(path("new.sav"), new_save));
        {
            DevsimMount device(
                DevsimOptions{path("snrom.nes").toStdString(), "", {"--seed", std::to_string(seed), "--sav", sav.toStdString()}});
            ASSERT_TRUE(device.ok()) << device.error();
            const QStringList settings = {"--mapper", "1", "--ram", "8K"};
            const CliRun read = cli(device, QStringList{"read-ram", "--force", path("read.sav")} + settings);
            ASSERT_EQ(read.exit_code, 0) << read.out.toStdString();
            EXPECT_TRUE(read_bytes(path("read.sav")) == old_save);
            const CliRun write = cli(device, QStringList{"write-ram", "--no-backup", path("new.sav")} + settings);
            ASSERT_EQ(write.exit_code, 0) << write.out.toStdString();
            EXPECT_TRUE(device.unmount());
        }
        EXPECT_TRUE(read_bytes(sav) == new_save) << "the cartridge's save memory";
        QFile::remove(path("read.sav"));
    }
}

struct FlashCase {
    const char* name;
    const char* board;
    const char* chip;
    int chip_prg;
    int chip_chr;
    int image_prg;
    int image_chr;
};

const FlashCase kFlashCases[] = {
    {"nrom_39sf_32k", "flash-nrom", "39sf040", 32 * K, 8 * K, 32 * K, 8 * K},
    {"nrom_29f_16k_in_both_halves", "flash-nrom", "29f040", 32 * K, 8 * K, 16 * K, 8 * K},
    {"mmc3_39sf_full", "flash-mmc3", "39sf040", 512 * K, 256 * K, 512 * K, 256 * K},
    {"mmc3_29f_half_in_copies", "flash-mmc3", "29f040", 512 * K, 256 * K, 256 * K, 128 * K},
    {"mmc3_39sf_small", "flash-mmc3", "39sf040", 128 * K, 128 * K, 32 * K, 8 * K},
};

class FlashEveryChip : public Boards, public ::testing::WithParamInterface<FlashCase> {};

// The chips are checked, not a dump: a smaller image fills the chip in copies,
// so the board starts from the image's last bank.
TEST_P(FlashEveryChip, ChipsHoldTheImage)
{
    const FlashCase& c = GetParam();
    const int mapper = QString(c.board) == "flash-nrom" ? 0 : 4;
    const QByteArray image = game_image({mapper, c.image_prg, c.image_chr, false, 8 * K}, 3);
    ASSERT_TRUE(write_bytes(path("flash.nes"), image));
    // The emulator writes the chips back into this blank image when it stops.
    QByteArray blank = image.left(16) + QByteArray(c.chip_prg + c.chip_chr, '\xFF');
    blank[4] = static_cast<char>(c.chip_prg / kPrgUnit);
    blank[5] = static_cast<char>(c.chip_chr / kChrUnit);
    ASSERT_TRUE(write_bytes(path("chips.nes"), blank));
    {
        DevsimMount device(DevsimOptions{path("chips.nes").toStdString(), c.board,
                                         {"--flash-chip", c.chip, "--write-back", "--chip-erase-ms", "5"}, false});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun flash = cli(device, {"flash", path("flash.nes")});
        ASSERT_EQ(flash.exit_code, 0) << flash.out.toStdString() << device.log();
        EXPECT_TRUE(device.unmount());
    }
    const QByteArray chips = read_bytes(path("chips.nes"));
    ASSERT_EQ(chips.size(), 16 + c.chip_prg + c.chip_chr);
    const QByteArray prg = image.mid(16, c.image_prg);
    const QByteArray chr = image.mid(16 + c.image_prg, c.image_chr);
    for (int at = 0; at < c.chip_prg; at += c.image_prg)
        EXPECT_TRUE(chips.mid(16 + at, c.image_prg) == prg) << "PRG chip at " << at;
    for (int at = 0; at < c.chip_chr; at += c.image_chr)
        EXPECT_TRUE(chips.mid(16 + c.chip_prg + at, c.image_chr) == chr) << "CHR chip at " << at;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FlashEveryChip, ::testing::ValuesIn(kFlashCases),
                         [](const ::testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

// Nothing is erased unless a chip answers and the image fits it: a mask-ROM
// board stays as it was, and so does a chip smaller than the image.
TEST_F(Boards, FlashRefusesWhatItCannotProgram)
{
    const struct {
        const char* name;
        const char* board;  // "" : the mask-ROM board of the image's mapper
        int chip_prg;
        int chip_chr;
        const char* message;
    } cases[] = {
        {"mask rom", "", 128 * K, 128 * K, "this is not a rewritable cartridge"},
        {"image larger than the chip", "flash-mmc3", 128 * K, 128 * K, "is larger than the flash chip"},
    };
    const QByteArray image = game_image({4, 256 * K, 128 * K, false, 8 * K}, 5);
    ASSERT_TRUE(write_bytes(path("flash.nes"), image));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray cartridge = game_image({4, c.chip_prg, c.chip_chr, false, 8 * K}, 6);
        ASSERT_TRUE(write_bytes(path("cartridge.nes"), cartridge));
        {
            std::vector<std::string> args = {"--chip-erase-ms", "5"};
            if (*c.board)
                args.insert(args.end(), {"--flash-chip", "39sf040", "--write-back"});
            DevsimMount device(DevsimOptions{path("cartridge.nes").toStdString(), c.board, args, false});
            ASSERT_TRUE(device.ok()) << device.error();
            const CliRun flash = cli(device, {"flash", path("flash.nes")});
            EXPECT_NE(flash.exit_code, 0) << flash.out.toStdString();
            EXPECT_TRUE(flash.out.contains(c.message)) << flash.out.toStdString();
            EXPECT_TRUE(device.unmount());
        }
        EXPECT_TRUE(read_bytes(path("cartridge.nes")).mid(16) == cartridge.mid(16)) << "the cartridge changed";
    }
}

}  // namespace
}  // namespace ziriri::test
