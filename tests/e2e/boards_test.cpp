// Every shipped board dumped byte-exact through the command line, the real
// worker and the shipped scripts, from images that look like games, under
// several power-on states of the emulated board.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/devsim_mount.h"

namespace ziriri::test {
namespace {

using testing::CliRun;
using testing::DevsimMount;
using testing::DevsimOptions;

constexpr int K = 1024;
constexpr int kPrgUnit = 16 * K;
constexpr int kChrUnit = 8 * K;
// Power-on states tried for every board: each seed gives other register contents.
constexpr unsigned kSeeds[] = {1, 2, 3};

struct GameImage {
    int mapper = 0;
    int prg_size = 0;
    int chr_size = 0;
    bool battery = false;
    // The size of the window that does not move while banks switch (0: none,
    // every bank then carries its own table, as AxROM games do).
    int fixed_size = 0;
};

// Random bytes as a stand-in for code and graphics; every bank starts with
// zeros, so a bank number written at $8000 is lost to a bus conflict, and a
// table of bank numbers sits somewhere in the fixed window, as games keep one.
QByteArray game_image(const GameImage& game, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray prg(game.prg_size, '\0');
    for (char& byte : prg)
        byte = static_cast<char>(random() & 0x7E);  // no byte passes every bank number
    const int bank = game.fixed_size ? game.fixed_size : 32 * K;
    for (int at = 0; at < game.prg_size; at += std::min(bank, game.prg_size))
        prg.replace(at, 256, QByteArray(256, '\0'));
    const int banks = 64;
    const auto place_table = [&](int window_start, int window_size) {
        const int at = window_start + 512 + static_cast<int>(random() % (window_size - 1024));
        for (int i = 0; i < banks; ++i)
            prg[at + i] = static_cast<char>(i);
    };
    if (game.fixed_size)
        place_table(game.prg_size - game.fixed_size, game.fixed_size);
    else
        for (int at = 0; at < game.prg_size; at += bank)
            place_table(at, bank);
    QByteArray chr(game.chr_size, '\0');
    for (char& byte : chr)
        byte = static_cast<char>(random());
    QByteArray header(16, '\0');
    header.replace(0, 4, QByteArray("NES\x1A", 4));
    header[4] = static_cast<char>(game.prg_size / kPrgUnit);
    header[5] = static_cast<char>(game.chr_size / kChrUnit);
    header[6] = static_cast<char>(((game.mapper & 0x0F) << 4) | (game.battery ? 0x02 : 0));
    header[7] = static_cast<char>(game.mapper & 0xF0);
    return header + prg + chr;
}

QString size_word(int bytes)
{
    return bytes ? QString::number(bytes / K) + "K" : QStringLiteral("none");
}

bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Boards : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!testing::fuse_available(&why))
            GTEST_SKIP() << "FUSE not usable: " << why;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    CliRun cli(const DevsimMount& device, QStringList arguments)
    {
        arguments << "--device" << QString::fromStdString(device.path());
        return testing::run_cli(arguments);
    }

    QTemporaryDir dir_;
};

struct DumpCase {
    const char* name;
    GameImage game;
};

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
};

class DumpEveryBoard : public Boards, public ::testing::WithParamInterface<DumpCase> {};

// The file a dump must give: the image itself, with the driver's own header.
TEST_P(DumpEveryBoard, ByteExactUnderEveryPowerOnState)
{
    const GameImage& game = GetParam().game;
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QByteArray image = game_image(game, seed * 7919 + game.mapper);
        ASSERT_TRUE(write_bytes(path("game.nes"), image));
        DevsimMount device(DevsimOptions{path("game.nes").toStdString(), "", {"--seed", std::to_string(seed)}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--mapper", QString::number(game.mapper), "--prg",
                                         size_word(game.prg_size), "--chr", size_word(game.chr_size),
                                         path("dump.nes")});
        ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
        const QByteArray dumped = read_bytes(path("dump.nes"));
        ASSERT_EQ(dumped.size(), image.size());
        EXPECT_TRUE(dumped.mid(16) == image.mid(16)) << "the dump differs from the cartridge";
        EXPECT_EQ(device.log().find("refused a read"), std::string::npos) << device.log();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DumpEveryBoard, ::testing::ValuesIn(kDumpCases),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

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
    const CliRun dump = cli(device, {"dump", "--mapper", "2", "--prg", "128K", "--chr", "none", path("hard-dump.nes")});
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
    for (const unsigned seed : kSeeds) {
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
            const CliRun read = cli(device, QStringList{"read-ram", path("read.sav")} + settings);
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

}  // namespace
}  // namespace ziriri::test
