#include "cli/commands.h"

#include "cli/reporter.h"
#include "cli/translate.h"
#include "device/discovery.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>

#include <vector>

namespace ziriri {

namespace {

// The device link's reasons, for the translation catalogue.
[[maybe_unused]] const char* const kVerdictTexts[] = {
    QT_TRANSLATE_NOOP("CommandLine", "device"),
    QT_TRANSLATE_NOOP("CommandLine", "not removable"),
    QT_TRANSLATE_NOOP("CommandLine", "no identity file"),
    QT_TRANSLATE_NOOP("CommandLine", "identity mismatch"),
    QT_TRANSLATE_NOOP("CommandLine", "unsafe device file"),
};

QString identity_text(const std::uint8_t* identity)
{
    const int value = identity[0] | identity[1] << 8;
    return QStringLiteral("0x%1/0x%2").arg(value, 4, 16, QLatin1Char('0')).arg(identity[2], 2, 16, QLatin1Char('0'));
}

bool identity_known(VolumeVerdict verdict)
{
    return verdict == VolumeVerdict::Qualifies || verdict == VolumeVerdict::IdentityMismatch;
}

void report_volume(Reporter& reporter, const VolumeReport& report)
{
    const QString mount_point = QFile::decodeName(report.volume.mount_point.c_str());
    const QString source = QString::fromStdString(report.volume.source);
    const QString fs_type = QString::fromStdString(report.volume.fs_type);
    const QString verdict = QCoreApplication::translate("CommandLine", verdict_text(report.verdict));
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("volume")},
                       {QStringLiteral("mount_point"), mount_point},
                       {QStringLiteral("source"), source},
                       {QStringLiteral("fs_type"), fs_type},
                       {QStringLiteral("removable"), report.removable},
                       {QStringLiteral("qualifies"), report.verdict == VolumeVerdict::Qualifies},
                       {QStringLiteral("verdict"), QString::fromLatin1(verdict_text(report.verdict))}};
    QString text = QStringLiteral("%1  %2 %3  %4").arg(mount_point, fs_type, source, verdict);
    if (identity_known(report.verdict)) {
        const QString identity = identity_text(report.identity);
        object.insert(QStringLiteral("identity"), identity);
        text += QStringLiteral(" (") + CommandLine::tr("identity %1").arg(identity) + QLatin1Char(')');
    }
    reporter.record(object, text);
}

}  // namespace

int list_devices(const CliOptions& options, Reporter& reporter)
{
    std::vector<VolumeReport> reports;
    if (options.device.isEmpty()) {
        reports = survey_volumes();
    } else {
        // A path the user names is probed as discovery would probe it, without the removable test.
        VolumeReport report;
        report.volume.mount_point = QFile::encodeName(options.device).toStdString();
        for (const MountedVolume& volume : volumes_in_scan_order()) {
            if (volume.mount_point == report.volume.mount_point)
                report.volume = volume;
        }
        report.verdict = probe_drive(report.volume.mount_point, nullptr, false);
        std::copy(std::begin(identity_block), std::end(identity_block), report.identity);
        reports.push_back(report);
    }
    int qualifying = 0;
    for (const VolumeReport& report : reports) {
        report_volume(reporter, report);
        if (report.verdict == VolumeVerdict::Qualifies)
            ++qualifying;
    }
    reporter.log(qualifying == 0 ? CommandLine::tr("No device found.")
                                 : CommandLine::tr("Devices found: %1").arg(qualifying));
    const bool found = qualifying > 0;
    reporter.finish(found, found ? kExitSuccess : kExitFailure);
    return found ? kExitSuccess : kExitFailure;
}

}  // namespace ziriri
