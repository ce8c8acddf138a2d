#include "cli/cli_options.h"

#include "cli/setting_items.h"
#include "cli/translate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace ziriri {

namespace {

struct CommandSpec {
    const char* name;
    Command command;
    bool takes_file;
    QStringList options;  // beyond the ones every command takes
};

const QStringList kSettings = {"mapper", "mirroring", "prg", "chr", "ram", "auto"};

const std::array<CommandSpec, 8>& command_specs()
{
    static const std::array<CommandSpec, 8> specs = {{
        {"info", Command::Info, false, {"old-adapter", "device"}},
        {"dump", Command::Dump, true, kSettings + QStringList{"old-adapter", "device", "verify", "no-verify", "nes2",
                                                                      "allow-blank", "keep-sizes", "force", "details"}},
        {"read-ram", Command::ReadRam, true,
         {"mapper", "ram", "auto", "old-adapter", "device", "allow-blank", "force", "details"}},
        {"write-ram", Command::WriteRam, true, {"mapper", "ram", "auto", "old-adapter", "device", "no-backup", "details"}},
        {"flash", Command::Flash, true, {"old-adapter", "device", "details"}},
        {"list-devices", Command::ListDevices, false, {"device"}},
        {"export-catalogue", Command::ExportCatalogue, true, {}},
        {"import-catalogue", Command::ImportCatalogue, true, {}},
    }};
    return specs;
}

const CommandSpec* find_command(const QString& name)
{
    for (const CommandSpec& spec : command_specs()) {
        if (name == QLatin1String(spec.name))
            return &spec;
    }
    return nullptr;
}

QString describe_commands()
{
    return CommandLine::tr(
        "Commands:\n"
        "  info                 identify the cartridge (exit 0 only when it is identified)\n"
        "  dump FILE.nes        dump PRG and CHR into an iNES image\n"
        "  read-ram FILE.sav    read the save memory into a file\n"
        "  write-ram FILE.sav   write a file into the save memory\n"
        "  flash FILE.nes       program a flash cartridge (mapper from the file header)\n"
        "  list-devices         show the volumes discovery sees and why each qualifies or not\n"
        "                       (exit 0 only when one qualifies)\n"
        "  export-catalogue FILE.tsv  copy your own cartridge rows (learned signatures) into a file\n"
        "  import-catalogue FILE.tsv  add a file's rows to your own cartridge rows\n"
        "\n"
        "Exit codes: 0 success, 1 operation failure, 2 usage error.");
}

ParseOutcome usage_error(const QString& text)
{
    ParseOutcome outcome;
    outcome.kind = ParseOutcome::UsageError;
    outcome.text = text + QLatin1Char('\n') + CommandLine::tr("Try 'ziriri-cli --help'.");
    return outcome;
}

bool parse_size(std::span<const SettingItem> items, const QString& option, const QString& word, int* size,
                QString* error)
{
    const std::optional<int> value = parse_item(items, word);
    if (!value) {
        *error = CommandLine::tr("Invalid value '%1' for --%2; allowed: %3.").arg(word, option, allowed_words(items));
        return false;
    }
    *size = *value;
    return true;
}

// Decimal digits only: toInt would also take blanks and a sign.
bool parse_mapper(const QString& word, int* mapper, QString* error)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const int value = digits.match(word).hasMatch() ? word.toInt() : -1;
    if (value < 0 || value > kHighestNes2Mapper) {
        *error = CommandLine::tr("Invalid value '%1' for --mapper; allowed: a number from 0 to 4095.").arg(word);
        return false;
    }
    *mapper = value;
    return true;
}

}  // namespace

ParseOutcome parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        CommandLine::tr("Reads and writes Famicom/NES cartridges through the FC Cartridge Ziriri "
                        "device.") +
        QStringLiteral("\n\n") + describe_commands());
    parser.addPositionalArgument(QStringLiteral("command"),
                                 CommandLine::tr("info, dump, read-ram, write-ram, flash, list-devices, export-catalogue or import-catalogue"));
    parser.addPositionalArgument(QStringLiteral("file"), CommandLine::tr("the .nes or .sav file of the command"),
                                 CommandLine::tr("[file]"));
    const QCommandLineOption help_option({QStringLiteral("h"), QStringLiteral("help")},
                                         CommandLine::tr("Show this help."));
    const QCommandLineOption version_option(QStringLiteral("version"), CommandLine::tr("Show the version."));
    const QList<QCommandLineOption> options = {
        help_option,
        version_option,
        {QStringLiteral("mapper"), CommandLine::tr("Mapper number, 0 to 4095, one with a script in the mapper folder (default 0)."), QStringLiteral("N")},
        {QStringLiteral("mirroring"), CommandLine::tr("auto, horizontal, vertical or 4-screen (default auto)."),
         QStringLiteral("MODE")},
        {QStringLiteral("prg"), CommandLine::tr("PRG size: auto, %1 (default auto: the mapper script measures it, unless --auto identifies the cartridge).").arg(allowed_words(prg_size_items)),
         QStringLiteral("SIZE")},
        {QStringLiteral("chr"), CommandLine::tr("CHR size: auto, %1 (default auto, as for --prg).").arg(allowed_words(chr_size_items)),
         QStringLiteral("SIZE")},
        {QStringLiteral("ram"),
         CommandLine::tr("Save memory size: %1 (default none).").arg(allowed_words(ram_size_items)),
         QStringLiteral("SIZE")},
        {QStringLiteral("old-adapter"), CommandLine::tr("Enable old NES adapter support.")},
        {QStringLiteral("device"), CommandLine::tr("Use the device volume mounted at PATH instead of searching."),
         QStringLiteral("PATH")},
        {QStringLiteral("auto"), CommandLine::tr("Identify the cartridge first and take its settings; options given "
                                                 "explicitly win. When the cartridge is not identified, a dump needs --mapper and measures the sizes.")},
        {QStringLiteral("verify"), CommandLine::tr("dump: read the cartridge twice and compare (default).")},
        {QStringLiteral("no-verify"), CommandLine::tr("dump: read the cartridge once.")},
        {QStringLiteral("nes2"),
         CommandLine::tr("dump: write a NES 2.0 header (submapper, RAM sizes) instead of the plain iNES one.")},
        {QStringLiteral("allow-blank"),
         CommandLine::tr("dump, read-ram: accept a cartridge that reads nothing but 0xFF (a blank chip on purpose).")},
        {QStringLiteral("keep-sizes"),
         CommandLine::tr("dump: keep the PRG and CHR sizes given even where the data repeats at a smaller size "
                         "(by default the file gets the chip's size).")},
        {QStringLiteral("force"), CommandLine::tr("dump, read-ram: replace FILE when it exists.")},
        {QStringLiteral("details"),
         CommandLine::tr("Also print the details the log leaves out: a mapper script's call stack and the lines of "
                         "the second read.")},
        {QStringLiteral("no-backup"),
         CommandLine::tr("write-ram: do not save the cartridge's current save memory first.")},
        {QStringLiteral("quiet"),
         CommandLine::tr("Print nothing on success; on failure print the log to standard error.")},
        {QStringLiteral("json"),
         CommandLine::tr("Print one JSON object per line for log lines, progress and the verdict.")},
    };
    parser.addOptions(options);

    if (!parser.parse(arguments))
        return usage_error(parser.errorText());
    if (parser.isSet(help_option)) {
        ParseOutcome outcome;
        outcome.kind = ParseOutcome::Help;
        // The usage line names the program as the user types it, not by its full path.
        outcome.text = parser.helpText();
        outcome.text.replace(QCoreApplication::arguments().value(0), QStringLiteral("ziriri-cli"));
        return outcome;
    }
    if (parser.isSet(version_option)) {
        ParseOutcome outcome;
        outcome.kind = ParseOutcome::Version;
        outcome.text = QStringLiteral("ziriri-cli %1").arg(QStringLiteral(ZIRIRI_VERSION));
        return outcome;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage_error(CommandLine::tr("No command given.") + QLatin1Char('\n') + describe_commands());
    const CommandSpec* spec = find_command(positional.first());
    if (!spec)
        return usage_error(CommandLine::tr("Unknown command '%1'.").arg(positional.first()) + QLatin1Char('\n') +
                           describe_commands());
    if (spec->takes_file && positional.size() < 2)
        return usage_error(CommandLine::tr("The command '%1' needs a file.").arg(QLatin1String(spec->name)));
    const int expected = spec->takes_file ? 2 : 1;
    if (positional.size() > expected)
        return usage_error(CommandLine::tr("Unexpected argument '%1'.").arg(positional.at(expected)));

    const QStringList everywhere = {QStringLiteral("quiet"), QStringLiteral("json")};
    for (const QString& name : parser.optionNames()) {
        if (name == QLatin1String("h") || name == QLatin1String("help") || name == QLatin1String("version"))
            continue;
        if (!spec->options.contains(name) && !everywhere.contains(name))
            return usage_error(
                CommandLine::tr("The option --%1 does not apply to '%2'.").arg(name, QLatin1String(spec->name)));
    }
    if (parser.isSet(QStringLiteral("verify")) && parser.isSet(QStringLiteral("no-verify")))
        return usage_error(CommandLine::tr("--verify and --no-verify exclude each other."));
    if (parser.isSet(QStringLiteral("quiet")) && parser.isSet(QStringLiteral("json")))
        return usage_error(CommandLine::tr("--quiet and --json exclude each other."));

    CliOptions cli;
    cli.command = spec->command;
    if (spec->takes_file)
        cli.file = positional.at(1);
    QString error;
    if (parser.isSet(QStringLiteral("mapper"))) {
        if (!parse_mapper(parser.value(QStringLiteral("mapper")), &cli.mapper, &error))
            return usage_error(error);
        cli.mapper_given = true;
    }
    if (parser.isSet(QStringLiteral("mirroring"))) {
        if (!parse_size(mir_type_items, QStringLiteral("mirroring"), parser.value(QStringLiteral("mirroring")),
                        &cli.mirroring, &error))
            return usage_error(error);
        cli.mirroring_given = true;
    }
    const struct {
        const char* name;
        std::span<const SettingItem> items;
        int* value;
        bool* given;
    } sizes[] = {
        {"prg", prg_size_items, &cli.prg_size, &cli.prg_given},
        {"chr", chr_size_items, &cli.chr_size, &cli.chr_given},
        {"ram", ram_size_items, &cli.ram_size, &cli.ram_given},
    };
    for (const auto& size : sizes) {
        const QString name = QLatin1String(size.name);
        if (!parser.isSet(name))
            continue;
        *size.given = true;
        if (name != QLatin1String("ram") && parser.value(name).trimmed().compare(QLatin1String("auto"),
                                                                                  Qt::CaseInsensitive) == 0) {
            *size.value = kAutoSize;
            continue;
        }
        if (!parse_size(size.items, name, parser.value(name), size.value, &error))
            return usage_error(error);
    }
    if (parser.isSet(QStringLiteral("device"))) {
        cli.device = parser.value(QStringLiteral("device"));
        if (cli.device.isEmpty())
            return usage_error(CommandLine::tr("--device needs a path."));
    }
    cli.old_adapter = parser.isSet(QStringLiteral("old-adapter"));
    cli.auto_settings = parser.isSet(QStringLiteral("auto"));
    cli.quiet = parser.isSet(QStringLiteral("quiet"));
    cli.json = parser.isSet(QStringLiteral("json"));
    cli.verify = !parser.isSet(QStringLiteral("no-verify"));
    cli.backup = !parser.isSet(QStringLiteral("no-backup"));
    cli.nes2 = parser.isSet(QStringLiteral("nes2"));
    cli.allow_blank = parser.isSet(QStringLiteral("allow-blank"));
    cli.keep_sizes = parser.isSet(QStringLiteral("keep-sizes"));
    cli.force = parser.isSet(QStringLiteral("force"));
    cli.details = parser.isSet(QStringLiteral("details"));

    ParseOutcome outcome;
    outcome.kind = ParseOutcome::Run;
    outcome.options = cli;
    return outcome;
}

}  // namespace ziriri
