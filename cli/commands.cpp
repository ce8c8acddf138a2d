#include "cli/commands.h"

#include "catalogue/info_operation.h"
#include "catalogue/mapper_boards.h"
#include "catalogue/user_catalogue.h"
#include "cli/job_runner.h"
#include "cli/reporter.h"
#include "cli/translate.h"
#include "cli/interrupts.h"
#include "device/device_link.h"
#include "device/device_lock.h"
#include "engine/job_files.h"
#include "engine/rom_files.h"
#include "engine/verified_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace ziriri {

namespace {

std::string native_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString main_tab(const char* text)
{
    return QCoreApplication::translate("MainTab", text);
}

struct Context {
    const CliOptions& options;
    Reporter& reporter;
    InterruptWatch* interrupts;

    void log(const QString& text) const { reporter.log(text); }
};

int fail_before_run(const Context& context, int exit_code = kExitFailure)
{
    context.reporter.finish(false, exit_code);
    return exit_code;
}

int conclude(const Context& context, bool success, const QString& unchecked = {})
{
    const int exit_code = success ? kExitSuccess : kExitFailure;
    context.reporter.verdict(success, exit_code, unchecked);
    return exit_code;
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
    JobSettings settings;
    settings.mapper = options.mapper;
    settings.mirroring = options.mirroring;
    settings.prg_size = options.prg_size;
    settings.chr_size = options.chr_size;
    settings.ram_size = options.ram_size;
    return settings;
}

bool resolve_settings(const Context& context, JobSettings* settings)
{
    const CliOptions& options = context.options;
    *settings = given_settings(options);
    if (!options.auto_settings)
        return true;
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

int command_info(const Context& context)
{
    DeviceLock lock;
    QString refusal;
    QString warning;
    const bool held = hold_device_for_info(lock, &refusal, &warning);
    if (!warning.isEmpty())
        context.log(warning);
    if (!held) {
        context.log(refusal);
        return fail_before_run(context);
    }
    if (!device_drive.empty())
        context.log(device_used_line());
    const InfoResult info = identify(context);
    const int exit_code = info.identified ? kExitSuccess : kExitFailure;
    context.reporter.finish(info.identified, exit_code);
    return exit_code;
}

// Runs the job on its thread while the event loop turns, so progress and
// Ctrl-C are seen as they happen.
struct JobVerdict {
    bool ok = false;
    QString unchecked;
};

JobVerdict run_verified(const Context& context, const JobRequest& request)
{
    VerifiedJob job;
    QEventLoop loop;
    JobVerdict verdict;
    QObject::connect(&job, &VerifiedJob::log, &loop, [&](const QString& text) { context.log(text); });
    QObject::connect(&job, &VerifiedJob::details, &loop, [&](const QString& text) {
        if (context.options.details)
            context.log(text);
    });
    QObject::connect(&job, &VerifiedJob::progress, &loop,
                     [&](int done, int total) { context.reporter.progress(done, total); });
    QObject::connect(&job, &VerifiedJob::done, &loop, [&](bool success, const QString& message) {
        verdict = {success, success ? message : QString()};
        loop.quit();
    });
    if (context.interrupts) {
        QObject::connect(context.interrupts, &InterruptWatch::cancelRequested, &loop, [&] { job.cancel(); });
        QObject::connect(context.interrupts, &InterruptWatch::abortRequested, &loop, [&] { job.cancel(); });
    }
    job.start(request);
    loop.exec();
    job.wait();
    return verdict;
}

int conclude_job(const Context& context, const JobRequest& request)
{
    const JobVerdict verdict = run_verified(context, request);
    return conclude(context, verdict.ok, verdict.unchecked);
}

JobRequest request_for(const Context& context, const JobSettings& settings, OperationKind operation)
{
    JobRequest request;
    request.operation = operation;
    request.settings = settings;
    request.settings.adapter_mode = context.options.old_adapter;
    request.settings.nes2 = context.options.nes2;
    request.file_path = context.options.file;
    request.script_path = script_path_for(settings.mapper);
    request.verify = context.options.verify;
    request.backup = context.options.backup;
    request.allow_blank = context.options.allow_blank;
    request.keep_chosen_sizes = context.options.keep_sizes;
    return request;
}

// With --auto the device is held from Info to the end of the job, so no
// other program slips in between. A mapper given by hand is refused first,
// before the device is looked for.
bool hold_for_auto(const Context& context, DeviceLock& lock)
{
    if (!context.options.auto_settings)
        return true;
    // A mapper given by hand is refused before anything looks for the device.
    if (context.options.mapper_given && !script_exists(context, context.options.mapper))
        return false;
    QString message;
    QString warning;
    const bool held = lock_device(lock, &message, &warning);
    if (!warning.isEmpty())
        context.log(warning);
    if (!held)
        context.log(message);
    return held;
}

// A file the user already has is replaced only when asked to: a dump or a
// save read is no reason to lose it.
bool output_is_free(const Context& context)
{
    const QFileInfo output(context.options.file);
    if (context.options.force || !output.isFile())
        return true;
    context.log(CommandLine::tr("%1 exists; give --force to replace it. Nothing was read.").arg(context.options.file));
    return false;
}

int command_dump(const Context& context)
{
    DeviceLock lock;
    JobSettings settings;
    if (!output_is_free(context))
        return fail_before_run(context);
    if (!hold_for_auto(context, lock) || !resolve_settings(context, &settings))
        return fail_before_run(context);
    if (!script_exists(context, settings.mapper))
        return fail_before_run(context);
    context.log(main_tab("Reading data from ROM to file:") + QLatin1Char('\n') + context.options.file);
    return conclude_job(context, request_for(context, settings, DumpRom));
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

int command_ram(const Context& context, OperationKind operation, const char* start_line)
{
    DeviceLock lock;
    JobSettings settings;
    int exit_code = kExitFailure;
    if (operation == ReadRam && !output_is_free(context))
        return fail_before_run(context);
    if (!hold_for_auto(context, lock))
        return fail_before_run(context);
    if (!resolve_ram_settings(context, &settings, &exit_code))
        return fail_before_run(context, exit_code);
    if (!script_exists(context, settings.mapper))
        return fail_before_run(context);
    context.log(main_tab(start_line) + QLatin1Char('\n') + context.options.file);
    return conclude_job(context, request_for(context, settings, operation));
}

int command_flash(const Context& context)
{
    // A FIFO or a folder would block or fail the header read below.
    if (const QString problem = input_file_problem(context.options.file); !problem.isEmpty()) {
        context.log(problem);
        return fail_before_run(context);
    }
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
    if (!script_exists(context, settings.mapper))
        return fail_before_run(context);
    context.log(main_tab("Writing rom to cartridge from file:") + QLatin1Char('\n') + context.options.file);
    return conclude_job(context, request_for(context, settings, FlashRom));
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
        return command_ram(context, ReadRam, "Reading save to file:");
    case Command::WriteRam:
        return command_ram(context, WriteRam, "Writing save to cartridge from file:");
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
