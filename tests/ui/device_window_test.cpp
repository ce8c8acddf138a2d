// The window against the emulated device, through the real job and the
// shipped mapper scripts: the bar during a save read, a measurement
// cancelled, a save written from a folder that takes no files, closing the
// window mid-run, and the choice between two attached devices.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/tab_dialog.h"
#include "console_lines.h"
#include "device/device_link.h"
#include "device/discovery.h"
#include "device/platform.h"
#include "engine/setting_items.h"
#include "tests/support/devsim_mount.h"
#include "ui/console.h"
#include "ui/device_hint.h"
#include "ui/file_choice.h"
#include "ui/main_tab.h"
#include "ui/phase_bar.h"
#include "ui/settings.h"

using namespace ziriri;

namespace {

constexpr int kRunTimeoutMs = 120000;
constexpr int kSaveSize = 8192;

#define REQUIRE_FUSE()                                                \
    do {                                                              \
        std::string why;                                              \
        if (!testing::fuse_available(&why))                           \
            QSKIP(qPrintable("FUSE not usable: " + QString::fromStdString(why))); \
    } while (0)

// The operations page with its file dialogs and Write RAM question answered
// by the test, and the bar as it stood after each progress report.
class DeviceTab : public MainTab {
public:
    QString answer;
    int dialogs = 0;
    QStringList backupsNamed;  // what each Write RAM question named
    QStringList barTexts;

    DeviceTab()
    {
        // Connected after the page's own handler: the bar is updated by then.
        connect(job.get(), &VerifiedJob::progress, this, [this] { barTexts << progressBar->text(); });
    }

    VerifiedJob& worker() { return *job; }
    Settings& panel() { return *settings; }
    QStringList log() const { return console_lines(console); }
    QString barText() const { return progressBar->text(); }

    // Presses the button behind slot and waits until the page is idle again.
    bool run(void (MainTab::*slot)(), const QString& file)
    {
        answer = file;
        barTexts.clear();
        (this->*slot)();
        return QTest::qWaitFor([this] { return !busy(); }, kRunTimeoutMs);
    }

    void mmc3(int prg, int chr, int ram)
    {
        settings->selectMmcType(4);
        settings->selectPrgSize(prg);
        settings->selectChrSize(chr);
        settings->selectRamSize(ram);
        settings->selectMirType(0);
    }

protected:
    QString askSaveFileName(const QString&, const QString&) override
    {
        ++dialogs;
        return answer;
    }
    QString askOpenFileName(const QString&, const QString&) override
    {
        ++dialogs;
        return answer;
    }
    bool confirmWriteRam(const QString&, const QString& backup) override
    {
        backupsNamed << backup;
        return true;
    }
};

class DeviceDialog : public TabDialog {
public:
    explicit DeviceDialog(MainTab* page) : TabDialog(QStringLiteral("."), page, nullptr) {}
};

// A save as a game leaves it: a header, a few slots of data, the rest zero.
QByteArray game_save(int seed)
{
    QByteArray save(kSaveSize, '\0');
    save.replace(0, 8, QByteArray("SAVEDATA"));
    for (int slot = 0; slot < 3; ++slot)
        for (int i = 0; i < 0x300; ++i)
            save[0x100 + slot * 0x400 + i] = char((i * 13 + seed * 31 + slot) & 0xFF);
    return save;
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString demo(const char* name)
{
    return QString::fromStdString(testing::demo_image(name));
}

bool set_immutable(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A folder that takes no new files while this lives: its write bits go, and
// where that is not enough (root passes over them) it is made immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path)
    {
        QFile::setPermissions(path_, read_only());
        if (QFileInfo(path_).isWritable())
            immutable_ = set_immutable(path_, true);
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            set_immutable(path_, false);
        QFile::setPermissions(path_, read_only() | QFile::WriteOwner);
    }
    bool ok() const { return !QFileInfo(path_).isWritable(); }

private:
    static QFile::Permissions read_only()
    {
        return QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
               QFile::ExeOther;
    }
    QString path_;
    bool immutable_ = false;
};

// The real mount table, with the given mount points on the USB bus: the
// emulated devices count as removable volumes, as a plugged-in one does.
class UsbVolumes : public LinuxPlatform {
public:
    QStringList usb;

    BlockDeviceFacts block_device_facts(const MountedVolume& volume) override
    {
        if (usb.contains(QString::fromStdString(volume.mount_point)))
            return {false, true};
        return LinuxPlatform::block_device_facts(volume);
    }
};

// Answers the next message box once it is up; its text goes to *text.
void answer_message_box(QMessageBox::StandardButton button, QString* text)
{
    // The pending timer holds the poll alive; the poll holds itself weakly,
    // so it is freed once it stops.
    auto poll = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> self = poll;
    *poll = [button, text, self](int left) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && left > 0) {
            QTimer::singleShot(20, [again = self.lock(), left] { (*again)(left - 1); });
            return;
        }
        if (box == nullptr)
            return;
        *text = box->text();
        box->button(button)->click();
    };
    QTimer::singleShot(20, [poll] { (*poll)(250); });
}

}  // namespace

class DeviceWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        QFile::remove(FolderMemory().store());
        // Nothing here may find a device the test did not mount.
        set_device_override(QFile::encodeName(path("no-device")).toStdString());
    }

    // The save is read in pieces: the bar moves through each read, not
    // from nothing to all at once.
    void readRamProgressMovesInSteps()
    {
        REQUIRE_FUSE();
        const QByteArray save = game_save(1);
        QVERIFY(write_file(path("cart1.sav"), save));
        testing::DevsimMount device({demo("mmc3.nes").toStdString(), {}, {"--sav", path("cart1.sav").toStdString()}});
        QVERIFY2(device.ok(), device.error().c_str());
        set_device_override(device.path());
        DeviceTab page;
        page.mmc3(262144, 131072, kSaveSize);

        QVERIFY(page.run(&MainTab::push_read_ram, path("read1.sav")));
        QVERIFY2(page.log().contains(">Success!"), qPrintable(page.log().join('\n')));
        QCOMPARE(read_file(path("read1.sav")), save);
        for (const QString phase : {"Read RAM", "Verify RAM"}) {
            const QRegularExpression shown("^" + phase + " (\\d+)%");
            QSet<int> between;
            for (const QString& text : page.barTexts) {
                const QRegularExpressionMatch match = shown.match(text);
                const int percent = match.hasMatch() ? match.captured(1).toInt() : 0;
                if (percent > 0 && percent < 100)
                    between << percent;
            }
            QVERIFY2(between.size() >= 3, qPrintable(phase + ": " + page.barTexts.join(" | ")));
        }
    }

    void cancelledMeasurementBlamesNoOne_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("mapper");
        QTest::addColumn<QString>("script");  // empty: the shipped one
        QTest::newRow("shipped MMC3 script") << "mmc3.nes" << 4 << QString();
        // The CHR test after a run of bank writes: the Cancel surely lands
        // while the sizes are measured.
        QTest::newRow("a slow measurement") << "nrom.nes" << 0
                                            << "board <- { name = \"NROM\", prg_max = 0x8000, chr_max = 0x2000, ram_max = 0 };\n"
                                               "function cpu_dump(d, size, crc) { cpu_read(d, 0x8000, size); }\n"
                                               "function ppu_dump(d, size, crc) { ppu_read(d, 0, size); }\n"
                                               "function chr_size(d)\n"
                                               "{\n"
                                               "    for (local i = 0; i < 40; i += 1)\n"
                                               "        cpu_write(d, 0x8000, 0);\n"
                                               "    return chr_is_ram(d, 0) ? 0 : board.chr_max;\n"
                                               "}\n";
    }

    // Cancel while the sizes are measured: the run says it was cancelled and
    // blames neither the script nor the device, and no phase claims to have
    // finished.
    void cancelledMeasurementBlamesNoOne()
    {
        QFETCH(QString, image);
        QFETCH(int, mapper);
        QFETCH(QString, script);
        REQUIRE_FUSE();
        testing::DevsimMount device({demo(qPrintable(image)).toStdString(), {}, {"--latency-us", "50000"}});
        QVERIFY2(device.ok(), device.error().c_str());
        set_device_override(device.path());
        DeviceTab page;
        QTemporaryDir app;
        if (!script.isEmpty()) {
            QVERIFY(QDir(app.path()).mkpath("mapper"));
            QVERIFY(write_file(app.filePath(QString("mapper/%1.nut").arg(mapper)), script.toUtf8()));
            page.setAppDir(app.path());
        }
        page.panel().selectMmcType(mapper);
        page.panel().selectPrgSize(kAutoSize);
        page.panel().selectChrSize(kAutoSize);
        connect(&page.worker(), &VerifiedJob::log, &page, [&page](const QString& line) {
            if (line == "Measuring the PRG and CHR sizes on the cartridge...")
                page.worker().cancel();
        });

        QVERIFY(page.run(&MainTab::push_read_rom, path("measured.nes")));
        const QStringList log = page.log();
        const QString shown = log.join('\n');
        QVERIFY2(log.contains("Measuring the PRG and CHR sizes on the cartridge..."), qPrintable(shown));
        // Stopped in the measurement, before any data was read.
        QVERIFY2(!log.contains("Start dump PRG..."), qPrintable(shown));
        const int verdict = log.lastIndexOf(">Operation failure.");
        QVERIFY2(verdict > 0 && log[verdict - 1] == "Cancelled.", qPrintable(shown));
        for (const QString& line : log) {
            QVERIFY2(!line.contains("mapper script") && !line.contains("device failed"), qPrintable(line));
            QVERIFY2(!line.endsWith("finish."), qPrintable(line));
        }
        QCOMPARE(page.barText(), QStringLiteral("Failed: Cancelled."));
        QVERIFY(!QFile::exists(path("measured.nes")));
    }

    void writeRamFromReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("readRamFolderKnown");
        QTest::newRow("kept where Read RAM saved") << true;
        QTest::newRow("kept in the program's data folder") << false;
    }

    // The incoming save lies where nothing can be written: the cartridge's
    // save is still kept first, in a folder that takes it, named in the
    // question; then the write goes through.
    void writeRamFromReadOnlyFolder()
    {
        QFETCH(bool, readRamFolderKnown);
        REQUIRE_FUSE();
        const QByteArray earlier = game_save(2);
        const QByteArray incoming = game_save(3);
        QVERIFY(write_file(path("cart2.sav"), earlier));
        QVERIFY(QDir(dir.path()).mkpath("locked") && QDir(dir.path()).mkpath("reads"));
        QVERIFY(write_file(path("locked/new.sav"), incoming));
        ReadOnlyFolder locked(path("locked"));
        if (!locked.ok())
            QSKIP("no folder can be made read-only here");
        testing::DevsimMount device({demo("mmc3.nes").toStdString(), {}, {"--sav", path("cart2.sav").toStdString()}});
        QVERIFY2(device.ok(), device.error().c_str());
        set_device_override(device.path());
        if (readRamFolderKnown)
            FolderMemory().remember(FileRole::ReadRam, path("reads/earlier.sav"));
        const QString expectedFolder =
            readRamFolderKnown ? path("reads")
                               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups";
        DeviceTab page;
        page.mmc3(262144, 131072, kSaveSize);

        QVERIFY(page.run(&MainTab::push_write_ram, path("locked/new.sav")));
        const QString shown = page.log().join('\n');
        QCOMPARE(page.backupsNamed.size(), 1);
        const QString named = page.backupsNamed.first();
        QCOMPARE(QFileInfo(named).absolutePath(), expectedFolder);
        QVERIFY2(QFileInfo(named).fileName().startsWith("mapper4.backup-"), qPrintable(named));
        QVERIFY2(page.log().contains(">Success!"), qPrintable(shown));
        // The copy is where the question said, and holds the earlier save.
        QCOMPARE(page.worker().backup_path(), named);
        QCOMPARE(read_file(named), earlier);
        QVERIFY2(shown.contains(named), qPrintable(shown));
        QVERIFY(QDir(path("locked")).entryList(QDir::Files) == QStringList{"new.sav"});

        // The cartridge now holds the new save.
        QVERIFY(page.run(&MainTab::push_read_ram, path("reads/after.sav")));
        QCOMPARE(read_file(path("reads/after.sav")), incoming);
        QFile::remove(named);
    }

    void closeDuringRun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes: cancelled, then closed") << true;
        QTest::newRow("No: runs on, window stays") << false;
    }

    // The real question, answered by its buttons: each does what it says.
    void closeDuringRun()
    {
        QFETCH(bool, yes);
        REQUIRE_FUSE();
        testing::DevsimMount device({demo("mmc3.nes").toStdString(), {}, {"--latency-us", "5000"}});
        QVERIFY2(device.ok(), device.error().c_str());
        set_device_override(device.path());
        auto* page = new DeviceTab;
        page->mmc3(262144, 131072, 0);
        DeviceDialog dialog(page);
        dialog.show();
        const QString dump = path("closing.nes");
        QFile::remove(dump);
        page->answer = dump;
        page->push_read_rom();
        QVERIFY(QTest::qWaitFor([page] { return !page->barTexts.isEmpty(); }, 20000));
        QVERIFY(page->busy());

        QString asked;
        answer_message_box(yes ? QMessageBox::Yes : QMessageBox::No, &asked);
        const bool closed = dialog.close();
        QCOMPARE(asked, QStringLiteral("Dump is still running.\n\n"
                                       "Yes: cancel it and close the window once it has stopped. No file is written.\n"
                                       "No: let it run to its end; the window stays open."));
        QCOMPARE(closed, yes);
        QCOMPARE(dialog.isVisible(), !yes);
        if (yes) {
            // Stopped before the window went.
            QVERIFY(!page->busy());
            const QStringList log = page->log();
            QVERIFY2(log.contains("Cancelled.") && log.contains(">Operation failure."), qPrintable(log.join('\n')));
            QVERIFY(!QFile::exists(dump));
            return;
        }
        QVERIFY(page->busy());
        QVERIFY(QTest::qWaitFor([page] { return !page->busy(); }, kRunTimeoutMs));
        QVERIFY2(page->log().contains(">Success!"), qPrintable(page->log().join('\n')));
        QCOMPARE(QFileInfo(dump).size(), 16 + 262144 + 131072);
        QVERIFY(dialog.isVisible());
    }

    void closeQuestionPerOperation_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("says");
        QTest::newRow("Read RAM") << int(ReadRam) << "Read RAM is still running.\n\nYes: cancel it and close the "
                                                     "window once it has stopped. No file is written.";
        QTest::newRow("FLASH") << int(FlashRom)
                               << "FLASH is still running.\n\nYes: cancel it and close the window once it has stopped. "
                                  "The flash cartridge may be left erased or partly written: flash it again.";
        QTest::newRow("Write RAM") << int(WriteRam)
                                   << "Write RAM is still running.\n\nYes: cancel it and close the window once it has "
                                      "stopped. The save memory may be left partly written: write the save again.";
    }

    // What is left behind differs: a read leaves no file, a write a cartridge
    // to write again.
    void closeQuestionPerOperation()
    {
        QFETCH(int, operation);
        QFETCH(QString, says);
        struct Question : TabDialog {
            static QString of(OperationKind kind) { return closeQuestion(kind); }
        };
        QCOMPARE(Question::of(OperationKind(operation)),
                 says + "\nNo: let it run to its end; the window stays open.");
    }

    void twoDevicesAskWhichToUse_data()
    {
        QTest::addColumn<int>("choice");  // index in the list offered, -1: none
        QTest::newRow("the second chosen") << 1;
        QTest::newRow("none chosen") << -1;
    }

    // Two devices attached and none named: the window asks before its file
    // dialog, uses the one chosen, and keeps the choice for the session.
    void twoDevicesAskWhichToUse()
    {
        QFETCH(int, choice);
        REQUIRE_FUSE();
        std::string why;
        QStringList images;
        for (const int number : {0x41, 0x42}) {
            images << path(QString("two-%1.nes").arg(number));
            testing::TestImage shape;
            shape.number = number;
            QVERIFY2(testing::make_test_image(images.last().toStdString(), shape, &why), why.c_str());
        }
        testing::DevsimMount first({images[0].toStdString(), {}, {}});
        testing::DevsimMount second({images[1].toStdString(), {}, {}});
        QVERIFY2(first.ok() && second.ok(), (first.error() + second.error()).c_str());
        UsbVolumes volumes;
        volumes.usb = QStringList{QString::fromStdString(first.path()), QString::fromStdString(second.path())};
        QStringList attached = volumes.usb;
        attached.sort();
        set_platform(&volumes);
        set_device_override({});
        DeviceTab page;
        page.panel().selectMmcType(0);
        page.panel().selectPrgSize(32768);
        page.panel().selectChrSize(8192);
        QStringList offered;
        int dialogsBefore = -1;
        const auto chooser = device_chooser;
        device_chooser = [&](QWidget*, const QStringList& devices) {
            offered = devices;
            dialogsBefore = page.dialogs;
            return choice >= 0 ? devices[choice] : QString();
        };
        struct Restore {
            std::function<void()> undo;
            ~Restore() { undo(); }
        } restore{[&] {
            device_chooser = chooser;
            set_platform(nullptr);
        }};

        QFile::remove(path("chosen.nes"));
        QVERIFY(page.run(&MainTab::push_read_rom, path("chosen.nes")));
        QCOMPARE(offered, attached);
        QCOMPARE(dialogsBefore, 0);
        if (choice < 0) {
            QCOMPARE(page.dialogs, 0);
            QVERIFY(!QFile::exists(path("chosen.nes")));
            QCOMPARE(page.log().mid(2), QStringList());
            return;
        }
        QVERIFY2(page.log().contains(">Success!"), qPrintable(page.log().join('\n')));
        const QByteArray chosenImage =
            read_file(images[offered[choice] == QString::fromStdString(first.path()) ? 0 : 1]);
        QCOMPARE(read_file(path("chosen.nes")).mid(16), chosenImage.mid(16, 32768 + 8192));

        // Asked once: the next run goes to the same device.
        offered.clear();
        QVERIFY(page.run(&MainTab::push_read_rom, path("again.nes")));
        QVERIFY(offered.isEmpty());
        QCOMPARE(read_file(path("again.nes")).mid(16), chosenImage.mid(16, 32768 + 8192));
    }
};

QTEST_MAIN(DeviceWindowTest)
#include "device_window_test.moc"
