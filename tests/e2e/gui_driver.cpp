#include "gui_driver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "device/device_link.h"
#include "ui/console.h"

namespace ziriri::test {

DrivenTab::DrivenTab()
{
    connect(job.get(), &VerifiedJob::log, this, [this](const QString& text) {
        worker_log << text;
        if (on_worker_line)
            on_worker_line(text);
    });
    connect(job.get(), &VerifiedJob::details, this, [this](const QString& text) { details_log << text; });
}

QString DrivenTab::console_text() const
{
    return console->toPlainText();
}

QString DrivenTab::last_verdict() const
{
    const QStringList lines = console_text().split('\n');
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->startsWith('>'))
            return *line;
    }
    return {};
}

int DrivenTab::press(void (MainTab::*slot)(), const QString& file, int timeout_ms)
{
    chosen = file;
    worker_log.clear();
    details_log.clear();
    int verdict = -1;
    QEventLoop loop;
    const auto connection = connect(job.get(), &VerifiedJob::done, &loop, [&](bool ok, const QString&) {
        verdict = ok ? 1 : 0;
        loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    (this->*slot)();
    if (busy())
        loop.exec();
    disconnect(connection);
    job->wait();
    // The page's own handling of the verdict is queued behind it.
    QCoreApplication::processEvents();
    return verdict;
}

void DrivenTab::set_cartridge(int mapper, int prg_size, int chr_size, int ram_size)
{
    settings->selectMmcType(mapper);
    settings->selectPrgSize(prg_size);
    settings->selectChrSize(chr_size);
    settings->selectRamSize(ram_size);
    settings->selectMirType(0);
}

QString DrivenTab::askSaveFileName(const QString&, const QString&)
{
    return chosen;
}

QString DrivenTab::askOpenFileName(const QString&, const QString&)
{
    return chosen;
}

std::vector<std::uint8_t> read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

void write_file(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

ImageLayout layout_of(const std::vector<std::uint8_t>& image)
{
    ImageLayout layout;
    if (image.size() < 16)
        return layout;
    layout.mapper = (image[7] & 0xF0) | (image[6] >> 4);
    layout.prg_size = image[4] * 16384;
    layout.chr_size = image[5] * 8192;
    layout.battery = (image[6] & 0x02) != 0;
    return layout;
}

Device::Device(const testing::DevsimOptions& options) : mount_(options)
{
    set_device_override(mount_.path());
}

Device::~Device()
{
    set_device_override({});
    mount_.unmount();
}

}  // namespace ziriri::test
