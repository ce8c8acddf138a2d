#include "cli/commands.h"

#include "catalogue/info_operation.h"
#include "catalogue/mapper_boards.h"
#include "catalogue/user_catalogue.h"
#include "cli/file_checks.h"
#include "cli/job_runner.h"
#include "cli/reporter.h"
#include "cli/translate.h"
#include "device/device_link.h"
#include "engine/famicom_thread.h"
#include "engine/rom_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

namespace ziriri {

namespace {

constexpr int kBackupAttempts = 1000;

std::string native_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString main_tab(const char* text)
{
    return QCoreApplication::translate("MainTab", text);
}

QString worker(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

struct Context {
    const CliOptions& options;
    Reporter& reporter;
    InterruptWatch* interrupts;

    void log(const QString& text) const { reporter.log(text); }
};

// The values the settings panel would hold when the job is launched.
struct JobSettings {
    int mapper = 0;
    int mirroring = 3;
    int prg_size = 0;
    int chr_size = 0;
    int ram_size = 0;
    std::uint32_t prg_crc = 0;
};

int fail_before_run(const Context& context, int exit_code = kExitFailure)
{
    context.reporter.finish(false, exit_code);
    return exit_code;
}

int conclude(const Context& context, bool success)
{
    const int exit_code = success ? kExitSuccess : kExitFailure;
    context.reporter.verdict(success, exit_code);
    return exit_code;
}

int run_job(const Context& context, FamicomThread& thread)
{
    return run_worker_job(
        thread, [&](const QString& text) { context.log(text); }, context.reporter, context.interrupts);
}

InfoResult identify(const Context& context)
{
    InfoResult result;
    const bool adapter_mode = context.options.old_adapter;
    run_blocking([&] { result = run_cartridge_info(adapter_mode); });
    for (const QString& line : result.lines)
        context.log(line);
    return result;
}

QString script_path_for(int mapper)
{
    return mapper_script_path(QCoreApplication::applicationDirPath(), mapper);
}

bool script_exists(const Context& context, int mapper)
{
    const QString script = script_path_for(mapper);
    if (QFileInfo::exists(script))
        return true;
    context.log(main_tab("Not exists script file :"));
    context.log(script);
    context.log(CommandLine::tr("Mapper %1 has no script; the mapper numbers with a script are: %2.")
                    .arg(mapper)
                    .arg(mapper_list_text(supported_mappers(QCoreApplication::applicationDirPath()))));
    return false;
}

JobSettings given_settings(const CliOptions& options)
{
    return {options.mapper, options.mirroring, options.prg_size, options.chr_size, options.ram_size, 0};
}

bool resolve_settings(const Context& context, JobSettings* settings)
{
    const CliOptions& options = context.options;
    *settings = given_settings(options);
    if (!options.auto_settings)
        return true;
    // A mapper given by hand is refused before Info touches the device.
    if (options.mapper_given && !script_exists(context, options.mapper))
        return false;
    const InfoResult info = identify(context);
    if (!info.identified) {
        // Sizes left open are measured by the dump; the board cannot be.
        if (options.command == Command::Dump && options.mapper_given) {
            context.log(CommandLine::tr("--auto: the cartridge was not identified; the sizes not given are "
                                        "measured on the cartridge."));
            return true;
        }
        context.log(
            CommandLine::tr("--auto: the cartridge was not identified, so its settings are unknown. Give --mapper, "
                            "--prg, --chr, --mirroring and --ram instead."));
        return false;
    }
    // The identified sizes are taken as they are, also those the panel has no
    // item for: keeping a default there would dump the wrong amount.
    const InfoPanelValues& panel = info.panel;
    if (!options.mapper_given)
        settings->mapper = panel.mapper;
    if (!options.prg_given)
        settings->prg_size = static_cast<int>(panel.prg_size);
    if (!options.chr_given)
        settings->chr_size = static_cast<int>(panel.chr_size);
    if (!options.mirroring_given)
        settings->mirroring = panel.mirroring;
    if (!options.ram_given)
        settings->ram_size = panel.ram_size;
    settings->prg_crc = panel.prg_crc;
    return true;
}

bool prepare_job(const Context& context, FamicomThread& thread, const JobSettings& settings, int operation)
{
    if (!script_exists(context, settings.mapper))
        return false;
    const QString script = script_path_for(settings.mapper);
    thread.script_path = script;
    thread.file_path = context.options.file;
    thread.operation = operation;
    thread.mapper = settings.mapper;
    thread.prg_size = settings.prg_size;
    thread.chr_size = settings.chr_size;
    thread.mirroring = settings.mirroring;
    thread.adapter_mode = context.options.old_adapter;
    thread.ram_size = settings.ram_size;
    thread.prg_crc = settings.prg_crc;
    thread.nes2 = context.options.nes2;
    return true;
}

bool read_whole(const QString& path, QByteArray* data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool make_temporary_dir(const Context& context, const QTemporaryDir& dir)
{
    if (dir.isValid())
        return true;
    context.log(CommandLine::tr("Could not create a temporary folder: %1").arg(dir.errorString()));
    return false;
}

int command_info(const Context& context)
{
    const InfoResult info = identify(context);
    const int exit_code = info.identified ? kExitSuccess : kExitFailure;
    context.reporter.finish(info.identified, exit_code);
    return exit_code;
}

int dump_once(const Context& context, FamicomThread& thread)
{
    thread.file_path = context.options.file;
    return conclude(context, run_job(context, thread) == 1);
}

int dump_verified(const Context& context, FamicomThread& thread)
{
    const QTemporaryDir dir;
    if (!make_temporary_dir(context, dir))
        return conclude(context, false);
    const QString first_path = dir.filePath(QStringLiteral("first.nes"));
    const QString second_path = dir.filePath(QStringLiteral("second.nes"));
    thread.file_path = first_path;
    if (run_job(context, thread) != 1)
        return conclude(context, false);

    // The second read goes by the first one's signature: the first dump has
    // moved the banks, so the window no longer shows its power-on state.
    thread.window_signature = thread.dump_window_signature;
    context.log(CommandLine::tr("Reading the cartridge a second time to verify the dump."));
    QStringList second_lines;
    thread.file_path = second_path;
    const int second_verdict = run_worker_job(
        thread, [&](const QString& text) { second_lines << text; }, context.reporter, context.interrupts);
    if (second_verdict != 1) {
        for (const QString& line : second_lines)
            context.log(line);
        return conclude(context, false);
    }

    QByteArray first;
    QByteArray second;
    if (!read_whole(first_path, &first) || !read_whole(second_path, &second)) {
        context.log(CommandLine::tr("Could not read the dumps back from the temporary folder."));
        return conclude(context, false);
    }
    const QStringList banks = differing_banks(first, second, thread.prg_size, thread.chr_size);
    if (!banks.isEmpty()) {
        context.log(CommandLine::tr("The two reads of the cartridge differ in:"));
        for (const QString& bank : banks)
            context.log(QStringLiteral("  ") + bank);
        context.log(CommandLine::tr("A dirty contact or a wrong setting. No file was written."));
        return conclude(context, false);
    }
    context.log(CommandLine::tr("Both reads are identical."));
    const auto size = static_cast<std::uint32_t>(first.size());
    const int written = file_write_new(native_path(context.options.file),
                                       reinterpret_cast<const std::uint8_t*>(first.constData()), size);
    if (written != static_cast<int>(size)) {
        context.log(worker("Save file error."));
        return conclude(context, false);
    }
    return conclude(context, true);
}

int command_dump(const Context& context)
{
    JobSettings settings;
    if (!resolve_settings(context, &settings))
        return fail_before_run(context);
    FamicomThread thread;
    if (!prepare_job(context, thread, settings, DumpRom))
        return fail_before_run(context);
    context.log(main_tab("Reading data from ROM to file:") + QLatin1Char('\n') + context.options.file);
    if (!context.options.verify)
        return dump_once(context, thread);
    return dump_verified(context, thread);
}

bool resolve_ram_settings(const Context& context, JobSettings* settings, int* exit_code)
{
    if (!resolve_settings(context, settings)) {
        *exit_code = kExitFailure;
        return false;
    }
    if (settings->ram_size == 0) {
        context.log(main_tab("Please set ram size."));
        *exit_code = kExitUsage;
        return false;
    }
    return true;
}

int command_read_ram(const Context& context)
{
    JobSettings settings;
    int exit_code = kExitFailure;
    if (!resolve_ram_settings(context, &settings, &exit_code))
        return fail_before_run(context, exit_code);
    FamicomThread thread;
    if (!prepare_job(context, thread, settings, ReadRam))
        return fail_before_run(context);
    context.log(main_tab("Reading save to file:") + QLatin1Char('\n') + context.options.file);
    return conclude(context, run_job(context, thread) == 1);
}

// Writes the bytes under a name no earlier backup has; empty when it could not.
QString store_backup(const QString& save_path, const QByteArray& data)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= kBackupAttempts; ++attempt) {
        const QString name = backup_candidate(save_path, stamp, attempt);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return {};
        }
        const bool written = file.write(data) == data.size() && file.flush() && fsync(file.handle()) == 0;
        file.close();
        if (!written) {
            file.remove();
            return {};
        }
        return name;
    }
    return {};
}

QString make_backup(const Context& context, FamicomThread& thread, const QTemporaryDir& dir)
{
    context.log(CommandLine::tr("Saving the cartridge's current save memory first."));
    const QString before_path = dir.filePath(QStringLiteral("before.sav"));
    thread.operation = ReadRam;
    thread.file_path = before_path;
    QByteArray before;
    if (run_job(context, thread) != 1 || !read_whole(before_path, &before)) {
        context.log(CommandLine::tr("The current save memory could not be read. Nothing was written."));
        return {};
    }
    const QString backup = store_backup(context.options.file, before);
    if (backup.isEmpty()) {
        context.log(CommandLine::tr("The backup could not be stored beside %1. Nothing was written.")
                        .arg(context.options.file));
        return {};
    }
    context.log(CommandLine::tr("Backup of the earlier save memory: %1").arg(backup));
    return backup;
}

// Compares the save memory read back with the first bytes of the file.
bool read_back_matches(const Context& context, FamicomThread& thread, const QTemporaryDir& dir, int ram_size)
{
    context.log(CommandLine::tr("Reading the save memory back to compare it with the file."));
    const QString after_path = dir.filePath(QStringLiteral("after.sav"));
    thread.operation = ReadRam;
    thread.file_path = after_path;
    QByteArray after;
    QByteArray wanted;
    if (run_job(context, thread) != 1 || !read_whole(after_path, &after)) {
        context.log(CommandLine::tr("The save memory could not be read back; the write is not verified."));
        return false;
    }
    if (!read_whole(context.options.file, &wanted)) {
        context.log(CommandLine::tr("Could not read %1 again to compare it.").arg(context.options.file));
        return false;
    }
    wanted.truncate(ram_size);
    int differing = 0;
    int first = -1;
    for (int i = 0; i < ram_size; ++i) {
        if (i < after.size() && i < wanted.size() && after.at(i) == wanted.at(i))
            continue;
        ++differing;
        if (first < 0)
            first = i;
    }
    if (differing == 0) {
        context.log(CommandLine::tr("The save memory holds what the file holds."));
        return true;
    }
    context.log(CommandLine::tr(
                    "WRITE NOT VERIFIED: the save memory differs from %1 in %2 of %3 bytes, the first at offset 0x%4.")
                    .arg(context.options.file)
                    .arg(differing)
                    .arg(ram_size)
                    .arg(first, 4, 16, QLatin1Char('0')));
    return false;
}

int command_write_ram(const Context& context)
{
    JobSettings settings;
    int exit_code = kExitFailure;
    if (!resolve_ram_settings(context, &settings, &exit_code))
        return fail_before_run(context, exit_code);
    FamicomThread thread;
    if (!prepare_job(context, thread, settings, WriteRam))
        return fail_before_run(context);
    context.log(main_tab("Writing save to cartridge from file:") + QLatin1Char('\n') + context.options.file);
    // Checked before the backup so that a short file costs nothing.
    if (file_length(native_path(context.options.file)) < settings.ram_size) {
        context.log(worker("Load file failed."));
        return conclude(context, false);
    }
    const QTemporaryDir dir;
    if (!make_temporary_dir(context, dir))
        return conclude(context, false);
    QString backup;
    if (context.options.backup) {
        backup = make_backup(context, thread, dir);
        if (backup.isEmpty())
            return conclude(context, false);
    }
    const auto remind_backup = [&] {
        if (!backup.isEmpty())
            context.log(CommandLine::tr("The earlier save memory is in %1.").arg(backup));
    };
    thread.operation = WriteRam;
    thread.file_path = context.options.file;
    if (run_job(context, thread) != 1) {
        remind_backup();
        return conclude(context, false);
    }
    if (!read_back_matches(context, thread, dir, settings.ram_size)) {
        remind_backup();
        return conclude(context, false);
    }
    return conclude(context, true);
}

int command_flash(const Context& context)
{
    std::uint8_t header[kInesHeaderSize] = {};
    const int got = file_read_at(native_path(context.options.file), header, kInesHeaderSize, 0);
    if (got < static_cast<int>(kInesHeaderSize)) {
        context.log(main_tab("ROM file length error."));
        return fail_before_run(context);
    }
    if (!ines_magic_ok(header)) {
        context.log(main_tab("ROM File format not suppor."));
        return fail_before_run(context);
    }
    JobSettings settings = given_settings(context.options);
    settings.mapper = ines_mapper(header);
    FamicomThread thread;
    if (!prepare_job(context, thread, settings, FlashRom))
        return fail_before_run(context);
    context.log(main_tab("Writing rom to cartridge from file:") + QLatin1Char('\n') + context.options.file);
    return conclude(context, run_job(context, thread) == 1);
}

int command_export_catalogue(const Context& context)
{
    int rows = 0;
    const CatalogueTransfer done = export_user_catalogue(context.options.file, &rows);
    if (done == CatalogueTransfer::CannotRead)
        context.log(CommandLine::tr("Could not read your catalogue %1.").arg(UserCatalogue::default_path()));
    else if (done == CatalogueTransfer::CannotWrite)
        context.log(CommandLine::tr("Could not write %1.").arg(context.options.file));
    else
        context.log(CommandLine::tr("%1 rows of your catalogue written to %2.").arg(rows).arg(context.options.file));
    return conclude(context, done == CatalogueTransfer::Done);
}

int command_import_catalogue(const Context& context)
{
    int added = 0;
    QString where;
    const CatalogueTransfer done = import_user_catalogue(context.options.file, &added, &where);
    if (done == CatalogueTransfer::CannotRead)
        context.log(CommandLine::tr("Could not read %1.").arg(context.options.file));
    else if (done == CatalogueTransfer::Malformed)
        context.log(CommandLine::tr("Not a catalogue file (%1); nothing was added.").arg(where));
    else if (done == CatalogueTransfer::CannotWrite)
        context.log(CommandLine::tr("Could not write your catalogue %1.").arg(UserCatalogue::default_path()));
    else
        context.log(CommandLine::tr("%1 new rows added to your catalogue %2.").arg(added).arg(UserCatalogue::default_path()));
    return conclude(context, done == CatalogueTransfer::Done);
}

}  // namespace

int run_command(const CliOptions& options, Reporter& reporter, InterruptWatch* interrupts)
{
    if (!options.device.isEmpty())
        set_device_override(native_path(options.device));
    const Context context{options, reporter, interrupts};
    switch (options.command) {
    case Command::Info:
        return command_info(context);
    case Command::Dump:
        return command_dump(context);
    case Command::ReadRam:
        return command_read_ram(context);
    case Command::WriteRam:
        return command_write_ram(context);
    case Command::Flash:
        return command_flash(context);
    case Command::ListDevices:
        return list_devices(options, reporter);
    case Command::ExportCatalogue:
        return command_export_catalogue(context);
    case Command::ImportCatalogue:
        return command_import_catalogue(context);
    }
    return kExitUsage;
}

}  // namespace ziriri
