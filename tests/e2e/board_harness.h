// Shared by the end-to-end board tests: game-like images, a fixture that
// mounts the emulator, and the check that a dump is byte-exact.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/board_limits.h"
#include "scripting/size_detection.h"
#include "tests/cli/cli_process.h"
#include "tests/support/devsim_mount.h"

namespace ziriri::test {

using testing::CliRun;
using testing::DevsimMount;
using testing::DevsimOptions;

constexpr int K = 1024;
constexpr int kPrgUnit = 16 * K;
constexpr int kChrUnit = 8 * K;
// Power-on states tried for every board: each seed gives other register
// contents. The suites run again under each answer the reader's undriven bus
// may give (ZIRIRI_DEVSIM_OPEN_BUS, see the test support); those runs try one
// power-on state, the default run covers the others.
inline std::vector<unsigned> power_on_seeds()
{
    const char* mode = std::getenv("ZIRIRI_DEVSIM_OPEN_BUS");
    if (mode && *mode && std::string(mode) != "last")
        return {1};
    return {1, 2, 3};
}

struct GameImage {
    int mapper = 0;
    int prg_size = 0;
    int chr_size = 0;
    bool battery = false;
    // The size of the window that does not move while banks switch (0: none,
    // every bank then carries its own table, as AxROM games do).
    int fixed_size = 0;
    // A NES 2.0 header naming this submapper (a wiring of the number); -1: iNES.
    int submapper = -1;
};

// What a test leaves in an output file before a job that must not replace it.
inline const QByteArray kEarlier("earlier file, kept");

// A save memory's contents: every byte depends on its offset and the seed.
inline QByteArray save_bytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) ^ (i >> 5));
    return bytes;
}

// Random bytes as a stand-in for code and graphics; every bank starts with
// zeros, so a bank number written at $8000 is lost to a bus conflict, and a
// table of bank numbers sits somewhere in the fixed window, as games keep one.
inline QByteArray game_image(const GameImage& game, unsigned seed)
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
    // The CPU vectors end every window the CPU may start in, pointing at $FFxx,
    // so a byte of 0xFF is there as in every real game: bank numbers past the
    // game's own (a chip smaller than the board reads) can still pass a bus conflict.
    const QByteArray vectors("\xF0\xFF\x00\xFF\xF0\xFF", 6);
    for (int end = std::min(bank, game.prg_size); end <= game.prg_size; end += std::min(bank, game.prg_size))
        prg.replace(end - 6, 6, vectors);
    QByteArray chr(game.chr_size, '\0');
    for (char& byte : chr)
        byte = static_cast<char>(random());
    QByteArray header(16, '\0');
    header.replace(0, 4, QByteArray("NES\x1A", 4));
    const int prg_units = game.prg_size / kPrgUnit;
    const int chr_units = game.chr_size / kChrUnit;
    header[4] = static_cast<char>(prg_units & 0xFF);
    header[5] = static_cast<char>(chr_units & 0xFF);
    header[6] = static_cast<char>(((game.mapper & 0x0F) << 4) | (game.battery ? 0x02 : 0));
    header[7] = static_cast<char>(game.mapper & 0xF0);
    // NES 2.0 where iNES cannot state the image: a submapper, a number above
    // 255, 4 MiB of PRG or 2 MiB of CHR.
    if (game.submapper >= 0 || game.mapper > 0xFF || prg_units > 0xFF || chr_units > 0xFF) {
        header[7] = static_cast<char>(header[7] | 0x08);
        header[8] = static_cast<char>((std::max(game.submapper, 0) << 4) | ((game.mapper >> 8) & 0x0F));
        header[9] = static_cast<char>(((prg_units >> 8) & 0x0F) | ((chr_units >> 4) & 0xF0));
        header[10] = static_cast<char>(game.battery ? 0x70 : 0);  // 8 KiB of PRG-NVRAM
        header[11] = static_cast<char>(game.chr_size ? 0 : 0x07);  // else 8 KiB of CHR-RAM
    }
    return header + prg + chr;
}

// The shapes collectors' cartridges come in, beyond random bytes.
enum class Shape {
    Random,
    // Every 8 KiB bank ends in 2 KiB of 0xFF (PRG) or 0x00 (CHR), as linkers pad.
    Padded,
    // Every PRG bank begins and ends alike (shared routines, the vectors);
    // every CHR bank holds the same font and player tiles at its start and middle.
    SharedCode,
    // The upper half repeats the lower one except in its last 8 KiB bank: a
    // sampler that compares bank starts takes it for a mirror.
    PartialRepeat,
    // PRG: the lower half is blank (0xFF), a game placed at the end of a bigger
    // chip; CHR: its first 2 KiB are blank.
    BlankLowerHalf,
    // The whole chip holds the game twice: the game is half the chip's size
    // (CHR of 8 KiB, the smallest, stays whole).
    RepeatedHalves,
};

inline const char* shape_name(Shape shape)
{
    switch (shape) {
    case Shape::Random:
        return "random";
    case Shape::Padded:
        return "padded";
    case Shape::SharedCode:
        return "shared";
    case Shape::PartialRepeat:
        return "partial_repeat";
    case Shape::BlankLowerHalf:
        return "blank_lower_half";
    case Shape::RepeatedHalves:
        return "repeated_halves";
    }
    return "?";
}

// The CHR of a RepeatedHalves image: half the chip, but never below 8 KiB.
inline int repeated_chr_half(int chr_size)
{
    return chr_size >= 2 * kChrUnit ? chr_size / 2 : chr_size;
}

// game_image in one of the collectors' shapes. The bytes the boards' scripts
// rely on (each bank's zero start and the table of bank numbers) stay as
// game_image put them, so the shape never decides a bank switch.
inline QByteArray shaped_image(const GameImage& game, Shape shape, unsigned seed)
{
    if (shape == Shape::RepeatedHalves) {
        GameImage half = game;
        half.prg_size /= 2;
        half.chr_size = repeated_chr_half(game.chr_size);
        half.fixed_size = std::min(half.fixed_size, half.prg_size);
        const QByteArray small = game_image(half, seed);
        QByteArray image = game_image(game, seed).left(16);
        const QByteArray prg = small.mid(16, half.prg_size);
        const QByteArray chr = small.mid(16 + half.prg_size);
        return image + prg + prg + chr + (half.chr_size == game.chr_size ? QByteArray() : chr);
    }
    const QByteArray original = game_image(game, seed);
    QByteArray image = original;
    const auto prg = [&](int at) -> char& { return image.data()[16 + at]; };
    const auto chr = [&](int at) -> char& { return image.data()[16 + game.prg_size + at]; };
    constexpr int kBank = 8 * K;
    std::mt19937 random(seed + 1);
    switch (shape) {
    case Shape::Random:
        break;
    case Shape::Padded:
        for (int bank = 0; bank < game.prg_size; bank += kBank)
            for (int at = kBank - 2 * K; at < kBank; ++at)
                prg(bank + at) = '\xFF';
        for (int bank = 0; bank < game.chr_size; bank += kBank)
            for (int at = kBank - 2 * K; at < kBank; ++at)
                chr(bank + at) = '\0';
        break;
    case Shape::SharedCode: {
        QByteArray common(kBank, '\0');
        for (char& byte : common)
            byte = static_cast<char>(random() & 0x7E);
        for (int bank = 0; bank < game.prg_size; bank += kBank)
            for (const int at : {0, kBank / 2, kBank - 1024})
                for (int i = 0; i < 1024; ++i)
                    prg(bank + at + i) = common[at + i];
        for (int bank = 0; bank < game.chr_size; bank += kBank)
            for (const int at : {0, kBank / 2})
                for (int i = 0; i < 2 * K; ++i)
                    chr(bank + at + i) = common[at + i];
        break;
    }
    case Shape::PartialRepeat:
        for (int at = 0; at < game.prg_size / 2 - kBank; ++at)
            prg(game.prg_size / 2 + at) = prg(at);
        for (int at = 0; at < game.chr_size / 2 - kBank; ++at)
            chr(game.chr_size / 2 + at) = chr(at);
        break;
    case Shape::BlankLowerHalf:
        for (int at = 0; at < game.prg_size / 2; ++at)
            prg(at) = '\xFF';
        for (int at = 0; at < std::min(2 * K, game.chr_size); ++at)
            chr(at) = '\xFF';
        break;
    case Shape::RepeatedHalves:
        break;
    }
    // Back what the scripts stand on: the bank starts and the table of bank numbers.
    const int bank = game.fixed_size ? game.fixed_size : 32 * K;
    for (int at = 0; at < game.prg_size; at += std::min(bank, game.prg_size))
        if (shape != Shape::BlankLowerHalf || at >= game.prg_size / 2)
            image.replace(16 + at, 256, original.mid(16 + at, 256));
    QByteArray table(64, '\0');
    for (int i = 0; i < 64; ++i)
        table[i] = static_cast<char>(i);
    for (int at = original.indexOf(table, 16); at >= 0 && at < 16 + game.prg_size;
         at = original.indexOf(table, at + 64))
        if (shape != Shape::BlankLowerHalf || at >= 16 + game.prg_size / 2)
            image.replace(at, 64, table);
    return image;
}

inline QString size_word(int bytes)
{
    return bytes ? QString::number(bytes / K) + "K" : QStringLiteral("none");
}

inline bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Boards : public ::testing::Test {
public:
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

protected:
    QTemporaryDir dir_;
};

struct DumpCase {
    const char* name;
    GameImage game;
    // More emulator options, e.g. a wiring the board comes in.
    std::vector<std::string> devsim_args = {};
};

inline std::string dump_case_name(const ::testing::TestParamInfo<DumpCase>& info)
{
    return info.param.name;
}

enum class Sizes { Given, Measured };

// The image a dump test puts in the slot under a seed.
using ImageMaker = std::function<QByteArray(unsigned seed)>;

// Dumps the image under every seed through ziriri-cli and compares the file
// with the image. The header the driver writes is not compared, except for
// its size bytes when the script measured the sizes.
inline void expect_byte_exact_dumps(Boards& fixture, const GameImage& game, const std::vector<std::string>& devsim_args,
                                    Sizes sizes, const ImageMaker& make_image)
{
    for (const unsigned seed : power_on_seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QByteArray image = make_image(seed * 7919 + game.mapper);
        ASSERT_TRUE(write_bytes(fixture.path("game.nes"), image));
        std::vector<std::string> args = {"--seed", std::to_string(seed)};
        args.insert(args.end(), devsim_args.begin(), devsim_args.end());
        DevsimMount device(DevsimOptions{fixture.path("game.nes").toStdString(), "", args});
        ASSERT_TRUE(device.ok()) << device.error();
        QStringList arguments = {"dump", "--force", "--mapper", QString::number(game.mapper)};
        if (sizes == Sizes::Given)
            arguments << "--prg" << size_word(game.prg_size) << "--chr" << size_word(game.chr_size);
        QFile::remove(fixture.path("dump.nes"));
        const CliRun dump = fixture.cli(device, arguments << fixture.path("dump.nes"));
        ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
        const QByteArray dumped = read_bytes(fixture.path("dump.nes"));
        ASSERT_EQ(dumped.size(), image.size()) << dump.out.toStdString();
        if (sizes == Sizes::Measured) {
            EXPECT_TRUE(dumped.mid(4, 2) == image.mid(4, 2)) << "the header's sizes are not the cartridge's";
        }
        EXPECT_TRUE(dumped.mid(16) == image.mid(16)) << "the dump differs from the cartridge";
        EXPECT_EQ(device.log().find("refused a read"), std::string::npos) << device.log();
    }
}

inline void expect_byte_exact_dumps(Boards& fixture, const DumpCase& c, Sizes sizes = Sizes::Given)
{
    expect_byte_exact_dumps(fixture, c.game, c.devsim_args, sizes,
                            [&](unsigned seed) { return game_image(c.game, seed); });
}

// A flash board whose only chip is the PRG: the chip kind (--flash-chip),
// its size and the image's.
struct PrgFlashCase {
    const char* name;
    const char* chip;
    int chip_prg;
    int image_prg;
};

inline std::string prg_flash_case_name(const ::testing::TestParamInfo<PrgFlashCase>& info)
{
    return info.param.name;
}

// Flashes the image on the board and checks the chip itself, not a dump: a
// smaller image fills the chip in copies. The chip is left in
// fixture.path("chips.nes") for later mounts.
inline void expect_flash_lands_in_chip(Boards& fixture, const char* board, const PrgFlashCase& c,
                                       const QByteArray& image, const std::vector<std::string>& devsim_args = {})
{
    ASSERT_TRUE(write_bytes(fixture.path("flash.nes"), image));
    // The emulator writes the chip back into this blank image when it stops.
    QByteArray blank = image.left(16) + QByteArray(c.chip_prg, '\xFF');
    blank[4] = static_cast<char>(c.chip_prg / kPrgUnit);
    ASSERT_TRUE(write_bytes(fixture.path("chips.nes"), blank));
    {
        std::vector<std::string> args = {"--flash-chip", c.chip, "--write-back", "--chip-erase-ms", "5"};
        args.insert(args.end(), devsim_args.begin(), devsim_args.end());
        DevsimMount device(DevsimOptions{fixture.path("chips.nes").toStdString(), board, args, false});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun flash = fixture.cli(device, {"flash", fixture.path("flash.nes")});
        ASSERT_EQ(flash.exit_code, 0) << flash.out.toStdString() << device.log();
        EXPECT_EQ(device.log().find("not programmed"), std::string::npos) << device.log();
        EXPECT_TRUE(device.unmount());
    }
    const QByteArray chips = read_bytes(fixture.path("chips.nes"));
    ASSERT_EQ(chips.size(), 16 + c.chip_prg);
    const QByteArray prg = image.mid(16, c.image_prg);
    for (int at = 0; at < c.chip_prg; at += c.image_prg)
        EXPECT_TRUE(chips.mid(16 + at, c.image_prg) == prg) << "PRG chip at " << at;
}

#ifdef ZIRIRI_MAPPER_DIR
// The script's own CHR answer, run straight against the emulated board: the
// board's largest CHR-ROM to read, or 0 for CHR-RAM. ok false when the board
// could not be mounted or the script failed.
struct ScriptChr {
    bool ok = false;
    int chr_size = 0;
    int chr_max = 0;
};

inline ScriptChr script_chr_kind(Boards& fixture, int mapper, const QByteArray& image,
                                 const std::vector<std::string>& devsim_args = {})
{
    if (!write_bytes(fixture.path("measure.nes"), image))
        return {};
    std::vector<std::string> args = {"--seed", "9"};
    args.insert(args.end(), devsim_args.begin(), devsim_args.end());
    DevsimMount device(DevsimOptions{fixture.path("measure.nes").toStdString(), "", args});
    if (!device.ok())
        return {};
    set_device_override(device.path());
    ScriptChr answer;
    if (find_device() != 0 && device_init(0) != 0u) {
        FamicomThread worker;
        worker.operation = DumpRom;
        worker.script_path = QString(ZIRIRI_MAPPER_DIR "/%1.nut").arg(mapper);
        const BoardLimits limits = read_board_limits(&worker);
        const ChrKind kind = measure_chr_kind(&worker, limits.chr_max);
        answer = {limits.found && kind.ok, kind.chr_size, limits.chr_max};
    }
    set_device_override({});
    return answer;
}

// A game whose sizes the user does not know still dumps whole: the script
// tells CHR-ROM (read up to the board's largest) from CHR-RAM (left out).
inline void expect_script_measures(Boards& fixture, const DumpCase& c, const QByteArray& image)
{
    const ScriptChr chr = script_chr_kind(fixture, c.game.mapper, image, c.devsim_args);
    ASSERT_TRUE(chr.ok);
    EXPECT_EQ(chr.chr_size, c.game.chr_size ? chr.chr_max : 0);
}
#endif

// Save memory round trips, shared by the board tests.
struct SaveCase {
    const char* name;
    GameImage game;
    // The RAM size the user chooses, which is also the size of the .sav.
    int save_size;
    // NES 2.0 header byte 10 (PRG-RAM and PRG-NVRAM sizes); -1: as game_image writes it.
    int ram_byte = -1;
};

// NES 2.0 byte 10 for work RAM and battery RAM of these sizes (64 << n bytes).
constexpr int nes2_ram_byte(int work, int battery)
{
    const auto shift = [](int size) {
        int n = 0;
        while (size > 64) {
            size >>= 1;
            ++n;
        }
        return size ? n : 0;
    };
    return shift(work) | (shift(battery) << 4);
}

inline std::string save_case_name(const ::testing::TestParamInfo<SaveCase>& info)
{
    return info.param.name;
}

inline QByteArray random_bytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

class SaveKinds : public Boards, public ::testing::WithParamInterface<SaveCase> {
protected:
    void write_cartridge(unsigned seed)
    {
        QByteArray image = game_image(GetParam().game, seed);
        if (GetParam().ram_byte >= 0)
            image[10] = static_cast<char>(GetParam().ram_byte);
        ASSERT_TRUE(write_bytes(path("cart.nes"), image));
    }
    QStringList settings() const
    {
        const int size = GetParam().save_size;
        return {"--mapper", QString::number(GetParam().game.mapper), "--ram",
                size < K ? QString::number(size) + "B" : size_word(size)};
    }
    DevsimOptions options(const QString& sav, std::vector<std::string> extra) const
    {
        std::vector<std::string> args = {"--sav", sav.toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        return DevsimOptions{path("cart.nes").toStdString(), "", args};
    }
    QStringList backups() const { return QDir(dir_.path()).entryList({"new.backup-*.sav"}); }

    // The save read byte-exact, a new one written and found in the
    // cartridge's .sav (the chip's bytes only, never its mirrors), and the old
    // one backed up, under every power-on seed.
    void expect_round_trips()
    {
        const SaveCase& c = GetParam();
        write_cartridge(21);
        for (const unsigned seed : power_on_seeds()) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const QByteArray old_save = random_bytes(c.save_size, seed);
            const QByteArray new_save = random_bytes(c.save_size, seed + 100);
            const QString sav = path(QString("cart-%1.sav").arg(seed));
            ASSERT_TRUE(write_bytes(sav, old_save));
            ASSERT_TRUE(write_bytes(path("new.sav"), new_save));
            for (const QString& old : backups())
                QFile::remove(path(old));
            {
                DevsimMount device(options(sav, {"--seed", std::to_string(seed)}));
                ASSERT_TRUE(device.ok()) << device.error();
                const CliRun read = cli(device, QStringList{"read-ram", "--force", path("read.sav")} + settings());
                ASSERT_EQ(read.exit_code, 0) << read.out.toStdString() << device.log();
                EXPECT_TRUE(read_bytes(path("read.sav")) == old_save) << "read";
                QFile::remove(path("read.sav"));
                const CliRun write = cli(device, QStringList{"write-ram", path("new.sav")} + settings());
                ASSERT_EQ(write.exit_code, 0) << write.out.toStdString();
                EXPECT_TRUE(device.unmount());
            }
            EXPECT_TRUE(read_bytes(sav) == new_save) << "the cartridge's save file";
            ASSERT_EQ(backups().size(), 1);
            EXPECT_TRUE(read_bytes(path(backups().first())) == old_save) << "backup";
        }
    }

    // One write lands wrong: the read-back catches it, and the old save is kept.
    void expect_failed_write_keeps_backup()
    {
        const SaveCase& c = GetParam();
        write_cartridge(22);
        const QByteArray old_save = random_bytes(c.save_size, 7);
        ASSERT_TRUE(write_bytes(path("cart.sav"), old_save));
        ASSERT_TRUE(write_bytes(path("new.sav"), random_bytes(c.save_size, 8)));
        DevsimMount device(options(path("cart.sav"), {"--corrupt-write", std::to_string(c.save_size / 2)}));
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun write = cli(device, QStringList{"write-ram", path("new.sav")} + settings());
        EXPECT_EQ(write.exit_code, 1) << write.out.toStdString();
        ASSERT_EQ(backups().size(), 1);
        EXPECT_TRUE(read_bytes(path(backups().first())) == old_save);
        EXPECT_TRUE(write.out.contains(backups().first())) << write.out.toStdString();
    }
};

}  // namespace ziriri::test
