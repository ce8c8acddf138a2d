// What the verdict says must be what happened: a failed phase fails the job,
// a refusal comes before the device is touched, a Cancel tells what the
// cartridge now holds, and the user's files are handled as they are.
#include "tests/e2e/board_harness.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/stat.h>

#include <functional>

#include "app/file_names.h"
#include "device/device_link.h"
#include "engine/verified_job.h"

namespace ziriri::test {
namespace {

using testing::demo_image;

std::string text_of(const CliRun& run, const DevsimMount& device)
{
    return run.out.toStdString() + run.err.toStdString() + "\n--- emulator ---\n" + device.log();
}

// ---- Through the command line: refusals, verdict lines, messages. ----

struct CliCase {
    const char* name;
    std::string image;  // a demo image, or "game.nes" made by the case
    std::string board;
    std::vector<std::string> devsim_args;
    // Files written before the run: name and content.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList command;  // names without a folder are in the case's folder
    int exit_code;
    QStringList said;
    QStringList not_said = {};
    // The device must not have been initialised: the refusal came first.
    bool untouched = false;
};

const QByteArray kMmc3Game = game_image({4, 256 * K, 128 * K}, 11);
QByteArray without_prg()
{
    QByteArray image = kMmc3Game;
    image[4] = 0;
    return image;
}

const CliCase kCliCases[] = {
    {"save_file_larger_than_the_save_memory", "mmc3.nes", "", {}, {{"big.sav", save_bytes(32 * K, 1)}},
     {"write-ram", "--mapper", "4", "--ram", "8K", "big.sav"}, 1,
     {"big.sav holds 32768 bytes, but the save memory holds 8192 bytes. Nothing was written.\n"
      ">Operation failure.\n"},
     {"Start write SRAM..."}, true},
    {"save_file_smaller_than_the_save_memory", "mmc3.nes", "", {}, {{"short.sav", save_bytes(100, 1)}},
     {"write-ram", "--mapper", "4", "--ram", "8K", "short.sav"}, 1,
     {"short.sav holds 100 bytes, but the save memory holds 8192 bytes. Nothing was written."}, {}, true},
    {"image_without_prg", "", "flash-mmc3", {}, {{"game.nes", without_prg()}}, {"flash", "game.nes"}, 1,
     {"game.nes holds no PRG: there is nothing to flash. The cartridge was not touched."}, {"Start erase PRG..."},
     true},
    {"image_shorter_than_its_header", "", "flash-mmc3", {}, {{"game.nes", kMmc3Game.left(100 * K)}},
     {"flash", "game.nes"}, 1,
     {"game.nes is shorter than its header says (256 KiB of PRG, 128 KiB of CHR). The cartridge was not touched."},
     {"Start erase PRG..."}, true},
    // Each read-back of a loose contact differs from the other: the flash
    // itself is not to blame.
    {"flash_on_an_unstable_contact", "", "flash-mmc3", {"--unstable"}, {{"game.nes", kMmc3Game}},
     {"flash", "game.nes"}, 1,
     {"The two read-backs disagree in:", "FLASH NOT VERIFIED: the reads disagree, a dirty contact? Clean the "
                                         "contacts and flash again."},
     {"the cartridge does not hold the image"}},
    {"dump_over_an_existing_file", "nrom.nes", "", {}, {{"out.nes", kEarlier}},
     {"dump", "--mapper", "0", "--prg", "32K", "--chr", "8K", "out.nes"}, 1,
     {"out.nes exists; give --force to replace it. Nothing was read."}, {}, true},
    {"save_read_over_an_existing_file", "mmc3.nes", "", {}, {{"out.sav", kEarlier}},
     {"read-ram", "--mapper", "4", "--ram", "8K", "out.sav"}, 1,
     {"out.sav exists; give --force to replace it. Nothing was read."}, {}, true},
    {"dump_replaces_with_force", "nrom.nes", "", {}, {{"out.nes", kEarlier}},
     {"dump", "--force", "--mapper", "0", "--prg", "32K", "--chr", "8K", "out.nes"}, 0,
     {"Both reads are identical.", ">Success!\n"}},
    {"dump_read_once", "nrom.nes", "", {}, {}, {"dump", "--no-verify", "--mapper", "0", "--prg", "32K", "--chr", "8K", "out.nes"},
     0, {">Success! (read once, not compared)\n"}, {"second time"}},
    // The sizes are left to the driver on an empty slot: whatever the
    // measuring ran into, the reason is the missing cartridge.
    {"empty_slot_with_sizes_to_measure", "mmc3.nes", "", {"--empty-slot"}, {}, {"dump", "--mapper", "4", "out.nes"},
     1, {"no cartridge, or a blank chip\nNo file was written.\n"}, {"transfer passes the end of the buffer\n>"}},
    // The save of an empty slot is no earlier save: the backup says so.
    // NROM's save RAM has no enable to probe, so the backup itself meets the empty slot.
    {"backup_of_an_empty_slot", "nrom.nes", "", {"--empty-slot"}, {{"new.sav", save_bytes(4 * K, 2)}},
     {"write-ram", "--mapper", "0", "--ram", "4K", "new.sav"}, 1,
     {"The save memory reads blank (every byte 0xFF); its copy is in ",
      "Nothing answers on the PRG bus either: the slot may be empty.", "WRITE NOT VERIFIED",
      "The copy of the blank save memory is in "},
     {"Backup of the earlier save memory", "The earlier save memory is in "}},
    {"backup_of_a_blank_save_memory", "mmc3.nes", "", {}, {{"cart.sav", QByteArray(8 * K, '\xFF')},
                                                           {"new.sav", save_bytes(8 * K, 2)}},
     {"write-ram", "--mapper", "4", "--ram", "8K", "new.sav"}, 0,
     {"The save memory reads blank (every byte 0xFF); its copy is in ",
      "A cartridge answers on the PRG bus: its save memory is blank or not enabled."}},
    // A name with format markers in it is shown as it is.
    {"save_name_with_format_markers", "mmc3.nes", "", {"--corrupt-write", "100"},
     {{"a%1b%2.sav", save_bytes(8 * K, 3)}}, {"write-ram", "--mapper", "4", "--ram", "8K", "a%1b%2.sav"}, 1,
     {"a%1b%2.sav in 1 of 8192 bytes, the first at offset 0x"}},
    {"kept_temporary_of_a_killed_run", "nrom.nes", "", {}, {{"out.nes.Ab12Cd", {}}, {"out.nes.backup", kEarlier}},
     {"dump", "--mapper", "0", "--prg", "32K", "--chr", "8K", "out.nes"}, 0,
     {"out.nes.Ab12Cd, an empty temporary file that an interrupted run left."}},
};

class CliVerdicts : public Boards, public ::testing::WithParamInterface<CliCase> {};

TEST_P(CliVerdicts, SayWhatHappened)
{
    const CliCase& c = GetParam();
    for (const auto& [name, bytes] : c.files)
        ASSERT_TRUE(write_bytes(path(name), bytes));
    std::vector<std::string> args = c.devsim_args;
    args.insert(args.end(), {"--verbose", "--chip-erase-ms", "5"});
    // A case's cart.sav is the cartridge's save memory.
    for (const auto& file : c.files)
        if (file.first == "cart.sav")
            args.insert(args.end(), {"--sav", path("cart.sav").toStdString()});
    DevsimMount device(DevsimOptions{c.image.empty() ? "" : demo_image(c.image), c.board, args});
    ASSERT_TRUE(device.ok()) << device.error();
    QStringList command;
    for (const QString& word : c.command)
        command << (word.contains('.') ? path(word) : word);
    const CliRun run = cli(device, command);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exit_code, c.exit_code) << text_of(run, device);
    for (const QString& line : c.said)
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
    for (const QString& line : c.not_said)
        EXPECT_FALSE(run.out.contains(line)) << line.toStdString() << "\n" << text_of(run, device);
    if (c.untouched) {
        EXPECT_EQ(device.log().find("Init:"), std::string::npos) << "the device was touched";
    }
    // The user's files stay as they were; the cartridge's save may change.
    for (const auto& [name, bytes] : c.files) {
        if (!c.command.contains("--force") && !bytes.isEmpty() && name != "cart.sav") {
            EXPECT_TRUE(read_bytes(path(name)) == bytes) << name.toStdString() << " changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, CliVerdicts, ::testing::ValuesIn(kCliCases),
                         [](const ::testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

TEST_F(Boards, ForceReplacesAndTheTemporaryOfAKilledRunGoes)
{
    ASSERT_TRUE(write_bytes(path("out.nes"), kEarlier));
    ASSERT_TRUE(write_bytes(path("out.nes.Zz9yX8"), {}));
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"dump", "--force", "--mapper", "0", "--prg", "32K", "--chr", "8K", path("out.nes")});
    EXPECT_EQ(run.exit_code, 0) << text_of(run, device);
    EXPECT_EQ(read_bytes(path("out.nes")).size(), 16 + 40 * K);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"out.nes"});
}

// A name that is not UTF-8 reaches the file system byte for byte, and the
// log shows the byte readably.
TEST_F(Boards, AFileNameThatIsNotUtf8KeepsItsBytes)
{
    keep_file_name_bytes();  // so this process hands the name to the command line unchanged
    DevsimMount device(DevsimOptions{demo_image("mmc3.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const QByteArray raw = QFile::encodeName(dir_.path()) + "/lat\xE9.sav";
    const QString name = QFile::decodeName(raw);
    ASSERT_EQ(QFile::encodeName(name), raw);
    const CliRun run = cli(device, {"read-ram", "--mapper", "4", "--ram", "8K", name});
    EXPECT_EQ(run.exit_code, 0) << text_of(run, device);
    struct stat info {};
    EXPECT_EQ(::stat(raw.constData(), &info), 0) << run.out.toStdString();
    EXPECT_EQ(info.st_size, 8 * K);
    EXPECT_TRUE(run.out.contains("lat\\xE9.sav")) << run.out.toStdString();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
}

// A file system that refuses the data: the verdict gives the system's reason.
TEST_F(Boards, ASaveThatCannotBeWrittenGivesTheReason)
{
    DevsimMount device(DevsimOptions{demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    // A file size limit of 16 KiB, the signal it raises ignored, stands in for a full disk.
    QProcess process;
    process.start("/bin/sh", {"-c", "ulimit -f 16; trap '' XFSZ; exec \"$0\" \"$@\"", ZIRIRI_CLI_EXECUTABLE, "dump",
                              "--mapper", "0", "--prg", "32K", "--chr", "8K", path("out.nes"), "--device",
                              QString::fromStdString(device.path())});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("Save file error.\nCould not write " + path("out.nes") + ": ")) << out.toStdString();
    EXPECT_FALSE(out.contains(">Success!"));
    EXPECT_FALSE(QFile::exists(path("out.nes")));
}

// ---- In-process jobs: a failing script, Cancel at each point. ----

struct JobCase {
    const char* name;
    std::string image;
    std::string board;
    std::vector<std::string> devsim_args;
    OperationKind operation;
    // A script to run instead of the shipped one for the mapper.
    const char* script;
    // Cancel at the first log line that starts so; "wait": at the erase wait.
    QString cancel_at;
    QStringList said;
    QStringList not_said;
    // The save memory afterwards: the new save, the earlier one, or either.
    enum class Save { NotChecked, New, Earlier } save = Save::NotChecked;
};

const char* const kPrgRaisesChrWorks =
    "function cpu_dump(d, size, crc) { throw \"the PRG bank register does not answer\" }\n"
    "function ppu_dump(d, size, crc) { ppu_read(d, 0, size) }\n";

const JobCase kJobCases[] = {
    {"prg_phase_raises_chr_phase_works", "nrom.nes", "", {}, DumpRom, kPrgRaisesChrWorks, {},
     {"Start dump PRG...", "the PRG bank register does not answer"},
     {"Dump PRG finish.", "Start dump CHR...", "Both reads are identical."}},
    {"save_write_cancelled_before_it_began", "mmc3.nes", "", {}, WriteRam, nullptr, "Start write SRAM...",
     {"Cancelled.", "The save memory still holds the earlier save; nothing was changed.",
      "The earlier save memory is in "},
     {"SRAM write finish."}, JobCase::Save::Earlier},
    {"save_write_cancelled_once_complete", "mmc3.nes", "", {}, WriteRam, nullptr, "SRAM write finish.",
     {"Cancelled.", "The write was complete before the Cancel: the save memory holds what ",
      "The earlier save memory is in "},
     {}, JobCase::Save::New},
    {"flash_cancelled_during_the_erase", "", "flash-mmc3", {"--erase-never"}, FlashRom, nullptr, "wait",
     {"Cancelled.", "The erase may have begun: the cartridge may now be blank or partly erased, and what it held "
                    "before is gone. Flash the image again to restore a working cartridge."},
     {"Erase PRG finish.", "Start flash PRG..."}},
    {"flash_cancelled_during_the_programming", "", "flash-mmc3", {"--chip-erase-ms", "5"}, FlashRom, nullptr,
     "Start flash PRG...",
     {"Cancelled.", "The cartridge was erased and holds only part of the image. Flash the image again to complete "
                    "it."},
     {"Flash PRG finish.", "The cartridge holds the image."}},
};

class JobVerdicts : public Boards, public ::testing::WithParamInterface<JobCase> {};

TEST_P(JobVerdicts, SayWhatTheCartridgeHolds)
{
    const JobCase& c = GetParam();
    const QByteArray old_save = save_bytes(8 * K, 1);
    const QByteArray new_save = save_bytes(8 * K, 2);
    ASSERT_TRUE(write_bytes(path("cart.sav"), old_save));
    ASSERT_TRUE(write_bytes(path("new.sav"), new_save));
    ASSERT_TRUE(write_bytes(path("flash.nes"), kMmc3Game));
    std::vector<std::string> args = c.devsim_args;
    if (c.operation == WriteRam)
        args.insert(args.end(), {"--sav", path("cart.sav").toStdString()});
    QStringList events;
    bool ok = true;
    {
        DevsimMount device(DevsimOptions{c.image.empty() ? "" : demo_image(c.image), c.board, args});
        ASSERT_TRUE(device.ok()) << device.error();
        set_device_override(device.path());

        JobRequest request;
        request.operation = c.operation;
        request.settings.mapper = c.image == "nrom.nes" ? 0 : 4;
        request.settings.prg_size = c.image == "nrom.nes" ? 32 * K : 256 * K;
        request.settings.chr_size = c.image == "nrom.nes" ? 8 * K : 128 * K;
        request.settings.ram_size = 8 * K;
        request.file_path = path(c.operation == DumpRom ? "out.nes" : c.operation == FlashRom ? "flash.nes" : "new.sav");
        request.script_path = QString(ZIRIRI_MAPPER_DIR "/%1.nut").arg(request.settings.mapper);
        if (c.script != nullptr) {
            ASSERT_TRUE(write_bytes(path("job.nut"), c.script));
            request.script_path = path("job.nut");
        }
        VerifiedJob job;
        QObject::connect(&job, &VerifiedJob::log, [&](const QString& text) {
            events << text;
            if (!c.cancel_at.isEmpty() && text.startsWith(c.cancel_at))
                job.cancel();
        });
        QObject::connect(&job, &VerifiedJob::progress, [&](int done, int total) {
            if (c.cancel_at == "wait" && total == 0 && done >= 1)
                job.cancel();
        });
        QObject::connect(&job, &VerifiedJob::done,
                         [&](bool, const QString& message) { events << "done: " + message; });
        ok = job.execute(request);
        set_device_override({});
        EXPECT_TRUE(device.unmount());
    }
    const std::string log = events.join('\n').toStdString();
    EXPECT_FALSE(ok) << log;
    for (const QString& line : c.said)
        EXPECT_TRUE(events.filter(line).size() > 0) << line.toStdString() << "\n" << log;
    for (const QString& line : c.not_said)
        EXPECT_TRUE(events.filter(line).isEmpty()) << line.toStdString() << "\n" << log;
    EXPECT_FALSE(QFile::exists(path("out.nes")));
    if (c.save == JobCase::Save::New) {
        EXPECT_TRUE(read_bytes(path("cart.sav")) == new_save);
    }
    if (c.save == JobCase::Save::Earlier) {
        EXPECT_TRUE(read_bytes(path("cart.sav")) == old_save);
    }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, JobVerdicts, ::testing::ValuesIn(kJobCases),
                         [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ziriri::test
