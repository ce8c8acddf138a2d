// The window's everyday conveniences: progress in words, files and folders,
// drag and drop, the messages of a failed run, the CHR preview.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "console_lines.h"
#include "device/device_link.h"
#include "ui/console.h"
#include "ui/file_choice.h"
#include "ui/job_progress.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

using namespace ziriri;

namespace {

// An operations page whose dialogs answer as the test says and remember
// what they were asked.
class AnsweringTab : public MainTab {
public:
    QString answer;
    bool replace = false;
    bool writeRam = true;
    QStringList asked;  // "replace|write-ram", path

    const JobRequest& worker() const { return jobRequest(); }
    Settings& panel() { return *settings; }
    QStringList log() const { return console_lines(console).mid(2); }

    // What a drop on the page does; returns whether the drag was accepted.
    bool drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        dragEnterEvent(&enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&drop);
        return true;
    }

protected:
    QString askSaveFileName(const QString&, const QString&) override { return answer; }
    QString askOpenFileName(const QString&, const QString&) override { return answer; }
    bool confirmReplace(const QString& path) override
    {
        asked << "replace" << path;
        return replace;
    }
    bool confirmWriteRam(const QString& path) override
    {
        asked << "write-ram" << path;
        return writeRam;
    }
};

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray nes_image(int mapper, int prg_units, int chr_units)
{
    QByteArray image("NES\x1a", 4);
    image.append(char(prg_units)).append(char(chr_units)).append(char((mapper & 0x0F) << 4)).append(char(mapper & 0xF0));
    image.append(8, '\0');
    image.append(prg_units * 16384 + chr_units * 8192, '\xea');
    return image;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    void prepare(AnsweringTab& page)
    {
        page.setAppDir(dir.path());
        page.panel().selectRamSize(8192);
    }

    bool waitIdle(AnsweringTab& page)
    {
        return QTest::qWaitFor([&] { return !page.busy(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(FolderMemory().store());
        QVERIFY(QDir(dir.path()).mkpath("mapper"));
        QVERIFY(QDir(dir.path()).mkpath("saves"));
        QVERIFY(write_file(dir.filePath("mapper/4.nut"), "// board\n"));
        QVERIFY(write_file(dir.filePath("mapper/0.nut"), "// board\n"));
        // Runs started here must never find a real device.
        set_device_override(QFile::encodeName(dir.filePath("no-device")).toStdString());
    }

    void cleanup()
    {
        QFile::remove(FolderMemory().store());
    }

    void extensionAdded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "/d/game" << "nes" << "/d/game.nes";
        QTest::newRow("present") << "/d/game.nes" << "nes" << "/d/game.nes";
        QTest::newRow("other case") << "/d/GAME.NES" << "nes" << "/d/GAME.NES";
        QTest::newRow("another one") << "/d/game.bak" << "sav" << "/d/game.bak.sav";
        QTest::newRow("dot in folder") << "/d.nes/game" << "nes" << "/d.nes/game.nes";
        QTest::newRow("cancelled") << "" << "sav" << "";
    }

    void extensionAdded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QString, path);
        QCOMPARE(with_extension(typed, extension), path);
    }

    void suggestedName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("mapper");
        QTest::addColumn<uint>("crc");
        QTest::addColumn<QString>("name");
        QTest::newRow("title") << "Super Mario Bros." << 0 << 0x3337ec46u << "Super Mario Bros.";
        QTest::newRow("separators replaced") << "AD&D: Heroes/Lance?" << 4 << 0u << "AD&D_ Heroes_Lance_";
        QTest::newRow("no hidden file") << "..Dot" << 4 << 0u << "Dot";
        QTest::newRow("Japanese title kept") << QString::fromUtf8("ドラゴンクエスト") << 1 << 0u
                                             << QString::fromUtf8("ドラゴンクエスト");
        QTest::newRow("mapper and CRC") << "" << 4 << 0x0a1b2c3du << "mapper4-0a1b2c3d";
        QTest::newRow("blank title") << "   " << 2 << 0xffu << "mapper2-000000ff";
        QTest::newRow("mapper alone") << "" << 66 << 0u << "mapper66";
    }

    void suggestedName()
    {
        QFETCH(QString, title);
        QFETCH(int, mapper);
        QFETCH(uint, crc);
        QFETCH(QString, name);
        QCOMPARE(suggested_base_name(title, mapper, crc), name);
    }

    void foldersRememberedPerOperation()
    {
        FolderMemory memory(dir.filePath("folders.ini"));
        QCOMPARE(memory.folder(FileRole::Dump), QDir::currentPath());
        memory.remember(FileRole::Dump, dir.filePath("saves/game.nes"));
        memory.remember(FileRole::WriteRam, dir.filePath("mapper/x.sav"));
        // Kept in the file: a new memory (a new run of the program) finds them.
        FolderMemory later(dir.filePath("folders.ini"));
        QCOMPARE(later.folder(FileRole::Dump), dir.filePath("saves"));
        QCOMPARE(later.folder(FileRole::WriteRam), dir.filePath("mapper"));
        QCOMPARE(later.folder(FileRole::Flash), QDir::currentPath());
        // A folder that has gone is not offered.
        later.remember(FileRole::ReadRam, dir.filePath("gone/x.sav"));
        QCOMPARE(later.folder(FileRole::ReadRam), QDir::currentPath());
    }

    void dumpDialogOffersNameInLastFolder()
    {
        AnsweringTab page;
        prepare(page);
        page.panel().selectMmcType(4);
        page.panel().setPrgCRC(static_cast<int>(0xcafebabeu));
        page.answer = dir.filePath("saves/first");
        page.push_read_rom();
        QCOMPARE(page.dialogStartPath(), QDir::currentPath() + "/mapper4-cafebabe.nes");
        QCOMPARE(page.worker().file_path, dir.filePath("saves/first.nes"));
        QVERIFY(waitIdle(page));

        page.answer = dir.filePath("saves/second.sav");
        page.push_read_ram();
        QCOMPARE(page.dialogStartPath(), QDir::currentPath() + "/mapper4-cafebabe.sav");
        QCOMPARE(page.worker().file_path, dir.filePath("saves/second.sav"));
        QVERIFY(waitIdle(page));

        page.push_read_rom();
        QCOMPARE(page.dialogStartPath(), dir.filePath("saves/mapper4-cafebabe.nes"));
        QVERIFY(waitIdle(page));
        page.answer = dir.filePath("saves/in.sav");
        QVERIFY(write_file(page.answer, QByteArray(8192, 0)));
        page.push_write_ram();
        QCOMPARE(page.dialogStartPath(), QDir::currentPath());
        QVERIFY(waitIdle(page));
    }

    // The dialog asked about "game", so "game.nes" is asked about here.
    void addedExtensionNeverReplacesUnasked()
    {
        const QString existing = dir.filePath("saves/kept.nes");
        QVERIFY(write_file(existing, "old dump"));
        AnsweringTab page;
        prepare(page);
        page.answer = dir.filePath("saves/kept");
        page.push_read_rom();
        QCOMPARE(page.asked, (QStringList{"replace", existing}));
        QVERIFY(!page.busy());
        QCOMPARE(page.log(), QStringList());

        page.replace = true;
        page.push_read_rom();
        QVERIFY(page.busy());
        QCOMPARE(page.worker().file_path, existing);
        QVERIFY(waitIdle(page));
    }

    void writeRamAsksNamingTheFile()
    {
        const QString save = dir.filePath("saves/slot.sav");
        QVERIFY(write_file(save, QByteArray(8192, 1)));
        AnsweringTab page;
        prepare(page);
        page.answer = save;
        page.writeRam = false;
        page.push_write_ram();
        QCOMPARE(page.asked, (QStringList{"write-ram", save}));
        QVERIFY(!page.busy());
        QCOMPARE(page.log(), (QStringList{"Write RAM cancelled; the cartridge was not touched.", "<hr>"}));

        page.writeRam = true;
        page.push_write_ram();
        QVERIFY(page.busy());
        QCOMPARE(page.worker().operation, WriteRam);
        QVERIFY(waitIdle(page));
    }

    void dropChoosesTheOperation_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("operation");  // -1: none started
        QTest::newRow(".nes flashes") << QStringList{"drop/m4.nes"} << true << int(FlashRom);
        QTest::newRow(".SAV writes the save") << QStringList{"drop/game.SAV"} << true << int(WriteRam);
        QTest::newRow("other kinds refused") << QStringList{"drop/notes.txt"} << false << -1;
        QTest::newRow("one file at a time") << QStringList{"drop/m4.nes", "drop/game.SAV"} << false << -1;
    }

    void dropChoosesTheOperation()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, accepted);
        QFETCH(int, operation);
        QVERIFY(QDir(dir.path()).mkpath("drop"));
        QVERIFY(write_file(dir.filePath("drop/m4.nes"), nes_image(4, 2, 1)));
        QVERIFY(write_file(dir.filePath("drop/game.SAV"), QByteArray(8192, 2)));
        QVERIFY(write_file(dir.filePath("drop/notes.txt"), "text"));
        AnsweringTab page;
        prepare(page);
        QVERIFY(page.acceptDrops());
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(dir.filePath(file));

        QCOMPARE(page.drop(urls), accepted);
        QCOMPARE(page.busy(), operation >= 0);
        if (operation < 0)
            return;
        QCOMPARE(int(page.worker().operation), operation);
        QCOMPARE(page.worker().file_path, urls.first().toLocalFile());
        if (operation == FlashRom)
            QCOMPARE(page.panel().getMmcType(), 4);
        else
            QCOMPARE(page.asked, (QStringList{"write-ram", urls.first().toLocalFile()}));
        // Nothing more is taken while a run is going on.
        QVERIFY(!page.drop(urls));
        QVERIFY(waitIdle(page));
    }

    void droppedSaveNeedsTheRamSize()
    {
        QVERIFY(write_file(dir.filePath("drop.sav"), QByteArray(8192, 2)));
        AnsweringTab page;
        page.setAppDir(dir.path());
        QVERIFY(page.drop({QUrl::fromLocalFile(dir.filePath("drop.sav"))}));
        QCOMPARE(page.log(), (QStringList{"Please set ram size.", "<hr>"}));
        QVERIFY(!page.busy());
    }

    void progressText_data()
    {
        QTest::addColumn<QStringList>("steps");  // "line:TEXT@ms", "update:done/total@ms", "succeed"
        QTest::addColumn<int>("at");             // when the bar is looked at, ms
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("before the first phase") << QStringList{"update:0/100@0"} << 0 << 100 << 0 << "Dump 0%";
        QTest::newRow("phase in words") << QStringList{"line:Start dump PRG...@0", "update:42/100@500"} << 600 << 100
                                        << 42 << "Dump PRG 42%";
        QTest::newRow("other lines change nothing")
            << QStringList{"line:Start dump CHR...@0", "line:PRG CRC: 0x1@10", "update:9/10@20"} << 30 << 100 << 90
            << "Dump CHR 90%";
        QTest::newRow("erase wait counts seconds")
            << QStringList{"line:Start erase PRG...@1000"} << 13500 << 0 << 0 << "Erase PRG: waiting 12 s";
        QTest::newRow("a wait reported by the job")
            << QStringList{"line:Start flash PRG...@0", "update:3/0@3000"} << 5000 << 0 << 0
            << "Flash PRG: waiting 5 s";
        QTest::newRow("rate and time left on a long phase")
            << QStringList{"line:Start read SRAM...@0", "update:0/1048576@0", "update:262144/1048576@4000"} << 4000
            << 100 << 25 << QString::fromUtf8("Read RAM 25% \u2014 64 KiB/s, 12 s left");
        QTest::newRow("none on a short one")
            << QStringList{"line:Start write SRAM...@0", "update:0/8192@0", "update:4096/8192@1000"} << 1000 << 100
            << 50 << "Write RAM 50%";
        QTest::newRow("success shows all of it")
            << QStringList{"line:Start dump PRG...@0", "update:10/100@10", "succeed"} << 20 << 1 << 1 << "Done 100%";
    }

    void progressText()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, at);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, text);
        JobProgress progress;
        progress.begin("Dump", 0);
        for (const QString& step : steps) {
            const QString body = step.section(':', 1);
            const qint64 ms = body.section('@', -1).toLongLong();
            if (step.startsWith("line:")) {
                progress.phase_line(body.section('@', 0, -2), ms);
            } else if (step.startsWith("update:")) {
                const QString counts = body.section('@', 0, -2);
                progress.update(counts.section('/', 0, 0).toLongLong(), counts.section('/', 1).toLongLong(), ms);
            } else {
                progress.succeed();
            }
        }
        const ProgressView view = progress.view(at);
        QCOMPARE(view.text, text);
        QCOMPARE(view.maximum, maximum);
        QCOMPARE(view.value, value);
    }

    void percentOfLargeSizes()
    {
        QCOMPARE(percent_of(3'000'000'000LL, 4'000'000'000LL), 75);
        QCOMPARE(percent_of(5, 0), 0);
        QCOMPARE(percent_of(200, 100), 100);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
