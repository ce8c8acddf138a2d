// The command line's operations end to end, against the device emulator.
#include "tests/cli/cli_process.h"
#include "tests/support/devsim_mount.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

namespace ziriri::testing {
namespace {

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray save_pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 31 + seed) ^ (i >> 8));
    return data;
}

class CliOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!fuse_available(&why))
            GTEST_SKIP() << "no FUSE: " << why;
        ASSERT_TRUE(dir_.isValid());
    }

    // Mounts the emulator; the test fails when it cannot.
    bool mount(const std::string& image, std::vector<std::string> extra = {}, const std::string& board = {})
    {
        DevsimOptions options;
        options.image = image;
        options.board = board;
        options.extra_args = std::move(extra);
        device_ = std::make_unique<DevsimMount>(options);
        EXPECT_TRUE(device_->ok()) << device_->error();
        return device_->ok();
    }

    QString device() const { return QString::fromStdString(device_->path()); }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    QByteArray image_data() const { return read_file(QString::fromStdString(device_->image())).mid(16); }

    CliRun cli(const QStringList& arguments, const std::function<void(QProcess&)>& started = {})
    {
        return run_cli(arguments + QStringList{QStringLiteral("--device"), device()}, started);
    }

    QTemporaryDir dir_;
    std::unique_ptr<DevsimMount> device_;
};

TEST_F(CliOnDevice, InfoIdentifiesAndDumpAutoReadsTheWholeCartridge)
{
    if (!mount(demo_image("mmc3.nes")))
        return;
    const CliRun info = cli({"info"});
    EXPECT_EQ(info.exit_code, 0) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("\n--Cartridge information--\nTitle: Ziriri Demo MMC3 (Homebrew)\n")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("PRG Size: 256KB\nCHR Size: 128KB\n")));

    const CliRun dump = cli({"dump", "--auto", path("auto.nes")});
    EXPECT_EQ(dump.exit_code, 0) << dump.out.toStdString() << dump.err.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Reading data from ROM to file:\n") + path("auto.nes")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("PRG CRC: 0xec42f652\nCHR CRC: 0xf57c986b\n")))
        << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Verified: Ziriri Demo MMC3 (Homebrew) (PRG and CHR match a known dump).")))
        << dump.out.toStdString();
    // The file is checked and its checksums logged once both reads agree.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Both reads are identical.\nPRG CRC: 0x")));
    EXPECT_TRUE(dump.out.endsWith(QStringLiteral(">Success!\n")));
    const QByteArray dumped = read_file(path("auto.nes"));
    EXPECT_EQ(dumped.mid(16), image_data());
    // The catalogue row's save flag selects the save memory: the battery bit stays.
    EXPECT_EQ(dumped.left(8), QByteArray("NES\x1a\x10\x10\x43\x00", 8));
}

TEST_F(CliOnDevice, ExplicitSettingsWinOverAuto)
{
    if (!mount(demo_image("mmc3.nes")))
        return;
    const CliRun dump = cli({"dump", "--auto", "--no-verify", "--prg", "128K", "--chr", "none", path("part.nes")});
    EXPECT_EQ(dump.exit_code, 0) << dump.out.toStdString();
    const QByteArray dumped = read_file(path("part.nes"));
    EXPECT_EQ(dumped.size(), 16 + 131072);
    EXPECT_EQ(dumped.left(8), QByteArray("NES\x1a\x08\x00\x43\x00", 8));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Warning: the dump differs from Ziriri Demo MMC3 (Homebrew), the "
                                                 "cartridge Info identified: its sizes do not fit")))
        << dump.out.toStdString();
}

TEST_F(CliOnDevice, Nes2HeaderOnRequest)
{
    if (!mount(demo_image("mmc3.nes")))
        return;
    const CliRun dump = cli({"dump", "--auto", "--no-verify", "--nes2", path("nes2.nes")});
    EXPECT_EQ(dump.exit_code, 0) << dump.out.toStdString();
    // NES 2.0 identifier, no submapper, 8 KiB battery-backed PRG-NVRAM (shift 7), CHR ROM only.
    EXPECT_EQ(read_file(path("nes2.nes")).left(12), QByteArray("NES\x1a\x10\x10\x43\x08\x00\x00\x70\x00", 12));
}

TEST_F(CliOnDevice, AutoRefusesACartridgeItCannotIdentify)
{
    TestImage unknown;
    unknown.number = 0x77;
    std::string why;
    ASSERT_TRUE(make_test_image(path("unknown.nes").toStdString(), unknown, &why)) << why;
    if (!mount(path("unknown.nes").toStdString()))
        return;
    const CliRun dump = cli({"dump", "--auto", path("out.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.contains(QStringLiteral("Cartridge information is not in built-in database.")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("--auto: the cartridge was not identified")));
    EXPECT_FALSE(QFile::exists(path("out.nes")));
}

TEST_F(CliOnDevice, DumpWithExplicitSettingsMatchesTheImage)
{
    if (!mount(demo_image("nrom.nes")))
        return;
    const CliRun dump =
        cli({"dump", "--no-verify", "--prg", "32K", "--chr", "8K", "--mirroring", "vertical", path("nrom.nes")});
    EXPECT_EQ(dump.exit_code, 0) << dump.out.toStdString();
    EXPECT_FALSE(dump.out.contains(QStringLiteral("second time")));
    const QByteArray dumped = read_file(path("nrom.nes"));
    EXPECT_EQ(dumped.left(8), QByteArray("NES\x1a\x02\x01\x01\x00", 8));
    EXPECT_EQ(dumped.mid(16), image_data());
}

TEST_F(CliOnDevice, VerifyCatchesAWindowThatChangesAndWritesNoFile)
{
    if (!mount(demo_image("nrom.nes"), {"--unstable"}))
        return;
    ASSERT_TRUE(write_file(path("kept.nes"), "earlier dump"));
    const CliRun dump = cli({"dump", "--prg", "32K", "--chr", "8K", path("kept.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(
        dump.out.contains(QStringLiteral("The two reads of the cartridge differ in:\n  PRG bank 0 (0x00000-0x03fff)")))
        << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("No file was written.\n>Operation failure.\n")));
    EXPECT_EQ(read_file(path("kept.nes")), QByteArray("earlier dump"));
}

TEST_F(CliOnDevice, ReadRamWriteRamBacksUpAndReadsBack)
{
    const QByteArray before = save_pattern(8192, 1);
    ASSERT_TRUE(write_file(path("cart.sav"), before));
    if (!mount(demo_image("mmc3.nes"), {"--sav", path("cart.sav").toStdString()}))
        return;
    const QStringList settings = {"--mapper", "4", "--ram", "8K"};

    const CliRun read = cli(QStringList{"read-ram", path("read.sav")} + settings);
    EXPECT_EQ(read.exit_code, 0) << read.out.toStdString();
    EXPECT_TRUE(read.out.contains(QStringLiteral("Reading save to file:\n") + path("read.sav")));
    EXPECT_EQ(read_file(path("read.sav")), before);

    const QByteArray wanted = save_pattern(8192, 2);
    ASSERT_TRUE(write_file(path("new.sav"), wanted));
    const CliRun write = cli(QStringList{"write-ram", path("new.sav")} + settings);
    EXPECT_EQ(write.exit_code, 0) << write.out.toStdString();
    EXPECT_TRUE(write.out.contains(QStringLiteral("The save memory holds what the file holds.\n>Success!\n")))
        << write.out.toStdString();
    const QStringList backups = QDir(dir_.path()).entryList({"new.backup-*.sav"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(read_file(dir_.filePath(backups.first())), before);

    // A second write keeps the first backup and adds another.
    const CliRun again = cli(QStringList{"write-ram", path("new.sav")} + settings);
    EXPECT_EQ(again.exit_code, 0);
    const QStringList both = QDir(dir_.path()).entryList({"new.backup-*.sav"}, QDir::Files, QDir::Name);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(read_file(dir_.filePath(backups.first())), before);
    EXPECT_EQ(read_file(dir_.filePath(both.at(0) == backups.first() ? both.at(1) : both.at(0))), wanted);

    const CliRun unsaved = cli(QStringList{"write-ram", "--no-backup", path("new.sav")} + settings);
    EXPECT_EQ(unsaved.exit_code, 0);
    EXPECT_EQ(QDir(dir_.path()).entryList({"new.backup-*.sav"}).size(), 2);

    const CliRun check = cli(QStringList{"read-ram", path("check.sav")} + settings);
    EXPECT_EQ(check.exit_code, 0);
    EXPECT_EQ(read_file(path("check.sav")), wanted);
}

// Refused from the script's board table, before the device is touched.
TEST_F(CliOnDevice, ASaveSizeLargerThanTheBoardsIsRefused)
{
    if (!mount(demo_image("mmc3.nes")))
        return;
    const struct {
        const char* mapper;
        const char* ram;
        int bytes;
        const char* message;
    } cases[] = {
        {"4", "16K", 16384, "The TxROM (MMC3) board holds at most 8 KiB of save memory; 16 KiB is more than it can have."},
        {"80", "256B", 256,
         "The Taito X1-005 board holds at most 128 bytes of save memory; 256 bytes is more than it can have."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file(path("big.sav"), save_pattern(c.bytes, 4)));
        const CliRun write = cli({"write-ram", path("big.sav"), "--mapper", c.mapper, "--ram", c.ram});
        EXPECT_EQ(write.exit_code, 1);
        EXPECT_TRUE(write.out.contains(QString::fromUtf8(c.message))) << write.out.toStdString();
        EXPECT_FALSE(write.out.contains(QStringLiteral("Start read SRAM")));
        EXPECT_TRUE(write.out.endsWith(QStringLiteral(">Operation failure.\n")));
    }
}

TEST_F(CliOnDevice, WriteRamRefusesAShortFileBeforeTouchingAnything)
{
    if (!mount(demo_image("mmc3.nes")))
        return;
    ASSERT_TRUE(write_file(path("short.sav"), save_pattern(100, 3)));
    const CliRun write = cli({"write-ram", path("short.sav"), "--mapper", "4", "--ram", "8K"});
    EXPECT_EQ(write.exit_code, 1);
    EXPECT_TRUE(write.out.contains(path("short.sav") +
                                   " holds 100 bytes, but the save memory holds 8192 bytes. Nothing was written.\n"
                                   ">Operation failure.\n"))
        << write.out.toStdString();
    EXPECT_TRUE(QDir(dir_.path()).entryList({"short.backup-*"}).isEmpty());
}

TEST_F(CliOnDevice, FlashThenDumpReturnsTheImage)
{
    if (!mount({}, {}, "flash-nrom"))
        return;
    const QString source = QString::fromStdString(demo_image("flash-nrom.nes"));
    const CliRun flash = cli({"flash", source});
    EXPECT_EQ(flash.exit_code, 0) << flash.out.toStdString() << device_->log();
    EXPECT_TRUE(flash.out.contains(QStringLiteral("Writing rom to cartridge from file:\n") + source));
    const CliRun dump = cli({"dump", "--prg", "32K", "--chr", "8K", path("flashed.nes")});
    EXPECT_EQ(dump.exit_code, 0) << dump.out.toStdString();
    EXPECT_EQ(read_file(path("flashed.nes")).mid(16), read_file(source).mid(16));
}

TEST_F(CliOnDevice, CtrlCStopsAFlashWaitingForAnErase)
{
    if (!mount({}, {"--erase-never"}, "flash-nrom"))
        return;
    const QString source = QString::fromStdString(demo_image("flash-nrom.nes"));
    const CliRun flash = cli({"flash", source}, [](QProcess& process) {
        // The erase has begun: the run has cleared any earlier request.
        while (!process.readAllStandardOutput().contains("Start erase"))
            ASSERT_TRUE(process.waitForReadyRead(30000));
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    });
    EXPECT_FALSE(flash.crashed);
    EXPECT_EQ(flash.exit_code, 1) << flash.out.toStdString();
    EXPECT_TRUE(flash.out.endsWith(QStringLiteral(">Operation failure.\n"))) << flash.out.toStdString();
}

TEST_F(CliOnDevice, CtrlCStopsADumpBetweenBatchesAndWritesNoFile)
{
    if (!mount(demo_image("mmc3.nes"), {"--latency-us", "100000"}))
        return;
    ASSERT_TRUE(write_file(path("kept.nes"), "earlier dump"));
    bool interrupted = false;
    const CliRun dump =
        cli({"dump", "--no-verify", "--mapper", "4", "--prg", "256K", "--chr", "128K", path("kept.nes")},
            [&](QProcess& process) {
                while (!process.readAllStandardError().contains("Progress:"))
                    ASSERT_TRUE(process.waitForReadyRead(30000));
                ::kill(static_cast<pid_t>(process.processId()), SIGINT);
                interrupted = true;
            });
    ASSERT_TRUE(interrupted);
    EXPECT_FALSE(dump.crashed);
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.endsWith(QStringLiteral(">Operation failure.\n"))) << dump.out.toStdString();
    EXPECT_EQ(read_file(path("kept.nes")), QByteArray("earlier dump"));
}

TEST_F(CliOnDevice, JsonDumpGivesOneObjectPerLine)
{
    if (!mount(demo_image("nrom.nes")))
        return;
    const CliRun dump = cli({"dump", "--json", "--no-verify", "--prg", "32K", "--chr", "8K", path("j.nes")});
    EXPECT_EQ(dump.exit_code, 0);
    const QStringList lines = dump.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    QStringList types;
    for (const QString& line : lines) {
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
        ASSERT_TRUE(document.isObject()) << line.toStdString();
        types << document.object().value("type").toString();
    }
    EXPECT_TRUE(types.contains(QStringLiteral("progress")));
    EXPECT_EQ(types.last(), QStringLiteral("verdict"));
    EXPECT_TRUE(QJsonDocument::fromJson(lines.last().toUtf8()).object().value("success").toBool());
    EXPECT_TRUE(dump.err.isEmpty());
}

TEST_F(CliOnDevice, ListDevicesNamesTheEmulatedDevice)
{
    if (!mount(demo_image("nrom.nes")))
        return;
    const CliRun list = cli({"list-devices"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_TRUE(list.out.startsWith(device() + QStringLiteral("  "))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("  device (identity 0x")));
}

}  // namespace
}  // namespace ziriri::testing

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
