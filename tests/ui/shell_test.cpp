// Start-up decisions and the main window: catalogue choice, command line,
// tabs, title, and closing while a cartridge operation runs.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "app/startup.h"
#include "app/tab_dialog.h"
#include "console_lines.h"
#include "device/device_link.h"
#include "ui/console.h"
#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/settings.h"
#include "ui/tab_about.h"

using namespace ziriri;

namespace {

// An operations page whose save dialog answers with a fixed path.
class ScriptedMainTab : public MainTab {
public:
    QString savePath;

    VerifiedJob& worker() { return *job; }
    QStringList log() const { return console_lines(console); }

protected:
    QString askSaveFileName(const QString&, const QString&) override { return savePath; }
    QString askOpenFileName(const QString&, const QString&) override { return {}; }
    bool confirmWriteRam(const QString&, const QString&) override { return true; }
    bool deviceAnswers() override { return true; }
};

class ScriptedDialog : public TabDialog {
public:
    explicit ScriptedDialog(MainTab* page) : TabDialog(QStringLiteral("."), page, nullptr) {}

    bool answer = false;
    int asked = 0;

protected:
    bool confirmCloseDuringRun() override
    {
        ++asked;
        return answer;
    }
};

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch;

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // Runs started here must never find a real device.
        set_device_override(QFile::encodeName(scratch.filePath("no-device")).toStdString());
    }

    void catalogueForLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "/ze3_jpn.qm";
        QTest::newRow("Chinese, mainland") << QLocale(QLocale::Chinese, QLocale::China) << "/ze3_chs.qm";
        QTest::newRow("Chinese, Taiwan") << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                                         << "/ze3_chs.qm";
        QTest::newRow("Chinese, Hong Kong") << QLocale(QLocale::Chinese, QLocale::HongKong) << "/ze3_chs.qm";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "/ze3_en.qm";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "/ze3_en.qm";
        QTest::newRow("C locale") << QLocale::c() << "/ze3_en.qm";
    }

    void catalogueForLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, file);
        QCOMPARE(catalogue_path(locale, QStringLiteral("/opt/app")), QStringLiteral("/opt/app") + file);
    }

    void catalogueInstall_data()
    {
        QTest::addColumn<QStringList>("present");  // files laid in the application directory
        QTest::addColumn<QByteArray>("contents");  // "" copies the built catalogue of that name
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("update");       // how the "Update" tab title reads afterwards
        QTest::newRow("built catalogue") << QStringList{"ze3_jpn.qm"} << QByteArray() << true
                                         << QString::fromUtf8("アップデート");
        QTest::newRow("missing, no fallback to others")
            << QStringList{"ze3_chs.qm", "ze3_en.qm"} << QByteArray() << false << "Update";
        QTest::newRow("present but does not load") << QStringList{"ze3_jpn.qm"} << QByteArray("not a catalogue") << true
                                                   << "Update";
    }

    void catalogueInstall()
    {
        QFETCH(QStringList, present);
        QFETCH(QByteArray, contents);
        QFETCH(bool, installed);
        QFETCH(QString, update);
        QTemporaryDir dir;
        for (const QString& name : present) {
            if (contents.isEmpty())
                QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/" + name, dir.filePath(name)));
            else
                QVERIFY(write_file(dir.filePath(name), contents));
        }

        QTranslator translator;
        QCOMPARE(install_catalogue(*QCoreApplication::instance(), translator, QLocale(QLocale::Japanese), dir.path()),
                 installed);
        QCOMPARE(QCoreApplication::translate("TabDialog", "Update"), update);
        QCoreApplication::removeTranslator(&translator);
    }

    void builtCatalogues()
    {
        const struct {
            const char* file;
            const char* context;
            const char* source;
            QString expected;
        } cases[] = {
            {"ze3_chs.qm", "Settings", "RAM SIZE:", QString::fromUtf8("RAM大小：")},
            {"ze3_jpn.qm", "MainTab", "Please set ram size.", QString::fromUtf8("RAMサイズを設定してください。")},
            {"ze3_en.qm", "MainTab", "Please set ram size.", "Please set ram size."},
        };
        for (const auto& c : cases) {
            QTranslator translator;
            translator.load(QCoreApplication::applicationDirPath() + "/" + c.file, QString(), QString(), QString());
            QCoreApplication::installTranslator(&translator);
            QCOMPARE(QCoreApplication::translate(c.context, c.source), c.expected);
            QCoreApplication::removeTranslator(&translator);
        }
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("none") << QStringList{"ziriri"} << "" << ".";
        QTest::newRow("file") << QStringList{"ziriri", "a.nes", "b.nes"} << "" << "a.nes";
        QTest::newRow("device first") << QStringList{"ziriri", "--device", "/mnt/fc", "a.nes"} << "/mnt/fc" << "a.nes";
        QTest::newRow("device after file") << QStringList{"ziriri", "a.nes", "--device", "/mnt/fc"} << "/mnt/fc"
                                           << "a.nes";
        QTest::newRow("device only") << QStringList{"ziriri", "--device", "/mnt/fc"} << "/mnt/fc" << ".";
        QTest::newRow("device without path") << QStringList{"ziriri", "--device"} << "" << ".";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, device);
        QFETCH(QString, fileName);
        const WindowArguments line = parse_window_arguments(arguments);
        QCOMPARE(line.device, device);
        QCOMPARE(line.fileName, fileName);
    }

    void tabsAndTitle()
    {
        TabDialog dialog(QStringLiteral("."));
        auto* tabs = dialog.findChild<QTabWidget*>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("FC"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Update"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("About"));
        // Each page scrolls inside its tab when the screen is small.
        const auto page = [tabs](int index) {
            auto* area = qobject_cast<QScrollArea*>(tabs->widget(index));
            return area ? area->widget() : nullptr;
        };
        QVERIFY(qobject_cast<MainTab*>(page(0)));
        QVERIFY(qobject_cast<FirmwareUpdateTab*>(page(1)));
        QVERIFY(qobject_cast<TabAbout*>(page(2)));
        QCOMPARE(tabs->currentIndex(), 0);

        const QRegularExpression form(
            QStringLiteral("^ZI Dideri 3\\.0 build - (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\\d \\d{4}$"));
        QVERIFY2(form.match(dialog.windowTitle()).hasMatch(), qPrintable(dialog.windowTitle()));
    }

    void escapeKeepsTheWindow()
    {
        auto* page = new ScriptedMainTab;
        ScriptedDialog dialog(page);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.asked, 0);
        QCOMPARE(dialog.result(), 0);
    }

    // The toolkit's file dialog labels follow the program's language.
    void toolkitCatalogue_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("open");  // the file dialog's "&Open" button afterwards
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "qtbase_ja"
                                  << QString::fromUtf8("開く(&O)");
        QTest::newRow("Chinese, Taiwan") << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                                         << "qtbase_zh_CN" << QString::fromUtf8("打开(&O)");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "" << "&Open";
        QTest::newRow("German, not offered") << QLocale(QLocale::German, QLocale::Germany) << "" << "&Open";
    }

    void toolkitCatalogue()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QFETCH(QString, open);
        QCOMPARE(toolkit_catalogue_name(locale), name);
        if (!name.isEmpty() &&
            !QFileInfo::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/" + name + ".qm"))
            QSKIP("the toolkit's translations are not installed (scripts/setup installs them)");
        QTranslator translator;
        QCOMPARE(install_toolkit_catalogue(*QCoreApplication::instance(), translator, locale), !name.isEmpty());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), open);
        QCoreApplication::removeTranslator(&translator);
    }

    void toolkitCatalogueMissing()
    {
        QTemporaryDir empty;
        QTranslator translator;
        QVERIFY(!install_toolkit_catalogue(*QCoreApplication::instance(), translator, QLocale(QLocale::Japanese),
                                           empty.path()));
    }

    void closeWhenIdleAsksNothing()
    {
        auto* page = new ScriptedMainTab;
        ScriptedDialog dialog(page);
        dialog.show();
        QVERIFY(dialog.close());
        QCOMPARE(dialog.asked, 0);
        QVERIFY(!dialog.isVisible());
    }

    // The run has ended but its verdict is still queued: the page is busy
    // until it shows it, and closing must ask, cancel and wait.
    void closeDuringRun()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("mapper"));
        QVERIFY(write_file(dir.filePath("mapper/0.nut"), "// board\n"));
        auto* page = new ScriptedMainTab;
        page->setAppDir(dir.path());
        page->savePath = dir.filePath("out.nes");
        ScriptedDialog dialog(page);
        dialog.show();

        page->push_read_rom();
        page->worker().wait();
        QVERIFY(page->busy());

        QVERIFY(!dialog.close());
        QCOMPARE(dialog.asked, 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(page->busy());

        dialog.answer = true;
        QVERIFY(dialog.close());
        QCOMPARE(dialog.asked, 2);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!page->busy());
        const QStringList log = page->log();
        QVERIFY(log.contains(">Operation failure.") || log.contains(">Success!"));
        QCOMPARE(log.last(), QStringLiteral("<hr>"));
    }

    // 1280 x 800 at a scale factor of 2 leaves 640 x 400 for the window
    // and its frame.
    void fitsSmallScreens()
    {
        TabDialog dialog(QStringLiteral("."));
        const QSize smallest = dialog.minimumSizeHint();
        QVERIFY2(smallest.width() <= 600 && smallest.height() <= 360,
                 qPrintable(QString("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    }

    // Mapper, sizes, boxes, place and size come back in the next run; the
    // identified cartridge's CRC does not.
    void stateSurvivesRestart()
    {
        const QString store = scratch.filePath("state.ini");
        QFile::remove(store);
        QRect placed;
        {
            TabDialog dialog(QStringLiteral("."));
            dialog.restoreState(store);
            dialog.show();
            dialog.setGeometry(40, 50, 700, 560);
            placed = dialog.geometry();
            auto* panel = dialog.findChild<Settings*>();
            panel->selectMmcType(4);
            panel->selectPrgSize(262144);
            panel->selectChrSize(131072);
            panel->selectRamSize(8192);
            panel->selectMirType(0);
            panel->setPrgCRC(1234);
            for (QCheckBox* box : panel->findChildren<QCheckBox*>())
                box->setChecked(!box->isChecked());
            QVERIFY(dialog.close());
        }
        TabDialog again(QStringLiteral("."));
        again.restoreState(store);
        auto* panel = again.findChild<Settings*>();
        QCOMPARE(panel->getMmcType(), 4);
        QCOMPARE(panel->getPrgSize(), 262144);
        QCOMPARE(panel->getChrSize(), 131072);
        QCOMPARE(panel->getRamSize(), 8192);
        QCOMPARE(panel->getMirType(), 0);
        QCOMPARE(panel->getPrgCRC(), 0);
        QVERIFY(panel->getCheckType());
        QVERIFY(!panel->getReadTwice());
        QVERIFY(panel->getNes2());
        again.show();
        QCOMPARE(again.size(), placed.size());

        // A damaged store changes nothing.
        QSettings broken(store, QSettings::IniFormat);
        broken.setValue("panel/prg", "lots");
        broken.setValue("panel/chr", 12345);
        broken.sync();
        TabDialog third(QStringLiteral("."));
        third.restoreState(store);
        QCOMPARE(third.findChild<Settings*>()->getPrgSize(), 16384);
        QCOMPARE(third.findChild<Settings*>()->getChrSize(), 0);
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
