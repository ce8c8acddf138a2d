// Pictures of the main flows on a real X server (Xvfb), in English and in
// Japanese, saved for people to look at. The checks are that the window
// renders: each picture is taken from the server, is as large as the window
// and holds more than a few colours; the Japanese window differs from the
// English one. Then the window as the program opens it at a scale factor of
// 2 on a 1280 x 800 screen, in a process of its own: it must lie within the
// screen. Exits 77 (skipped) when Xvfb is not installed.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/startup.h"
#include "app/tab_dialog.h"
#include "device/device_link.h"
#include "tests/support/devsim_mount.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

using namespace ziriri;

namespace {

constexpr int kSkipped = 77;
constexpr int kMinColours = 8;

// The operations page with its dialogs left to the toolkit, and a way to
// replay what a running job reports.
class ShotTab : public MainTab {
public:
    using MainTab::add_details;
    using MainTab::job_done;
    using MainTab::setProgress;
    using MainTab::worker_line;
    bool askWriteRam(const QString& path, const QString& backup) { return MainTab::confirmWriteRam(path, backup); }
    bool askFlash(const QString& path, const QString& about) { return MainTab::confirmFlash(path, about); }
    Settings& panel() { return *settings; }
    QComboBox* mapperBox() { return settings->findChild<QComboBox*>(); }
    QString confirmPath;

};

class ShotDialog : public TabDialog {
public:
    explicit ShotDialog(ShotTab* page) : TabDialog(QStringLiteral("."), page, nullptr) {}
    QTabWidget* tabs() { return tabWidget; }
};

struct Shots {
    QDir folder;
    QStringList failures;
    int taken = 0;

    // The server's picture of the window's area.
    QImage take(QWidget* window, const QString& name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(150);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = window->frameGeometry();
        const QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        image.save(folder.filePath(name + ".png"));
        ++taken;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() <= kMinColours; y += 3)
            for (int x = 0; x < image.width() && colours.size() <= kMinColours; x += 3)
                colours.insert(image.pixel(x, y));
        if (image.isNull() || image.width() < window->width() || image.height() < window->height())
            failures << name + ": the picture is smaller than the window";
        else if (colours.size() <= kMinColours)
            failures << name + ": the window shows almost nothing";
        return image;
    }

    // A modal dialog that the next call opens: taken, then closed.
    void take_modal(const QString& name, const std::function<void()>& open)
    {
        QTimer::singleShot(400, [this, name] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                failures << name + ": the dialog did not open";
                return;
            }
            take(modal, name);
            modal->close();
        });
        open();
    }
};

QImage run_flows(const QString& language, Shots& shots, const QString& chrImage)
{
    QTranslator program;
    QTranslator toolkit;
    const QLocale locale(language);
    install_catalogue(*qApp, program, locale, QCoreApplication::applicationDirPath());
    install_toolkit_catalogue(*qApp, toolkit, locale);

    auto* page = new ShotTab;
    ShotDialog dialog(page);
    dialog.resize(900, 640);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        shots.failures << language + QStringLiteral(": the window was never shown");
    const QImage start = shots.take(&dialog, "01-start");

    page->push_info();
    shots.take(&dialog, "02-info-no-device");

    page->mapperBox()->showPopup();
    QTest::qWait(200);
    if (QWidget* popup = QApplication::activePopupWidget())
        shots.take(popup, "03-mapper-selector");
    page->mapperBox()->hidePopup();

    page->panel().selectMmcType(3);
    page->panel().selectPrgSize(32768);
    page->panel().selectChrSize(32768);
    page->setEnabledButtons(false);
    page->worker_line(QCoreApplication::translate("QObject", "Start dump PRG..."));
    page->setProgress(13000, 32768);
    shots.take(&dialog, "04-dump-progress");
    // The second read names its pass.
    page->worker_line(
        QCoreApplication::translate("FamicomThread", "Reading the cartridge a second time to verify the dump."));
    page->add_details(QCoreApplication::translate("QObject", "Start dump PRG..."));
    page->setProgress(20000, 32768);
    shots.take(&dialog, "04b-verify-progress");
    page->worker_line(QCoreApplication::translate("QObject", "Start erase PRG..."));
    page->setProgress(7, 0);
    shots.take(&dialog, "05-erase-wait");

    // A finished dump with CHR: the verdict, full bar, the tiles.
    page->worker_line(QCoreApplication::translate("FamicomThread", "Both reads are identical."));
    JobRequest& request = const_cast<JobRequest&>(page->jobRequest());
    request.operation = DumpRom;
    request.file_path = chrImage;
    page->job_done(true, QString());
    shots.take(&dialog, "06-dump-done-chr-tiles");

    page->job_done(false, QCoreApplication::translate("FamicomThread", "Can not open FC Ziriri."));
    shots.take(&dialog, "07-failure-hint");

    shots.take_modal("08-write-ram-confirm", [page] {
        page->askWriteRam("/home/user/saves/game.sav", "/home/user/saves/mapper3.backup-20260101-120000.sav");
    });
    shots.take_modal("08b-flash-confirm", [page] {
        page->askFlash("/home/user/roms/game.nes",
                       QCoreApplication::translate("MainTab", "Board: %1\nPRG %2, CHR %3")
                           .arg("3 CNROM", "32 K", "32 K"));
    });
    shots.take_modal("09-file-dialog", [page] {
        QFileDialog::getOpenFileName(page, QCoreApplication::translate("MainTab", "Get ROM File."), QDir::homePath(),
                                     QCoreApplication::translate("MainTab", "FC/NES ROM Files (*.nes)"), nullptr,
                                     QFileDialog::DontUseNativeDialog);
    });

    dialog.tabs()->setCurrentIndex(2);
    shots.take(&dialog, "10-about");
    // 1280 x 800 at a scale factor of 2: the page scrolls in what is left.
    dialog.tabs()->setCurrentIndex(0);
    dialog.resize(dialog.minimumSizeHint().expandedTo(QSize(600, 360)).boundedTo(QSize(630, 380)));
    shots.take(&dialog, "11-small-screen");
    dialog.hide();
    QCoreApplication::removeTranslator(&program);
    QCoreApplication::removeTranslator(&toolkit);
    return start;
}

// Starts Xvfb on a free display; returns the display name, or empty.
QString start_xvfb(QProcess& server, const QString& screen = QStringLiteral("1280x1024x24"))
{
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!server.waitForStarted(5000))
        return {};
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

const QString kScaledRun = QStringLiteral("--scale-2");
const QSize kSmallScreen(1280, 800);

// Run in a process of its own, started with QT_SCALE_FACTOR=2 on a 1280 x
// 800 server: the window as the program opens it, and the whole screen
// taken. Prints a FAIL line for each problem; returns the exit status.
int scaled_run(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("fusion"));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir scratch;
    set_device_override(QFile::encodeName(scratch.filePath("no-device")).toStdString());
    QStringList failures;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen->devicePixelRatio() != 2.0)
        failures << QStringLiteral("the scale factor is %1, not 2").arg(screen->devicePixelRatio());
    for (const QString language : {"en_US", "ja_JP"}) {
        QTranslator program;
        install_catalogue(application, program, QLocale(language), QCoreApplication::applicationDirPath());
        {
            TabDialog dialog(QStringLiteral("."));
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                failures << language + QStringLiteral(": the window was never shown");
            QTest::qWait(300);
            const QImage image = screen->grabWindow(0).toImage();
            const QString root = QStringLiteral(ZIRIRI_SCREENSHOT_DIR) + QStringLiteral("/scale-2");
            QDir(root).mkpath(language);
            image.save(root + "/" + language + "/01-start-1280x800.png");
            if (image.size() != kSmallScreen)
                failures << language + QStringLiteral(": the screen was taken at %1 x %2")
                                           .arg(image.width())
                                           .arg(image.height());
            // Nothing of the window may lie off the screen.
            if (!screen->geometry().contains(dialog.frameGeometry()))
                failures << language + QStringLiteral(": the window (%1 x %2 at %3, %4) passes the screen's edge")
                                           .arg(dialog.frameGeometry().width())
                                           .arg(dialog.frameGeometry().height())
                                           .arg(dialog.frameGeometry().x())
                                           .arg(dialog.frameGeometry().y());
        }
        QCoreApplication::removeTranslator(&program);
    }
    for (const QString& failure : failures)
        std::printf("FAIL: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}

// The scaled run on a server of its own; its problems join the others.
void run_scaled(const QString& program, QStringList& failures)
{
    QProcess server;
    const QString display = start_xvfb(server, QStringLiteral("%1x%2x24").arg(kSmallScreen.width()).arg(kSmallScreen.height()));
    if (display.isEmpty()) {
        failures << QStringLiteral("scale 2: Xvfb did not start");
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(environment);
    child.start(program, {kScaledRun});
    if (!child.waitForFinished(60000))
        failures << QStringLiteral("scale 2: the run did not end");
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QStringLiteral("FAIL: ")))
            failures << QStringLiteral("scale 2: ") + line.mid(6);
    if (child.exitStatus() != QProcess::NormalExit || (child.exitCode() != 0 && !output.contains("FAIL: ")))
        failures << QStringLiteral("scale 2: the run failed: ") + QString::fromLocal8Bit(child.readAllStandardError());
    server.terminate();
    server.waitForFinished(5000);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QLatin1String(argv[1]) == kScaledRun)
        return scaled_run(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::puts("SKIP: Xvfb is not installed (scripts/setup installs it); no pictures taken.");
        return kSkipped;
    }
    QCoreApplication* probe = new QCoreApplication(argc, argv);
    QProcess server;
    const QString display = start_xvfb(server);
    delete probe;
    if (display.isEmpty()) {
        std::puts("FAIL: Xvfb did not start");
        return 1;
    }
    qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication application(argc, argv);
        QApplication::setStyle(QStringLiteral("fusion"));
        QApplication::setQuitOnLastWindowClosed(false);
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir scratch;
        // Info must not find a real device.
        set_device_override(QFile::encodeName(scratch.filePath("no-device")).toStdString());
        const QString chrImage = QString::fromStdString(testing::demo_image("cnrom.nes"));

        const QString root = QStringLiteral(ZIRIRI_SCREENSHOT_DIR);
        Shots shots;
        QImage english, japanese;
        for (const QString language : {"en_US", "ja_JP"}) {
            QDir(root).mkpath(language);
            shots.folder = QDir(root + "/" + language);
            (language == "en_US" ? english : japanese) = run_flows(language, shots, chrImage);
        }
        if (english == japanese)
            shots.failures << "the Japanese window looks like the English one";
        run_scaled(QCoreApplication::applicationFilePath(), shots.failures);
        for (const QString& failure : shots.failures)
            std::printf("FAIL: %s\n", qPrintable(failure));
        std::printf("%d pictures in %s, and those at a scale factor of 2 in %s/scale-2\n", shots.taken,
                    qPrintable(root), qPrintable(root));
        std::printf("%d passed, %d failed\n", shots.taken - int(shots.failures.size()), int(shots.failures.size()));
        status = shots.failures.isEmpty() ? 0 : 1;
    }
    server.terminate();
    server.waitForFinished(5000);
    return status;
}
