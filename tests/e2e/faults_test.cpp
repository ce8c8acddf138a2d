// A careful user's bad day: dirty contacts, an empty slot, a device that
// fails or disappears, a cartridge that is not what the settings say, two
// programs at once. Each fault ends with a failure that says why, and no
// data is lost: an earlier file stays as it was, the cartridge keeps its
// save or a faithful backup holds it, and a failed read writes no file.
#include "tests/e2e/board_harness.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "device/device_link.h"
#include "device/device_lock.h"
#include "device/platform.h"
#include "engine/verified_job.h"

namespace ziriri::test {
namespace {

using testing::demo_image;

// Everything in the folder but the files a case put there: leftovers of a
// temporary file or a backup.
QStringList other_files(const QString& folder, const QStringList& expected)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

std::string text_of(const CliRun& run, const DevsimMount& device)
{
    return run.out.toStdString() + run.err.toStdString() + "\n--- emulator ---\n" + device.log();
}

// ---- Reads: the earlier output file stays, nothing else is left behind. ----

enum class Output { Existing, Fifo, MissingFolder };

struct ReadFault {
    const char* name;
    std::vector<std::string> devsim_args;
    QStringList command;  // the output file follows
    QStringList said;
    // Lines that must not appear: the job stopped before them.
    QStringList not_said = {};
    Output output = Output::Existing;
};

// --force: the cases leave an earlier file in the way, which must survive a failure.
const QStringList kDump = {"dump", "--force", "--mapper", "4", "--prg", "256K", "--chr", "128K"};
const QStringList kReadRam = {"read-ram", "--force", "--mapper", "4", "--ram", "8K"};

const ReadFault kReadFaults[] = {
    {"dump_dirty_contact", {"--unstable"}, kDump,
     {"The two reads of the cartridge differ in:", "A dirty contact or a wrong setting. No file was written."}},
    {"read_ram_dirty_contact", {"--unstable"}, kReadRam,
     {"The two reads of the save memory differ in ", "A dirty contact or a wrong setting. No file was written."}},
    {"dump_empty_slot", {"--empty-slot"}, kDump, {"no cartridge, or a blank chip", "No file was written."},
     {"second time"}},
    // The script finds no RAM that takes a pattern before anything is read.
    {"read_ram_empty_slot", {"--empty-slot"}, kReadRam,
     {"the save RAM answers neither as an MMC3's nor as an MMC6's"}},
    {"dump_prg_larger_than_the_board", {}, {"dump", "--force", "--mapper", "4", "--prg", "2048K", "--chr", "128K"},
     {"The TxROM (MMC3) board holds at most 1024 KiB of PRG; 2048 KiB is more than it can have."},
     {"Start dump PRG..."}},
    {"dump_chr_larger_than_the_board", {}, {"dump", "--force", "--mapper", "4", "--prg", "256K", "--chr", "1024K"},
     {"The TxROM (MMC3) board holds at most 256 KiB of CHR; 1024 KiB is more than it can have."},
     {"Start dump PRG..."}},
    {"dump_unplugged", {"--unplug-after", "30"}, kDump,
     {"The device failed a request; the operation is incomplete."}},
    {"dump_to_a_fifo", {}, kDump, {"is not a regular file. Nothing was read."}, {"Start dump PRG..."}, Output::Fifo},
    {"dump_into_a_missing_folder", {}, kDump, {"Nothing was read."}, {"Start dump PRG..."},
     Output::MissingFolder},
};

class ReadFaults : public Boards, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(ReadFaults, FailWithAReasonAndWriteNoFile)
{
    const ReadFault& c = GetParam();
    std::vector<std::string> args = c.devsim_args;
    args.push_back("--verbose");
    DevsimMount device(DevsimOptions{demo_image("mmc3.nes"), "", args});
    ASSERT_TRUE(device.ok()) << device.error();

    QString output = path("out.bin");
    if (c.output == Output::Existing) {
        ASSERT_TRUE(write_bytes(output, kEarlier));
    }
    if (c.output == Output::Fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(output).constData(), 0600), 0);
    }
    if (c.output == Output::MissingFolder)
        output = path("missing/out.bin");

    const CliRun run = cli(device, c.command + QStringList{output});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 1) << text_of(run, device);
    EXPECT_TRUE(run.out.endsWith(">Operation failure.\n")) << text_of(run, device);
    for (const QString& line : c.said)
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
    for (const QString& line : c.not_said)
        EXPECT_FALSE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
    if (c.not_said.contains("Start dump PRG...")) {
        EXPECT_EQ(device.log().find("Init:"), std::string::npos) << "the device was touched";
    }
    if (c.output == Output::Existing) {
        EXPECT_EQ(read_bytes(output), kEarlier);
    }
    EXPECT_EQ(other_files(dir_.path(), {"out.bin"}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadFaults, ::testing::ValuesIn(kReadFaults),
                         [](const ::testing::TestParamInfo<ReadFault>& info) { return std::string(info.param.name); });

// ---- Write RAM: the cartridge's save, or a faithful backup, holds the old save. ----

struct SaveFault {
    const char* name;
    std::vector<std::string> devsim_args;
    QStringList said;
    bool backup_kept;           // a backup beside the file holds the old save
    bool cartridge_keeps_save;  // the cartridge's save memory was not written
};

const SaveFault kSaveFaults[] = {
    // The two reads of the old save disagree: no faithful backup, so nothing is written.
    {"backup_on_a_dirty_contact", {"--unstable"},
     {"The two reads of the current save memory differ in ", "No faithful backup could be made. Nothing was written."},
     false, true},
    // The batches before this one make the two backup reads (each with the
    // script's check of which RAM the MMC3/MMC6 board carries, patterns
    // written and put back) and the write's Init, check and RAM enable; the
    // write itself fails.
    {"device_fails_during_the_write", {"--fail-cmd-after", "33"},
     {"The device failed a request; the operation is incomplete.", "The earlier save memory is in "}, true, true},
    {"write_does_not_read_back", {"--corrupt-write", "100"},
     {"WRITE NOT VERIFIED: the save memory differs from ", "The earlier save memory is in "}, true, false},
};

class SaveFaults : public Boards, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaults, NeverLoseTheOldSave)
{
    const SaveFault& c = GetParam();
    const QByteArray old_save = save_bytes(8 * K, 1);
    const QByteArray new_save = save_bytes(8 * K, 2);
    ASSERT_TRUE(write_bytes(path("cart.sav"), old_save));
    ASSERT_TRUE(write_bytes(path("new.sav"), new_save));
    std::vector<std::string> args = {"--sav", path("cart.sav").toStdString()};
    args.insert(args.end(), c.devsim_args.begin(), c.devsim_args.end());
    CliRun run;
    {
        DevsimMount device(DevsimOptions{demo_image("mmc3.nes"), "", args});
        ASSERT_TRUE(device.ok()) << device.error();
        run = cli(device, {"write-ram", "--mapper", "4", "--ram", "8K", path("new.sav")});
        EXPECT_EQ(run.exit_code, 1) << text_of(run, device);
        for (const QString& line : c.said)
            EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
        EXPECT_TRUE(device.unmount());
    }
    const QStringList backups = QDir(dir_.path()).entryList({"new.backup-*.sav"});
    if (c.backup_kept) {
        ASSERT_EQ(backups.size(), 1);
        EXPECT_TRUE(read_bytes(path(backups.first())) == old_save);
        EXPECT_TRUE(run.out.contains(backups.first()));
    } else {
        EXPECT_TRUE(backups.isEmpty());
    }
    if (c.cartridge_keeps_save) {
        EXPECT_TRUE(read_bytes(path("cart.sav")) == old_save) << "the cartridge's save changed";
    }
    EXPECT_TRUE(read_bytes(path("new.sav")) == new_save);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaults, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

// ---- FLASH: refused before the erase when it cannot succeed, checked after. ----

struct FlashFault {
    const char* name;
    std::string board;  // empty: the mask-ROM demo cartridge
    std::vector<std::string> devsim_args;
    GameImage image;
    QStringList said;
    QStringList not_said;
};

const FlashFault kFlashFaults[] = {
    {"mask_rom_cartridge", "", {}, {4, 256 * K, 128 * K},
     {"not a rewritable cartridge", "The erase did not start; nothing more was done."},
     {"Erase PRG finish.", "Start flash PRG..."}},
    {"image_larger_than_the_chip", "flash-mmc3", {"--prg-size", "128K", "--chr-size", "128K"}, {4, 256 * K, 128 * K},
     {"the image's PRG (256 KiB) is larger than the flash chip (128 KiB)"},
     {"Erase PRG finish.", "Start flash PRG..."}},
    {"image_larger_than_the_board", "flash-mmc3", {}, {4, 1024 * K, 128 * K},
     {"The TxROM (MMC3) flash board holds at most 512 KiB of PRG; 1024 KiB is more than it can have."},
     {"Start erase PRG..."}},
    {"erase_command_fails", "flash-mmc3", {"--fail-cmd-after", "2"}, {4, 256 * K, 128 * K},
     {"The erase did not start; nothing more was done."}, {"Erase PRG finish."}},
    {"a_byte_programmed_wrong", "flash-mmc3", {"--corrupt-program", "1000"}, {4, 256 * K, 128 * K},
     {"The cartridge differs from the image in:\n  PRG bank 0 (0x00000-0x03fff)\n",
      "FLASH NOT VERIFIED: the cartridge does not hold the image."},
     {"The cartridge holds the image."}},
};

class FlashFaults : public Boards, public ::testing::WithParamInterface<FlashFault> {};

TEST_P(FlashFaults, FailWithAReason)
{
    const FlashFault& c = GetParam();
    ASSERT_TRUE(write_bytes(path("flash.nes"), game_image(c.image, 5)));
    std::vector<std::string> args = c.devsim_args;
    args.insert(args.end(), {"--chip-erase-ms", "5", "--verbose"});
    DevsimMount device(DevsimOptions{c.board.empty() ? demo_image("mmc3.nes") : "", c.board, args});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"flash", path("flash.nes")});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 1) << text_of(run, device);
    for (const QString& line : c.said)
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
    for (const QString& line : c.not_said)
        EXPECT_FALSE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
}

INSTANTIATE_TEST_SUITE_P(Faults, FlashFaults, ::testing::ValuesIn(kFlashFaults),
                         [](const ::testing::TestParamInfo<FlashFault>& info) { return std::string(info.param.name); });

// A 256 KiB image on a 512 KiB board is read back and found whole.
TEST_F(Boards, FlashOfASmallerImageIsVerified)
{
    ASSERT_TRUE(write_bytes(path("flash.nes"), game_image({4, 256 * K, 128 * K}, 6)));
    DevsimMount device(DevsimOptions{"", "flash-mmc3", {"--prg-size", "512K", "--chr-size", "256K",
                                                        "--chip-erase-ms", "5"}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"flash", path("flash.nes")});
    EXPECT_EQ(run.exit_code, 0) << text_of(run, device);
    EXPECT_TRUE(run.out.contains("The cartridge holds the image.\n>Success!\n")) << text_of(run, device);
}

// The device disappears while an erase runs: the wait ends with a reason
// instead of lasting until Cancel.
TEST_F(Boards, DeviceGoneDuringTheEraseEndsTheWait)
{
    ASSERT_TRUE(write_bytes(path("flash.nes"), game_image({4, 256 * K, 128 * K}, 7)));
    DevsimMount device(DevsimOptions{"", "flash-mmc3", {"--erase-never"}});
    ASSERT_TRUE(device.ok()) << device.error();
    const QStringList arguments = {"flash", path("flash.nes"), "--device", QString::fromStdString(device.path())};
    const CliRun run = testing::run_cli(arguments, [&](QProcess& process) {
        process.setReadChannel(QProcess::StandardOutput);
        while (!process.canReadLine() || !process.peek(1 << 16).contains("Start erase PRG..."))
            if (!process.waitForReadyRead(30000))
                return;
        // Past the chip's identification, into the polls.
        QThread::msleep(2500);
        device.unmount();
    });
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.contains("Start erase PRG...\nThe device stopped answering while the chip was erased.\n"))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Start flash PRG..."));
}

// ---- Files: odd files refused up front, backups as private as the save. ----

TEST_F(Boards, AFifoGivenAsTheImageIsRefusedAtOnce)
{
    DevsimMount device(DevsimOptions{"", "flash-nrom", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.nes")).constData(), 0600), 0);
    for (const QStringList& command : {QStringList{"flash", path("pipe.nes")},
                                       QStringList{"write-ram", "--mapper", "0", "--ram", "8K", path("pipe.nes")}}) {
        SCOPED_TRACE(command.first().toStdString());
        const CliRun run = cli(device, command);
        EXPECT_FALSE(run.crashed) << "blocked on the FIFO";
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.out.contains(path("pipe.nes") + " is not a regular file.")) << run.out.toStdString();
    }
}

TEST_F(Boards, TheBackupKeepsTheSavesPermissions)
{
    ASSERT_TRUE(write_bytes(path("new.sav"), save_bytes(8 * K, 3)));
    ASSERT_TRUE(QFile::setPermissions(path("new.sav"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    DevsimMount device(DevsimOptions{demo_image("mmc3.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"write-ram", "--mapper", "4", "--ram", "8K", path("new.sav")});
    ASSERT_EQ(run.exit_code, 0) << text_of(run, device);
    const QStringList backups = QDir(dir_.path()).entryList({"new.backup-*.sav"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(QFile::permissions(path(backups.first())), QFile::permissions(path("new.sav")));
}

// The dump goes through a temporary file beside the output, so a temporary
// folder that cannot be written does not matter.
TEST_F(Boards, AnUnusableTemporaryFolderDoesNotFailADump)
{
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("no-such-folder").toLocal8Bit());
    const CliRun run = cli(device, {"dump", "--mapper", "0", "--prg", "32K", "--chr", "8K", path("game.nes")});
    qputenv("TMPDIR", saved);
    EXPECT_EQ(run.exit_code, 0) << text_of(run, device);
    EXPECT_EQ(read_bytes(path("game.nes")).size(), 16 + 40 * K);
}

TEST_F(Boards, ABlankChipIsDumpedOnPurpose)
{
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {"--empty-slot"}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"dump", "--allow-blank", "--mapper", "0", "--prg", "32K", "--chr", "8K",
                                    path("blank.nes")});
    EXPECT_EQ(run.exit_code, 0) << text_of(run, device);
    EXPECT_TRUE(read_bytes(path("blank.nes")).mid(16) == QByteArray(40 * K, '\xFF'));
}

// ---- One program per device. ----

// A second program is refused at once, naming the one that holds the device;
// the first one's dump is untouched.
TEST_F(Boards, ASecondProgramIsRefusedNamingTheFirst)
{
    DevsimMount device(DevsimOptions{demo_image("mmc3.nes"), "", {"--latency-us", "20000"}});
    ASSERT_TRUE(device.ok()) << device.error();
    QProcess first;
    // The first program runs as under sudo or cron: other temporary and
    // runtime folders. It locks the same device all the same.
    QProcessEnvironment elsewhere = QProcessEnvironment::systemEnvironment();
    const QString other_folder = QFileInfo(path("first.nes")).absolutePath();
    elsewhere.insert("TMPDIR", other_folder);
    elsewhere.insert("XDG_RUNTIME_DIR", other_folder);
    first.setProcessEnvironment(elsewhere);
    first.start(QStringLiteral(ZIRIRI_CLI_EXECUTABLE),
                kDump + QStringList{path("first.nes"), "--device", QString::fromStdString(device.path())});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray first_out;
    while (!first_out.contains("Start dump PRG...")) {
        ASSERT_TRUE(first.waitForReadyRead(30000)) << first_out.toStdString();
        first_out += first.readAllStandardOutput();
    }

    const CliRun second = cli(device, kDump + QStringList{path("second.nes")});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_TRUE(second.out.contains(
        QString("The device is in use by ziriri-cli (pid %1). Try again once it has finished.").arg(first.processId())))
        << second.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("second.nes")));

    ASSERT_TRUE(first.waitForFinished(120000));
    first_out += first.readAllStandardOutput();
    EXPECT_EQ(first.exitCode(), 0) << first_out.toStdString();
    const QByteArray image = read_bytes(QString::fromStdString(device.image()));
    EXPECT_TRUE(read_bytes(path("first.nes")).mid(16) == image.mid(16));
}

// Two devices attached: nothing is done to either until the user names one,
// and then the log names the one used.
TEST_F(Boards, TwoDevicesAreListedAndNeitherIsUsedUntilOneIsNamed)
{
    DevsimMount first(DevsimOptions{demo_image("nrom.nes"), "", {}});
    DevsimMount second(DevsimOptions{demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(first.ok() && second.ok()) << first.error() << second.error();
    class BothAttached : public LinuxPlatform {
    public:
        std::vector<MountedVolume> volumes;
        std::vector<MountedVolume> mounted_volumes() override { return volumes; }
        BlockDeviceFacts block_device_facts(const MountedVolume&) override { return {true, true}; }
    } platform;
    platform.volumes = {{first.path(), "devsim", "fuse", 0, 0}, {second.path(), "devsim", "fuse", 0, 0}};
    set_platform(&platform);
    DeviceLock lock;
    QString message;
    QString warning;
    EXPECT_FALSE(lock_device(lock, &message, &warning));
    EXPECT_TRUE(message.startsWith("More than one device is attached: ")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(first.path())));
    EXPECT_TRUE(message.contains(QString::fromStdString(second.path())));
    EXPECT_FALSE(lock.held());

    set_device_override(second.path());
    VerifiedJob job;
    QStringList events;
    QObject::connect(&job, &VerifiedJob::log, [&](const QString& text) { events << text; });
    JobRequest request;
    request.operation = DumpRom;
    request.settings.prg_size = 32 * K;
    request.settings.chr_size = 8 * K;
    request.file_path = path("named.nes");
    request.script_path = QStringLiteral(ZIRIRI_MAPPER_DIR "/0.nut");
    EXPECT_TRUE(job.execute(request)) << events.join('\n').toStdString();
    set_device_override({});
    set_platform(nullptr);
    EXPECT_TRUE(events.contains("Device: " + QString::fromStdString(second.path()))) << events.join('\n').toStdString();
}

// A folder that imitates the device is refused by name; a FIFO in it does
// not block, a link in it is not followed, and nothing in it is written.
TEST_F(Boards, AnImitationOfTheDeviceIsRefusedByName)
{
    QTemporaryDir fake;
    const QString folder = fake.path();
    QFile users(folder + "/users-file");
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("keep me");
    users.close();
    QFile info(folder + "/V-DRIVER.DMP");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(QByteArray(0x10000, '\x5A'));
    info.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/DUMP.ROM").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + "/users-file", folder + "/CMD.CMD"));
    for (const char* command : {"info", "list-devices"}) {
        SCOPED_TRACE(command);
        const CliRun run = testing::run_cli({command, "--device", folder});
        EXPECT_EQ(run.exit_code, 1) << run.out.toStdString();
        if (QString(command) == "info")
            EXPECT_TRUE(run.out.contains(folder + " is not the device: DUMP.ROM is not a regular file"))
                << run.out.toStdString();
    }
    QFile::remove(folder + "/DUMP.ROM");
    QFile window(folder + "/DUMP.ROM");
    ASSERT_TRUE(window.open(QIODevice::WriteOnly));
    window.resize(std::int64_t{8} << 30);
    window.close();
    QFile::remove(folder + "/CMD.CMD");
    QFile command(folder + "/CMD.CMD");
    ASSERT_TRUE(command.open(QIODevice::WriteOnly));
    command.close();
    const CliRun sparse = testing::run_cli({"dump", "--mapper", "0", "--prg", "32K", "--chr", "8K", "--device",
                                            folder, path("sparse.nes")});
    EXPECT_EQ(sparse.exit_code, 1);
    EXPECT_TRUE(sparse.out.contains("DUMP.ROM has a size that the device's file never has")) << sparse.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("sparse.nes")));

    window.resize(0x20000);
    const CliRun identity = testing::run_cli({"info", "--device", folder});
    EXPECT_EQ(identity.exit_code, 1);
    EXPECT_TRUE(identity.out.contains("its identity is 0x5a5a/0x5a, the device's is 0x0300/0x5a"))
        << identity.out.toStdString();
    users.open(QIODevice::ReadOnly);
    EXPECT_EQ(users.readAll(), "keep me");
    EXPECT_EQ(QFileInfo(folder + "/CMD.CMD").size(), 0);
}

// The window runs its jobs in its own process: a job there holds the device
// against the command line, and the other way round.
TEST_F(Boards, TheLockIsSharedBetweenTheWindowAndTheCommandLine)
{
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    DeviceLock held;
    ASSERT_TRUE(held.acquire(device.path()));
    const CliRun refused = cli(device, {"info"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.out.contains(QString("The device is in use by e2e_faults_test (pid %1).").arg(::getpid())))
        << refused.out.toStdString();
    held.release();

    // A job of the window's core holds the device while its script runs.
    set_device_override(device.path());
    VerifiedJob job;
    QStringList events;
    CliRun during;
    QObject::connect(&job, &VerifiedJob::log, [&](const QString& text) {
        events << text;
        if (text == "Start dump PRG...")
            during = cli(device, {"info"});
    });
    QObject::connect(&job, &VerifiedJob::done,
                     [&](bool ok, const QString& message) { events << QString("done %1 %2").arg(ok).arg(message); });
    JobRequest request;
    request.operation = DumpRom;
    request.settings.prg_size = 32 * K;
    request.settings.chr_size = 8 * K;
    request.file_path = path("window.nes");
    request.script_path = QStringLiteral(ZIRIRI_MAPPER_DIR "/0.nut");
    EXPECT_TRUE(job.execute(request)) << events.join('\n').toStdString();
    set_device_override({});
    EXPECT_EQ(events.last(), "done 1 ");
    EXPECT_TRUE(QFile::exists(path("window.nes")));
    EXPECT_EQ(during.exit_code, 1);
    EXPECT_TRUE(during.out.contains(QString("The device is in use by e2e_faults_test (pid %1).").arg(::getpid())))
        << during.out.toStdString();
}

// The window starts jobs on their thread: the signals arrive queued in the
// receiver's thread, done() last, and a receiver of done() may start the
// next job at once.
TEST_F(Boards, AStartedJobEndsWithItsVerdictAndTheNextMayStartAtOnce)
{
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {"--empty-slot"}});
    ASSERT_TRUE(device.ok()) << device.error();
    int argc = 1;
    char name[] = "e2e_faults_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    set_device_override(device.path());

    JobRequest request;
    request.operation = DumpRom;
    request.settings.prg_size = 32 * K;
    request.settings.chr_size = 8 * K;
    request.file_path = path("blank.nes");
    request.script_path = QStringLiteral(ZIRIRI_MAPPER_DIR "/0.nut");
    VerifiedJob job;
    QStringList events;
    QObject receiver;
    QObject::connect(&job, &VerifiedJob::log, &receiver, [&](const QString& text) {
        EXPECT_EQ(QThread::currentThread(), app.thread());
        events << text;
    });
    QObject::connect(&job, &VerifiedJob::done, &receiver, [&](bool ok, const QString& message) {
        events << QString("done %1 %2").arg(ok).arg(message);
        if (events.filter("done").size() == 1) {
            EXPECT_FALSE(job.running());
            request.allow_blank = true;
            job.start(request);
            EXPECT_TRUE(job.running());
        } else {
            app.quit();
        }
    });
    job.start(request);
    app.exec();
    job.wait();
    set_device_override({});
    const QStringList dones = events.filter("done");
    ASSERT_EQ(dones.size(), 2) << events.join('\n').toStdString();
    EXPECT_EQ(dones[0], "done 0 no cartridge, or a blank chip");
    EXPECT_EQ(dones[1], "done 1 ");
    EXPECT_EQ(events.last(), "done 1 ");
    EXPECT_TRUE(read_bytes(path("blank.nes")).mid(16) == QByteArray(40 * K, '\xFF'));
}

}  // namespace
}  // namespace ziriri::test
