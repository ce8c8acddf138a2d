// The four file operations of the operations page up to the worker's start:
// the tests before the dialog, the FLASH header, the script lookup, the job.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "console_lines.h"
#include "serve_events.h"
#include "device/device_link.h"
#include "ui/console.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

using namespace ziriri;

namespace {

const QString kRule = QStringLiteral("<hr>");
const QString kStartUp = QStringLiteral("Vorna Driver Series for FC/NES 3.0 started.");

using Slot = void (MainTab::*)();

// An operations page whose file dialogs answer with a prepared path and
// remember what they were asked.
class ScriptedMainTab : public MainTab {
public:
    QString answer;
    QStringList asked;  // "save|open", caption, filter of every dialog shown

    VerifiedJob& worker() { return *job; }
    Settings& panel() { return *settings; }
    QStringList log() const { return console_lines(console).mid(2); }
    bool idle() const { return infoButton->isEnabled() && !cancelButton->isEnabled(); }
    int mapperShown() const { return findChild<QComboBox*>()->currentData().toInt(); }

protected:
    QString askSaveFileName(const QString& caption, const QString& filter) override
    {
        asked << "save" << caption << filter;
        return answer;
    }
    QString askOpenFileName(const QString& caption, const QString& filter) override
    {
        asked << "open" << caption << filter;
        return answer;
    }
    bool confirmWriteRam(const QString&, const QString&) override { return true; }
    bool confirmFlash(const QString&, const QString&) override { return true; }
    bool deviceAnswers() override { return true; }
};

QByteArray ines_header(quint8 byte6, quint8 byte7)
{
    QByteArray header("NES\x1a", 4);
    header.append(char(2)).append(char(1)).append(char(byte6)).append(char(byte7));
    header.append(8, '\0');
    return header;
}

}  // namespace

Q_DECLARE_METATYPE(Slot)

class LaunchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    bool write_file(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    void prepare(ScriptedMainTab& page)
    {
        page.setAppDir(dir.path());
        page.panel().selectRamSize(8192);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("mapper"));
        QVERIFY(write_file("mapper/4.nut", "// board\n"));
        QVERIFY(write_file("mapper/0.nut", "// board\n"));
        // Runs started here must never find a real device.
        set_device_override(QFile::encodeName(dir.filePath("no-device")).toStdString());
    }

    void defaultAppDir()
    {
        ScriptedMainTab page;
        QCOMPARE(page.appDir(), QCoreApplication::applicationDirPath());
    }

    // Info runs in the page's own thread; without a device it reports one line
    // and leaves the cursor and the panel as they were.
    void infoWithoutDevice()
    {
        ScriptedMainTab page;
        prepare(page);
        page.push_info();
        const QStringList log = page.log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0], QStringLiteral("Can not open FC Ziriri."));
        // Then where it looked and what to do.
        QVERIFY(log[1].contains(dir.filePath("no-device")) && log[1].contains("--device"));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(page.panel().getRamSize(), 8192);
        QVERIFY(page.idle());
    }

    void ramSizeNotSet_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::newRow("Read RAM") << &MainTab::push_read_ram;
        QTest::newRow("Write RAM") << &MainTab::push_write_ram;
    }

    void ramSizeNotSet()
    {
        QFETCH(Slot, slot);
        ScriptedMainTab page;
        page.setAppDir(dir.path());
        page.answer = dir.filePath("game.sav");
        (page.*slot)();
        QCOMPARE(page.log(), (QStringList{"Please set ram size.", kRule}));
        QVERIFY(page.asked.isEmpty());
        QVERIFY(page.idle());
    }

    void flashHeader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");  // null: no such file
        QTest::addColumn<int>("mapper");           // what the panel shows afterwards
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mapper 0x12 from bytes 6 and 7")
            << "m18.nes" << ines_header(0x20, 0x10) << 18
            << QStringList{"Not exists script file :", dir.filePath("mapper/18.nut"), kRule};
        QTest::newRow("10 bytes with the magic") << "short.nes" << ines_header(0x40, 0).left(10) << 0
                                                 << QStringList{"ROM file length error."};
        QTest::newRow("16-byte text file") << "text.nes" << QByteArray("just some text.\n") << 0
                                           << QStringList{"ROM File format not suppor."};
        QTest::newRow("unreadable") << "absent.nes" << QByteArray() << 0 << QStringList{"ROM file length error."};
    }

    void flashHeader()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(int, mapper);
        QFETCH(QStringList, lines);
        if (!contents.isNull())
            QVERIFY(write_file(file, contents));
        ScriptedMainTab page;
        prepare(page);
        page.answer = dir.filePath(file);
        page.push_write_flash();
        QCOMPARE(page.log(), lines);
        QCOMPARE(page.mapperShown(), mapper);
        QCOMPARE(page.panel().getMmcType(), mapper);
        QVERIFY(page.idle());
        QVERIFY(!page.busy());
    }

    void missingScript_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Dump") << &MainTab::push_read_rom << "out.nes";
        QTest::newRow("Read RAM") << &MainTab::push_read_ram << "out.sav";
        QTest::newRow("Write RAM") << &MainTab::push_write_ram << "in.sav";
        QTest::newRow("Dump, dialog cancelled") << &MainTab::push_read_rom << "";
        QTest::newRow("Write RAM, dialog cancelled") << &MainTab::push_write_ram << "";
    }

    void missingScript()
    {
        QFETCH(Slot, slot);
        QFETCH(QString, answer);
        ScriptedMainTab page;
        prepare(page);
        page.panel().selectMmcType(200);
        page.answer = answer.isEmpty() ? answer : dir.filePath(answer);
        (page.*slot)();
        QCOMPARE(page.log(), (QStringList{"Not exists script file :", dir.path() + "/mapper/200.nut", kRule}));
        QVERIFY(page.idle());
        QVERIFY(!page.busy());
    }

    void cancelledDialogDoesNothing_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::newRow("Dump") << &MainTab::push_read_rom;
        QTest::newRow("Read RAM") << &MainTab::push_read_ram;
        QTest::newRow("FLASH") << &MainTab::push_write_flash;
        QTest::newRow("Write RAM") << &MainTab::push_write_ram;
    }

    void cancelledDialogDoesNothing()
    {
        QFETCH(Slot, slot);
        ScriptedMainTab page;
        prepare(page);
        QSignalSpy started(&page.worker(), &VerifiedJob::done);
        (page.*slot)();
        QCOMPARE(page.asked.size(), 3);
        QVERIFY(page.log().isEmpty());
        QVERIFY(page.idle());
        QVERIFY(!page.busy());
        QCOMPARE(started.count(), 0);
    }

    void startsJob_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QStringList>("dialog");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("startLine");
        QTest::addColumn<int>("prg");  // FLASH takes the sizes from the image's header
        QTest::addColumn<int>("chr");
        QTest::newRow("Dump") << &MainTab::push_read_rom
                              << QStringList{"save", "Read ROM to...", "FC/NES Rom (*.nes)"} << "out.nes" << 0
                              << "Reading data from ROM to file:" << 262144 << 131072;
        QTest::newRow("Read RAM") << &MainTab::push_read_ram
                                  << QStringList{"save", "Read SRAM to...", "FC/NES Save (*.sav)"} << "out.sav" << 2
                                  << "Reading save to file:" << 262144 << 131072;
        QTest::newRow("FLASH") << &MainTab::push_write_flash
                               << QStringList{"open", "Get ROM File.", "FC/NES ROM Files (*.nes)"} << "m4.nes" << 1
                               << "Writing rom to cartridge from file:" << 32768 << 8192;
        QTest::newRow("Write RAM") << &MainTab::push_write_ram
                                   << QStringList{"open", "Get Save File.", "FC/NES Save Files (*.sav)"} << "in.sav"
                                   << 3 << "Writing save to cartridge from file:" << 262144 << 131072;
    }

    void startsJob()
    {
        QFETCH(Slot, slot);
        QFETCH(QStringList, dialog);
        QFETCH(QString, file);
        QFETCH(int, operation);
        QFETCH(QString, startLine);
        QFETCH(int, prg);
        QFETCH(int, chr);
        QVERIFY(write_file("m4.nes", ines_header(0x40, 0x00) + QByteArray(16384, '\xea')));
        QVERIFY(write_file("in.sav", QByteArray(8192, '\0')));

        ScriptedMainTab page;
        prepare(page);
        Settings& panel = page.panel();
        panel.selectMmcType(4);
        panel.selectPrgSize(262144);
        panel.selectChrSize(131072);
        panel.selectMirType(1);
        panel.setCheck(Qt::Checked);
        panel.setPrgCRC(static_cast<int>(0xCAFEBABEu));
        QCheckBox* nes2 = nullptr;
        for (QCheckBox* box : panel.findChildren<QCheckBox*>())
            nes2 = box->text() == "Write a NES 2.0 header" ? box : nes2;
        QVERIFY(nes2);
        nes2->setChecked(true);
        page.answer = dir.filePath(file);

        (page.*slot)();
        QCOMPARE(page.asked, dialog);
        QVERIFY(page.busy());
        QVERIFY(!page.idle());
        QCOMPARE(page.log(), QStringList{startLine + "\n" + page.answer});

        const JobRequest& job = page.jobRequest();
        QCOMPARE(int(job.operation), operation);
        QCOMPARE(job.file_path, page.answer);
        QCOMPARE(job.script_path, dir.path() + "/mapper/4.nut");
        QCOMPARE(job.settings.mapper, 4);
        QCOMPARE(job.settings.prg_size, prg);
        QCOMPARE(job.settings.chr_size, chr);
        QCOMPARE(panel.getPrgSize(), prg);
        QCOMPARE(panel.getChrSize(), chr);
        QCOMPARE(job.settings.mirroring, 1);
        QCOMPARE(job.settings.ram_size, 8192);
        QCOMPARE(job.settings.adapter_mode, true);
        QCOMPARE(job.settings.prg_crc, 0xCAFEBABEu);
        QCOMPARE(job.settings.nes2, true);
        QVERIFY(job.verify);
        QVERIFY(job.backup);

        QTRY_VERIFY_WITH_TIMEOUT(!page.busy(), 20000);
        QVERIFY(page.idle());
        QCOMPARE(page.log().last(), kRule);
    }

    // The verdict arrives while the worker may still be returning; a press
    // served the moment it is shown must start a new run, not be ignored.
    void pressRightAfterVerdict()
    {
        constexpr int kRuns = 5;
        ScriptedMainTab page;
        prepare(page);
        page.answer = dir.filePath("again.nes");
        QSignalSpy started(&page.worker(), &VerifiedJob::done);
        for (int run = 1; run <= kRuns; ++run) {
            page.push_read_rom();
            QVERIFY2(serve_events_until([&] { return page.idle(); }), qPrintable(QString::number(run)));
        }
        QCOMPARE(started.count(), kRuns);
    }
};

QTEST_MAIN(LaunchTest)
#include "launch_test.moc"
