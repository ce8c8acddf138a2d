#include "ui/device_hint.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>

#include "device/device_link.h"
#include "engine/verified_job.h"

namespace ziriri {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MainTab", text);
}

QString verdict_words(VolumeVerdict verdict)
{
    switch (verdict) {
    case VolumeVerdict::Qualifies:
        return tr("the device");
    case VolumeVerdict::NotRemovable:
        return tr("not removable");
    case VolumeVerdict::NoIdentityFile:
        return tr("no readable %1").arg(QLatin1String(kInfoFileName));
    case VolumeVerdict::IdentityMismatch:
        return tr("another device's %1").arg(QLatin1String(kInfoFileName));
    case VolumeVerdict::BadFile:
        return tr("a device file that is a link, a FIFO or of a wrong size");
    }
    return QString();
}

}  // namespace

QStringList no_device_hint()
{
    return no_device_hint(device_override(), survey_volumes());
}

QStringList no_device_hint(const std::string& override_path, const std::vector<VolumeReport>& survey)
{
    const QString identity = QLatin1String(kInfoFileName);
    if (!override_path.empty()) {
        return {tr("The device was looked for only at %1 (given with --device), and %2 could not be read there.")
                    .arg(QFile::decodeName(override_path.c_str()), identity),
                tr("Check that the device is mounted at that folder, or start the program without --device to "
                   "search the removable volumes.")};
    }
    QStringList lines{tr("The device was looked for as a removable volume (a USB drive, or a volume mounted under "
                         "/media or /run/media) whose top folder holds %1.")
                          .arg(identity)};
    QStringList checked;
    for (const VolumeReport& report : survey) {
        if (!report.removable)
            continue;
        checked << QStringLiteral("%1 (%2)").arg(QFile::decodeName(report.volume.mount_point.c_str()),
                                                 verdict_words(report.verdict));
    }
    if (checked.isEmpty())
        lines << tr("No removable volume is mounted: plug the device in and let the desktop mount it.");
    else
        lines << tr("Removable volumes checked: %1.").arg(checked.join(QStringLiteral(", ")));
    lines << tr("If the device is mounted somewhere else, name that folder when starting the program: "
                "ziriri --device /path/to/mount-point");
    return lines;
}

std::function<QString(QWidget*, const QStringList&)> device_chooser = [](QWidget* parent,
                                                                        const QStringList& devices) {
    bool chosen = false;
    const QString device = QInputDialog::getItem(parent, tr("Choose the device"),
                                                 tr("More than one device is attached. Which one is to be used?"),
                                                 devices, 0, false, &chosen);
    return chosen ? device : QString();
};

bool choose_device(QWidget* parent)
{
    if (!device_override().empty())
        return true;
    const Discovery discovery = discover_device();
    if (discovery.outcome != DiscoveryOutcome::SeveralFound)
        return true;
    QStringList devices;
    for (const VolumeReport& report : discovery.volumes)
        devices << QFile::decodeName(report.volume.mount_point.c_str());
    const QString device = device_chooser(parent, devices);
    if (device.isEmpty())
        return false;
    set_device_override(QFile::encodeName(device).toStdString());
    return true;
}

}  // namespace ziriri
