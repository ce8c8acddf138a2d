// ziriri-cli: the cartridge operations from a terminal or a script.
#include "app/file_names.h"
#include "app/startup.h"
#include "cli/abortable_platform.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/interrupts.h"
#include "cli/reporter.h"
#include "device/platform.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ziriri::keep_file_name_bytes();
    QTranslator translator;
    ziriri::install_catalogue(app, translator, QLocale::system(), QCoreApplication::applicationDirPath());
    // The parser's own words ("Usage:", "Options:", an unknown option).
    QTranslator toolkitTranslator;
    ziriri::install_toolkit_catalogue(app, toolkitTranslator, QLocale::system());

    const ziriri::ParseOutcome outcome = ziriri::parse_command_line(QCoreApplication::arguments());
    switch (outcome.kind) {
    case ziriri::ParseOutcome::Help:
    case ziriri::ParseOutcome::Version:
        std::printf("%s\n", outcome.text.toLocal8Bit().constData());
        return ziriri::kExitSuccess;
    case ziriri::ParseOutcome::UsageError:
        std::fprintf(stderr, "ziriri-cli: %s\n", outcome.text.toLocal8Bit().constData());
        return ziriri::kExitUsage;
    case ziriri::ParseOutcome::Run:
        break;
    }

    const ziriri::CliOptions& options = outcome.options;
    const ziriri::OutputMode mode = options.json    ? ziriri::OutputMode::Json
                                    : options.quiet ? ziriri::OutputMode::Quiet
                                                    : ziriri::OutputMode::Plain;
    ziriri::Reporter reporter(mode, stdout, stderr, isatty(STDERR_FILENO) == 1);
    ziriri::AbortablePlatform platform;
    ziriri::set_platform(&platform);
    ziriri::InterruptWatch interrupts;
    QObject::connect(&interrupts, &ziriri::InterruptWatch::cancelRequested, [&reporter] {
        reporter.log(QCoreApplication::translate("CommandLine",
                                                 "Cancel requested: the job stops after the current command "
                                                 "batch. Press Ctrl-C again to fail every later device access."));
    });
    QObject::connect(&interrupts, &ziriri::InterruptWatch::abortRequested, [&reporter] {
        reporter.log(
            QCoreApplication::translate("CommandLine", "Stopping all device work after the current command batch."));
    });
    const int exit_code = ziriri::run_command(options, reporter, &interrupts);
    ziriri::set_platform(nullptr);
    return exit_code;
}
