// The window's resident memory around repeated dumps of a 768 KiB cartridge
// (512 KiB PRG, 256 KiB CHR) from the device emulator: idle after start-up,
// after each dump, and the growth over idle. Not a test: run it by hand,
//
//     QT_QPA_PLATFORM=offscreen build/bin/window_memory_bench [dumps]
//
// The window is built as the program builds it (the same start-up calls);
// only the file dialog is answered by the bench.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/tab_dialog.h"
#include "device/device_link.h"
#include "tests/support/devsim_mount.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

namespace {

constexpr int kDefaultDumps = 6;
constexpr int kPrgSize = 512 * 1024;
constexpr int kChrSize = 256 * 1024;
constexpr int kDumpTimeoutMs = 300000;
constexpr int kSettleMs = 500;

class BenchTab : public ziriri::MainTab {
public:
    QString target;
    ziriri::Settings& panel() { return *settings; }

protected:
    QString askSaveFileName(const QString&, const QString&) override { return target; }
};

class BenchDialog : public ziriri::TabDialog {
public:
    explicit BenchDialog(BenchTab* page) : TabDialog(QStringLiteral("."), page, nullptr) {}
};

long resident_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kSettleMs) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ziriri::keep_heap_small();
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("fusion"));
    const int dumps = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultDumps;

    std::string why;
    if (!ziriri::testing::fuse_available(&why)) {
        std::printf("SKIP: %s\n", why.c_str());
        return 0;
    }
    QTemporaryDir dir;
    const std::string image = dir.filePath(QStringLiteral("mmc3.nes")).toStdString();
    ziriri::testing::TestImage shape;
    shape.mapper = 4;
    shape.prg_size = kPrgSize;
    shape.chr_size = kChrSize;
    if (!ziriri::testing::make_test_image(image, shape, &why)) {
        std::printf("FAIL: %s\n", why.c_str());
        return 1;
    }
    ziriri::testing::DevsimMount device(ziriri::testing::DevsimOptions{image, {}, {}, true});
    if (!device.ok()) {
        std::printf("FAIL: %s\n", device.error().c_str());
        return 1;
    }
    ziriri::set_device_override(device.path());

    auto* page = new BenchTab;
    BenchDialog dialog(page);
    page->panel().selectMmcType(4);
    page->panel().selectPrgSize(kPrgSize);
    page->panel().selectChrSize(kChrSize);
    dialog.show();
    settle();
    const long idle = resident_kib();
    std::printf("idle: %ld KiB\n", idle);
    long worst = idle;
    for (int i = 1; i <= dumps; ++i) {
        page->target = dir.filePath(QStringLiteral("dump-%1.nes").arg(i));
        page->push_read_rom();
        QElapsedTimer timer;
        timer.start();
        while (page->busy() && timer.elapsed() < kDumpTimeoutMs) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        settle();
        const bool written = QFileInfo(page->target).size() == 16 + kPrgSize + kChrSize;
        QFile::remove(page->target);
        const long now = resident_kib();
        worst = std::max(worst, now);
        std::printf("after dump %d (%s, %lld ms): %ld KiB, idle + %ld KiB\n", i, written ? "written" : "NOT WRITTEN",
                    static_cast<long long>(timer.elapsed()), now, now - idle);
    }
    std::printf("largest growth over idle after %d dumps: %.1f MiB\n", dumps, (worst - idle) / 1024.0);
    dialog.hide();
    device.unmount();
    return 0;
}
