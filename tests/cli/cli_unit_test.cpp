// Argument parsing, output formats and the data-safety helpers of the command line.
#include "cli/cli_options.h"
#include "engine/job_files.h"
#include "cli/reporter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>

namespace ziriri {
namespace {

ParseOutcome parse(const QStringList& words)
{
    return parse_command_line(QStringList{QStringLiteral("ziriri-cli")} + words);
}

struct UsageCase {
    QStringList words;
    const char* expected_text;
};

TEST(CommandLineParsing, RefusesBadUsageWithAClearMessage)
{
    const UsageCase cases[] = {
        {{}, "No command given."},
        {{"frobnicate"}, "Unknown command 'frobnicate'."},
        {{"dump"}, "The command 'dump' needs a file."},
        {{"write-ram"}, "The command 'write-ram' needs a file."},
        {{"dump", "a.nes", "b.nes"}, "Unexpected argument 'b.nes'."},
        {{"info", "a.nes"}, "Unexpected argument 'a.nes'."},
        {{"info", "--bogus"}, "Unknown option 'bogus'."},
        {{"dump", "a.nes", "--mapper"}, "Missing value after '--mapper'."},
        {{"dump", "a.nes", "--mapper", "4096"}, "allowed: a number from 0 to 4095."},
        {{"dump", "a.nes", "--mapper", "4x"}, "Invalid value '4x' for --mapper"},
        {{"dump", "a.nes", "--mapper", " 4"}, "Invalid value ' 4' for --mapper"},
        {{"dump", "a.nes", "--mapper", "4 "}, "Invalid value '4 ' for --mapper"},
        {{"dump", "a.nes", "--mapper", "+4"}, "Invalid value '+4' for --mapper"},
        {{"dump", "a.nes", "--mapper", "-0"}, "Invalid value '-0' for --mapper"},
        {{"dump", "a.nes", "--mapper", "0x4"}, "Invalid value '0x4' for --mapper"},
        {{"dump", "a.nes", "--mapper", "0004"}, "Invalid value '0004' for --mapper"},
        {{"dump", "a.nes", "--prg", "24K"}, "allowed: 16K, 32K, 64K, 128K, 256K, 512K, 1024K, 2048K, 4096K, 8192K, 16384K, 32768K."},
        {{"dump", "a.nes", "--chr", "4K"}, "allowed: none, 8K, 16K, 32K, 64K, 128K, 256K, 512K, 1024K, 2048K."},
        {{"read-ram", "a.sav", "--ram", "64K"}, "allowed: none, 128B, 256B, 1K, 2K, 4K, 5K, 8K, 16K, 32K."},
        {{"read-ram", "a.sav", "--ram", "3K"}, "Invalid value '3K' for --ram"},
        {{"read-ram", "a.sav", "--ram", "auto"}, "Invalid value 'auto' for --ram"},
        {{"dump", "a.nes", "--mirroring", "diagonal"}, "allowed: auto, horizontal, vertical, 4-screen."},
        {{"info", "--prg", "32K"}, "The option --prg does not apply to 'info'."},
        {{"flash", "a.nes", "--mapper", "4"}, "The option --mapper does not apply to 'flash'."},
        {{"read-ram", "a.sav", "--nes2"}, "The option --nes2 does not apply to 'read-ram'."},
        {{"export-catalogue"}, "The command 'export-catalogue' needs a file."},
        {{"read-ram", "a.sav", "--no-backup"}, "The option --no-backup does not apply to 'read-ram'."},
        {{"dump", "a.nes", "--verify", "--no-verify"}, "--verify and --no-verify exclude each other."},
        {{"info", "--quiet", "--json"}, "--quiet and --json exclude each other."},
        {{"info", "--device", ""}, "--device needs a path."},
    };
    for (const UsageCase& c : cases) {
        const ParseOutcome outcome = parse(c.words);
        EXPECT_EQ(outcome.kind, ParseOutcome::UsageError) << c.words.join(' ').toStdString();
        EXPECT_TRUE(outcome.text.contains(QLatin1String(c.expected_text)))
            << c.words.join(' ').toStdString() << " gave: " << outcome.text.toStdString();
    }
}

TEST(CommandLineParsing, HelpAndVersion)
{
    const ParseOutcome help = parse({"--help"});
    EXPECT_EQ(help.kind, ParseOutcome::Help);
    for (const char* word :
         {"info", "dump", "read-ram", "write-ram", "flash", "list-devices", "--mapper", "--no-verify", "Exit codes"})
        EXPECT_TRUE(help.text.contains(QLatin1String(word))) << word;
    EXPECT_EQ(parse({"dump", "x.nes", "-h"}).kind, ParseOutcome::Help);
    const ParseOutcome version = parse({"--version"});
    EXPECT_EQ(version.kind, ParseOutcome::Version);
    EXPECT_TRUE(version.text.startsWith(QLatin1String("ziriri-cli ")));
}

// Sizes nobody gave are measured on the cartridge; the rest are the panel's start-up values.
TEST(CommandLineParsing, DefaultsLeaveTheSizesToTheCartridge)
{
    const ParseOutcome outcome = parse({"dump", "game.nes"});
    ASSERT_EQ(outcome.kind, ParseOutcome::Run);
    const CliOptions& o = outcome.options;
    EXPECT_EQ(o.command, Command::Dump);
    EXPECT_EQ(o.file, QLatin1String("game.nes"));
    EXPECT_EQ(o.mapper, 0);
    EXPECT_EQ(o.mirroring, 3);
    EXPECT_EQ(o.prg_size, kAutoSize);
    EXPECT_EQ(o.chr_size, kAutoSize);
    EXPECT_EQ(o.ram_size, 0);
    EXPECT_FALSE(o.old_adapter || o.auto_settings || o.quiet || o.json);
    EXPECT_FALSE(o.mapper_given || o.mirroring_given || o.prg_given || o.chr_given || o.ram_given);
    EXPECT_TRUE(o.verify);
    EXPECT_TRUE(o.backup);
}

struct ValueCase {
    QStringList words;
    int CliOptions::*field;
    int expected;
};

TEST(CommandLineParsing, SettingValuesAreThePanelItemValues)
{
    const ValueCase cases[] = {
        {{"--mapper", "4"}, &CliOptions::mapper, 4},
        {{"--mapper", "255"}, &CliOptions::mapper, 255},
        {{"--mapper", "04"}, &CliOptions::mapper, 4},
        {{"--prg", "128K"}, &CliOptions::prg_size, 131072},
        {{"--prg", "128k"}, &CliOptions::prg_size, 131072},
        {{"--prg", "2048 K"}, &CliOptions::prg_size, 2097152},
        {{"--prg", "auto"}, &CliOptions::prg_size, kAutoSize},
        {{"--chr", "AUTO"}, &CliOptions::chr_size, kAutoSize},
        {{"--chr", "none"}, &CliOptions::chr_size, 0},
        {{"--chr", "NONE"}, &CliOptions::chr_size, 0},
        {{"--chr", "8K"}, &CliOptions::chr_size, 8192},
        {{"--chr", "1024K"}, &CliOptions::chr_size, 1048576},
        {{"--ram", "8K"}, &CliOptions::ram_size, 8192},
        {{"--ram", "32K"}, &CliOptions::ram_size, 32768},
        {{"--ram", "128B"}, &CliOptions::ram_size, 128},
        {{"--ram", "256B"}, &CliOptions::ram_size, 256},
        {{"--ram", "1K"}, &CliOptions::ram_size, 1024},
        {{"--ram", "2K"}, &CliOptions::ram_size, 2048},
        {{"--ram", "4K"}, &CliOptions::ram_size, 4096},
        {{"--ram", "5K"}, &CliOptions::ram_size, 5120},
        {{"--mirroring", "vertical"}, &CliOptions::mirroring, 0},
        {{"--mirroring", "horizontal"}, &CliOptions::mirroring, 1},
        {{"--mirroring", "auto"}, &CliOptions::mirroring, 3},
        {{"--mirroring", "4-SCREEN"}, &CliOptions::mirroring, 4},
    };
    for (const ValueCase& c : cases) {
        const ParseOutcome outcome = parse(QStringList{"dump", "game.nes"} + c.words);
        ASSERT_EQ(outcome.kind, ParseOutcome::Run) << outcome.text.toStdString();
        EXPECT_EQ(outcome.options.*c.field, c.expected) << c.words.join(' ').toStdString();
    }
}

TEST(CommandLineParsing, FlagsAndCommands)
{
    const ParseOutcome dump =
        parse({"dump", "g.nes", "--no-verify", "--auto", "--old-adapter", "--device", "/mnt/z", "--json"});
    ASSERT_EQ(dump.kind, ParseOutcome::Run);
    EXPECT_FALSE(dump.options.verify);
    EXPECT_TRUE(dump.options.auto_settings);
    EXPECT_TRUE(dump.options.old_adapter);
    EXPECT_TRUE(dump.options.json);
    EXPECT_EQ(dump.options.device, QLatin1String("/mnt/z"));

    const ParseOutcome write = parse({"write-ram", "g.sav", "--ram", "8K", "--no-backup", "--quiet"});
    ASSERT_EQ(write.kind, ParseOutcome::Run);
    EXPECT_EQ(write.options.command, Command::WriteRam);
    EXPECT_FALSE(write.options.backup);
    EXPECT_TRUE(write.options.quiet);
    EXPECT_TRUE(write.options.ram_given);

    const struct {
        const char* name;
        Command command;
    } commands[] = {{"info", Command::Info}, {"list-devices", Command::ListDevices}};
    for (const auto& c : commands)
        EXPECT_EQ(parse({c.name}).options.command, c.command) << c.name;
    EXPECT_EQ(parse({"read-ram", "s.sav"}).options.command, Command::ReadRam);
    EXPECT_EQ(parse({"flash", "f.nes"}).options.command, Command::Flash);
}

TEST(ProgressText, BarShowsBytesRateAndTimeLeft)
{
    EXPECT_EQ(format_progress_bar(131072, 262144, 131072, 2000, 10).toStdString(),
              "[#####     ]  50%  128.0 KiB / 256.0 KiB  64.0 KiB/s  0:02 left");
    EXPECT_EQ(format_progress_bar(0, 262144, 0, 0, 4).toStdString(), "[    ]   0%  0.0 KiB / 256.0 KiB");
    EXPECT_EQ(format_progress_bar(262144, 262144, 262144, 1000, 4).toStdString(),
              "[####] 100%  256.0 KiB / 256.0 KiB  256.0 KiB/s  0:00 left");
    EXPECT_EQ(format_progress_bar(1024, 1024 * 1024, 1024, 1000, 2).toStdString(),
              "[  ]   0%  1.0 KiB / 1024.0 KiB  1.0 KiB/s  17:03 left");
    EXPECT_EQ(format_progress_line(65536, 262144).toStdString(), "Progress: 25% (65536 of 262144 bytes)");
}

TEST(ProgressText, PlainTextAndJson)
{
    EXPECT_EQ(plain_text(QStringLiteral("\r\n--Cartridge information--")).toStdString(), "\n--Cartridge information--");
    EXPECT_TRUE(plain_text(QStringLiteral("<hr><br>")).isEmpty());
    EXPECT_EQ(plain_text(QStringLiteral("PRG CRC: 0x1f")).toStdString(), "PRG CRC: 0x1f");

    const QJsonObject log = QJsonDocument::fromJson(json_log(QStringLiteral("a \"quoted\"\nline")).toUtf8()).object();
    EXPECT_EQ(log.value("type").toString(), QLatin1String("log"));
    EXPECT_EQ(log.value("text").toString(), QLatin1String("a \"quoted\"\nline"));
    const QJsonObject progress = QJsonDocument::fromJson(json_progress(3000000000LL, 4000000000LL).toUtf8()).object();
    EXPECT_EQ(progress.value("done").toDouble(), 3000000000.0);
    EXPECT_EQ(progress.value("total").toDouble(), 4000000000.0);
    const QJsonObject verdict = QJsonDocument::fromJson(json_verdict(false, 1).toUtf8()).object();
    EXPECT_EQ(verdict.value("type").toString(), QLatin1String("verdict"));
    EXPECT_FALSE(verdict.value("success").toBool(true));
    EXPECT_EQ(verdict.value("exit_code").toInt(), 1);
    EXPECT_FALSE(json_log(QStringLiteral("x")).contains(QLatin1Char('\n')));
}

// Captures what a reporter writes to its two streams.
class Captured {
public:
    Captured() : out_(std::tmpfile()), err_(std::tmpfile()) {}
    ~Captured()
    {
        std::fclose(out_);
        std::fclose(err_);
    }
    std::FILE* out() { return out_; }
    std::FILE* err() { return err_; }
    std::string out_text() { return read(out_); }
    std::string err_text() { return read(err_); }

private:
    static std::string read(std::FILE* file)
    {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        char chunk[256];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, file))
            text.append(chunk, n);
        return text;
    }
    std::FILE* out_;
    std::FILE* err_;
};

TEST(ReporterOutput, PlainProgressLinesAreSparseAndTheClosingReportIsSilent)
{
    Captured streams;
    Reporter reporter(OutputMode::Plain, streams.out(), streams.err(), false);
    for (int done = 0; done <= 1000; done += 10)
        reporter.progress(done, 1000);
    reporter.progress(1, 1);
    reporter.log(QStringLiteral("PRG CRC: 0x1"));
    reporter.verdict(true, 0);
    const std::string err = streams.err_text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 11);
    EXPECT_NE(err.find("Progress: 0% (0 of 1000 bytes)\n"), std::string::npos);
    EXPECT_NE(err.find("Progress: 100% (1000 of 1000 bytes)\n"), std::string::npos);
    EXPECT_EQ(err.find("of 1 bytes"), std::string::npos);
    EXPECT_EQ(streams.out_text(), "PRG CRC: 0x1\n>Success!\n");
}

// An erase wait has no length: its seconds are shown, every ten of them
// when standard error is not a terminal.
TEST(ReporterOutput, WaitsOfUnknownLengthShowTheSecondsWaited)
{
    Captured streams;
    Reporter reporter(OutputMode::Plain, streams.out(), streams.err(), false);
    for (int second = 0; second <= 25; ++second)
        reporter.progress(second, 0);
    EXPECT_EQ(streams.err_text(), "Waiting for the device: 10 s\nWaiting for the device: 20 s\n");
    EXPECT_EQ(streams.out_text(), "");
}

TEST(ReporterOutput, QuietShowsNothingOnSuccessAndTheLogOnFailure)
{
    Captured ok;
    Reporter quiet_ok(OutputMode::Quiet, ok.out(), ok.err(), true);
    quiet_ok.log(QStringLiteral("Reading save to file:\na.sav"));
    quiet_ok.progress(10, 100);
    quiet_ok.verdict(true, 0);
    EXPECT_EQ(ok.out_text(), "");
    EXPECT_EQ(ok.err_text(), "");

    Captured failed;
    Reporter quiet_failed(OutputMode::Quiet, failed.out(), failed.err(), true);
    quiet_failed.log(QStringLiteral("Can not open FC Ziriri."));
    quiet_failed.verdict(false, 1);
    EXPECT_EQ(failed.out_text(), "");
    EXPECT_EQ(failed.err_text(), "Can not open FC Ziriri.\n>Operation failure.\n");
}

TEST(ReporterOutput, JsonGivesOneObjectPerLine)
{
    Captured streams;
    Reporter reporter(OutputMode::Json, streams.out(), streams.err(), true);
    reporter.log(QStringLiteral("PRG CRC: 0x1"));
    reporter.progress(50, 100);
    reporter.progress(50, 100);
    reporter.verdict(false, 1);
    EXPECT_EQ(streams.err_text(), "");
    const QStringList lines = QString::fromStdString(streams.out_text()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const char* types[] = {"log", "progress", "log", "verdict"};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonDocument document = QJsonDocument::fromJson(lines[i].toUtf8());
        ASSERT_TRUE(document.isObject()) << lines[i].toStdString();
        EXPECT_EQ(document.object().value("type").toString(), QLatin1String(types[i]));
    }
    EXPECT_EQ(QJsonDocument::fromJson(lines[2].toUtf8()).object().value("text").toString(),
              QLatin1String(">Operation failure."));
}

QByteArray dump_of(int prg_size, int chr_size)
{
    QByteArray data(16 + prg_size + chr_size, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    return data;
}

TEST(DumpComparison, NamesTheBanksThatDiffer)
{
    const int prg = 65536;
    const int chr = 16384;
    const QByteArray base = dump_of(prg, chr);
    const struct {
        const char* what;
        QList<int> flipped;  // offsets in the file
        QStringList expected;
    } cases[] = {
        {"identical", {}, {}},
        {"PRG bank 1", {16 + 0x4000}, {"PRG bank 1 (0x04000-0x07fff)"}},
        {"last PRG byte", {16 + prg - 1}, {"PRG bank 3 (0x0c000-0x0ffff)"}},
        {"two banks", {16 + 5, 16 + prg + 0x2000}, {"PRG bank 0 (0x00000-0x03fff)", "CHR bank 1 (0x02000-0x03fff)"}},
        {"header", {6}, {"the header"}},
    };
    for (const auto& c : cases) {
        QByteArray other = base;
        for (int offset : c.flipped)
            other[offset] = static_cast<char>(other[offset] ^ 0x10);
        EXPECT_EQ(differing_banks(base, other, prg, chr), c.expected) << c.what;
    }
    const QStringList shorter = differing_banks(base, base.left(base.size() - 100), prg, chr);
    ASSERT_FALSE(shorter.isEmpty());
    EXPECT_EQ(shorter.first().toStdString(), "the lengths (81936 and 81836 bytes)");
    EXPECT_EQ(shorter.last().toStdString(), "CHR bank 1 (0x02000-0x03fff)");
}

TEST(SaveBackup, CandidateNamesSitBesideTheFile)
{
    const struct {
        const char* path;
        int attempt;
        const char* expected;
    } cases[] = {
        {"/tmp/x/game.sav", 1, "/tmp/x/game.backup-20260102-030405.sav"},
        {"/tmp/x/game.sav", 2, "/tmp/x/game.backup-20260102-030405-2.sav"},
        {"/tmp/x/my.game.sav", 1, "/tmp/x/my.game.backup-20260102-030405.sav"},
        {"/tmp/x/save", 1, "/tmp/x/save.backup-20260102-030405"},
        {"game.sav", 3, "./game.backup-20260102-030405-3.sav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            backup_candidate(QString::fromLatin1(c.path), QStringLiteral("20260102-030405"), c.attempt).toStdString(),
            c.expected);
}

}  // namespace
}  // namespace ziriri

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
