// The window's everyday conveniences: progress in words, files and folders,
// drag and drop, the messages of a failed run, the CHR preview.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>
#include <QSet>

#include <algorithm>
#include <QtTest>

#include "console_lines.h"
#include "device/device_link.h"
#include "catalogue/mapper_boards.h"
#include "ui/chr_preview.h"
#include "ui/console.h"
#include "ui/device_hint.h"
#include "ui/file_choice.h"
#include "ui/job_progress.h"
#include "ui/main_tab.h"
#include "ui/phase_bar.h"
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
    bool flash = true;
    bool device = true;
    int dialogs = 0;
    QStringList asked;  // "replace|write-ram|flash", path
    QString said;       // the backup of the last Write RAM question, the board of the last FLASH one

    using MainTab::add_details;
    using MainTab::job_done;
    using MainTab::worker_line;

    const JobRequest& worker() const { return jobRequest(); }
    const ChrPreview& preview() const { return *chrPreview; }
    QString details() const { return detailsView->toPlainText(); }
    QString barText() const { return progressBar->text(); }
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
    bool confirmReplace(const QString& path) override
    {
        asked << "replace" << path;
        return replace;
    }
    bool confirmWriteRam(const QString& path, const QString& backup) override
    {
        asked << "write-ram" << path;
        said = backup;
        return writeRam;
    }
    bool confirmFlash(const QString& path, const QString& about) override
    {
        asked << "flash" << path;
        said = about;
        return flash;
    }
    bool deviceAnswers() override { return device; }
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
        // A save goes back from where Read RAM put it.
        page.answer = dir.filePath("saves/in.sav");
        QVERIFY(write_file(page.answer, QByteArray(8192, 0)));
        page.push_write_ram();
        QCOMPARE(page.dialogStartPath(), dir.filePath("saves"));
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
        // The question names the backup, after the cartridge's save and beside the file.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(dir.filePath("saves/mapper0.backup-")) +
                                    "\\d{8}-\\d{6}\\.sav$")
                     .match(page.said)
                     .hasMatch(),
                 qPrintable(page.said));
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
        // Neither replaces what the cartridge holds unasked.
        QCOMPARE(page.asked, (QStringList{operation == FlashRom ? "flash" : "write-ram", urls.first().toLocalFile()}));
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
        QTest::newRow("the job's count when it is ahead")
            << QStringList{"line:Start erase CHR...@0", "update:9/0@2000"} << 2500 << 0 << 0 << "Erase CHR: waiting 9 s";
        QTest::newRow("rate and time left on a long phase")
            << QStringList{"line:Start read SRAM...@0", "update:0/1048576@0", "update:262144/1048576@4000"} << 4000
            << 100 << 25 << QString::fromUtf8("Read RAM 25% \u2014 64 KiB/s, 12 s left");
        QTest::newRow("none on a short one")
            << QStringList{"line:Start write SRAM...@0", "update:0/8192@0", "update:4096/8192@1000"} << 1000 << 100
            << 50 << "Write RAM 50%";
        QTest::newRow("the second read names its pass")
            << QStringList{"line:Start dump CHR...@0", "line:Reading the cartridge a second time to verify the dump.@10",
                           "line:Start dump PRG...@20", "update:42/100@30"}
            << 40 << 100 << 42 << "Verify PRG 42%";
        QTest::newRow("a read-back too")
            << QStringList{"line:Reading the save memory back to compare it with the file.@0",
                           "line:Start read SRAM...@0", "update:1/4@10"}
            << 20 << 100 << 25 << "Verify RAM 25%";
        QTest::newRow("the save kept before a write, then the write")
            << QStringList{"line:Saving the cartridge's current save memory first.@0", "line:Start read SRAM...@0",
                           "update:1/2@10"}
            << 20 << 100 << 50 << "Back up RAM 50%";
        QTest::newRow("a write ends the backup")
            << QStringList{"line:Saving the cartridge's current save memory first.@0", "line:Start write SRAM...@0",
                           "update:1/2@10"}
            << 20 << 100 << 50 << "Write RAM 50%";
        QTest::newRow("measuring the sizes is a phase of its own")
            << QStringList{"line:Measuring the PRG and CHR sizes on the cartridge...@0"} << 2500 << 0 << 0
            << "Measuring sizes: waiting 2 s";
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

    // The rate is the job's, not the phase's, and the time left counts the
    // phases still to come.
    void rateAndTimeLeftOverTheWholeJob()
    {
        JobProgress progress;
        progress.begin("Dump", 0, {32768, 8192, 32768, 8192});
        progress.phase_line("Start dump PRG...", 0);
        progress.update(0, 32768, 0);
        progress.update(32768, 32768, 4000);
        QCOMPARE(progress.view(4000).text, QString::fromUtf8("Dump PRG 100% \u2014 8 KiB/s, 6 s left"));
        progress.phase_line("Start dump CHR...", 4000);
        progress.update(0, 8192, 4000);
        progress.update(8192, 8192, 5000);
        progress.phase_line("Reading the cartridge a second time to verify the dump.", 5000);
        progress.phase_line("Start dump PRG...", 5000);
        // The first report of a phase moves nothing: no jump to a low rate.
        progress.update(0, 32768, 5000);
        QCOMPARE(progress.view(5000).text, QString::fromUtf8("Verify PRG 0% \u2014 8 KiB/s, 5 s left"));
        progress.update(4096, 32768, 5500);
        QCOMPARE(progress.view(5500).text, QString::fromUtf8("Verify PRG 12% \u2014 8 KiB/s, 4 s left"));
    }

    void flashAsksFirst_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("yes");
        QTest::newRow("button, No") << false << false;
        QTest::newRow("drop, No") << true << false;
        QTest::newRow("drop, Yes") << true << true;
    }

    void flashAsksFirst()
    {
        QFETCH(bool, dropped);
        QFETCH(bool, yes);
        const QString image = dir.filePath("saves/flash-me.nes");
        QVERIFY(write_file(image, nes_image(4, 2, 1)));
        AnsweringTab page;
        prepare(page);
        page.flash = yes;
        if (dropped) {
            QVERIFY(page.drop({QUrl::fromLocalFile(image)}));
        } else {
            page.answer = image;
            page.push_write_flash();
        }
        QCOMPARE(page.asked, (QStringList{"flash", image}));
        QVERIFY2(page.said.contains(mapper_label(4)) && page.said.contains("PRG 32 K, CHR 8 K"),
                 qPrintable(page.said));
        QCOMPARE(page.busy(), yes);
        if (yes)
            QVERIFY(waitIdle(page));
        else
            QCOMPARE(page.log(), (QStringList{"FLASH cancelled; the cartridge was not touched.", "<hr>"}));
    }

    void noDeviceSaidBeforeTheDialog_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("Dump") << 0;
        QTest::newRow("Read RAM") << 1;
        QTest::newRow("FLASH") << 2;
        QTest::newRow("Write RAM") << 3;
    }

    void noDeviceSaidBeforeTheDialog()
    {
        QFETCH(int, slot);
        AnsweringTab page;
        prepare(page);
        page.device = false;
        page.answer = dir.filePath("saves/never.nes");
        void (MainTab::*operations[])() = {&MainTab::push_read_rom, &MainTab::push_read_ram, &MainTab::push_write_flash,
                                      &MainTab::push_write_ram};
        (page.*operations[slot])();
        QCOMPARE(page.dialogs, 0);
        QVERIFY(!page.busy());
        const QStringList log = page.log();
        QVERIFY(log.size() >= 2);
        QCOMPARE(log.first(), QStringLiteral("Can not open FC Ziriri."));
        QCOMPARE(log.last(), QStringLiteral("<hr>"));
    }

    void saveOfAnotherSizeRefusedBeforeTheQuestion_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("shorter") << 4096;
        QTest::newRow("longer") << 32768;
        QTest::newRow("empty") << 0;
    }

    void saveOfAnotherSizeRefusedBeforeTheQuestion()
    {
        QFETCH(int, length);
        const QString save = dir.filePath("saves/odd.sav");
        QVERIFY(write_file(save, QByteArray(length, 3)) || length == 0);
        AnsweringTab page;
        prepare(page);
        page.answer = save;
        page.push_write_ram();
        QVERIFY(page.asked.isEmpty());
        QVERIFY(!page.busy());
        const QStringList log = page.log();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].contains(QString("%1 bytes").arg(length)) && log[0].contains("8192"), qPrintable(log[0]));
    }

    // The reason closes the log once, however the run said it before; a
    // failure takes the last dump's tiles away.
    void failureSaidOnceAndPreviewCleared()
    {
        const QString dump = dir.filePath("saves/tiles.nes");
        QVERIFY(write_file(dump, nes_image(0, 1, 1)));
        AnsweringTab page;
        prepare(page);
        const QSize before = page.sizeHint();
        JobRequest& request = const_cast<JobRequest&>(page.worker());
        request.operation = DumpRom;
        request.file_path = dump;
        page.job_done(true, QString());
        QVERIFY(!page.preview().tiles().isNull());
        // The room for the tiles was there from the start.
        QCOMPARE(page.sizeHint(), before);

        const QString reason = "no PRG flash chip answered the ID command";
        page.worker_line(reason);
        page.worker_line("The erase did not start; nothing more was done.");
        page.job_done(false, reason);
        QCOMPARE(page.log().count(reason), 1);
        QVERIFY(page.preview().tiles().isNull());
        QVERIFY(page.preview().isHidden());
        QCOMPARE(page.barText(), "Failed: " + reason);

        page.job_done(false, "another reason");
        QCOMPARE(page.log().count("another reason"), 1);
    }

    void detailsShownAsWritten()
    {
        AnsweringTab page;
        const QString line = "the index \"PRG\" does not exist in <table> & more";
        page.add_details(line);
        QCOMPARE(page.details(), line);
    }

    void panelWordsFollowTheLanguage()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QCoreApplication::applicationDirPath() + "/ze3_jpn.qm"));
        QCoreApplication::installTranslator(&japanese);
        Settings panel;
        QCoreApplication::removeTranslator(&japanese);
        QStringList shown;
        for (const QComboBox* box : panel.findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
        for (const char* word : {"AUTO", "NONE", "VERTICAL", "HORIZONTAL"})
            QVERIFY2(!shown.contains(word), word);
        // Sizes read alike in every list.
        QVERIFY(shown.contains("16 K") && shown.contains("8 K") && shown.contains("128 B"));
        QVERIFY(!shown.contains("8K") && !shown.contains("128B"));
    }

    void typingANumberFindsThatMapper()
    {
        Settings panel;
        panel.setSupportedMappers({0, 1, 4});
        auto* box = panel.findChild<QComboBox*>();
        QCOMPARE(box->maxVisibleItems(), 20);
        panel.show();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_4);
        QCOMPARE(box->currentData().toInt(), 4);
        QVERIFY(box->currentText().startsWith("4 *"));
    }

    void keyboardReachesTheControlsInOrder()
    {
        AnsweringTab page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QList<QWidget*> combos;
        for (QComboBox* box : page.panel().findChildren<QComboBox*>())
            combos << box;
        // The order they are read in: top to bottom.
        const auto top = [](QWidget* w) { return w->mapTo(w->window(), QPoint()).y(); };
        std::sort(combos.begin(), combos.end(), [&](QWidget* a, QWidget* b) { return top(a) < top(b); });
        QList<QPushButton*> buttons;
        for (const char* text : {"&Info", "&Dump", "&Read RAM", "&FLASH", "&Write RAM"}) {
            for (QPushButton* button : page.findChildren<QPushButton*>())
                if (button->text() == text)
                    buttons << button;
        }
        QCOMPARE(buttons.size(), 5);
        QSet<int> keys;
        for (QPushButton* button : buttons)
            keys << QKeySequence::mnemonic(button->text())[0];
        QCOMPARE(keys.size(), 5);

        QList<QWidget*> order = combos;
        for (QPushButton* button : buttons)
            order << button;
        QList<QWidget*> chain;
        QWidget* at = combos.first();
        for (int step = 0; step < 100 && chain.size() < order.size(); ++step, at = at->nextInFocusChain())
            if (order.contains(at) && !chain.contains(at))
                chain << at;
        QCOMPARE(chain, order);
    }

    // Every line the window added speaks Japanese and Chinese.
    void newLinesTranslated()
    {
        const struct {
            const char* context;
            const char* source;
        } lines[] = {
            {"MainTab", "%1 KiB/s, %2 s left"},
            {"MainTab", "%1: waiting %2 s"},
            {"MainTab", "Done"},
            {"MainTab", "%1 already exists.\nDo you want to replace it?"},
            {"MainTab", "CHR tiles of the last dump"},
            {"MainTab", "Details"},
            {"MainTab", "Dump CHR"},
            {"MainTab", "Dump PRG"},
            {"MainTab", "Erase CHR"},
            {"MainTab", "Erase PRG"},
            {"MainTab", "Failed: %1"},
            {"MainTab", "Flash CHR"},
            {"MainTab", "Flash PRG"},
            {"MainTab", "Replace file?"},
            {"MainTab", "Show the script messages of the last operation."},
            {"MainTab", "Write RAM cancelled; the cartridge was not touched."},
            {"MainTab", "Write the save file\n%1\ninto the cartridge? Its current save is replaced; it is kept first as\n%2"},
            {"MainTab", "Erase the flash cartridge and write\n%1\ninto it?\n%2"},
            {"MainTab", "FLASH cancelled; the cartridge was not touched."},
            {"MainTab", "Verify PRG"},
            {"TabDialog", "%1 is still running."},
            {"TabDialog", "Yes: cancel it and close the window once it has stopped. No file is written."},
            {"TabDialog", "No: let it run to its end; the window stays open."},
            {"MapperScript", "no %1 flash chip answered the ID command: this is not a rewritable cartridge"},
            {"MainTab", "Check that the device is mounted at that folder, or start the program without --device to search the removable volumes."},
            {"MainTab", "If the device is mounted somewhere else, name that folder when starting the program: ziriri --device /path/to/mount-point"},
            {"MainTab", "No removable volume is mounted: plug the device in and let the desktop mount it."},
            {"MainTab", "Removable volumes checked: %1."},
            {"MainTab", "The device was looked for as a removable volume (a USB drive, or a volume mounted under /media or /run/media) whose top folder holds %1."},
            {"MainTab", "The device was looked for only at %1 (given with --device), and %2 could not be read there."},
            {"MainTab", "another device's %1"},
            {"MainTab", "no readable %1"},
            {"MainTab", "not removable"},
            {"MainTab", "the device"},
            {"Settings", "A cartridge with dirty contacts reads differently each time; two equal reads make a good dump."},
            {"Settings", "A mapper script is installed for this board."},
            {"Settings", "Dump twice and compare"},
            {"Settings", "Dumps get the extended header, which also records submapper and save sizes."},
            {"Settings", "Write a NES 2.0 header"},
        };
        for (const char* catalogue : {"ze3_jpn.qm", "ze3_chs.qm"}) {
            QTranslator translator;
            QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/" + catalogue));
            for (const auto& line : lines) {
                const QString translated = translator.translate(line.context, line.source);
                QVERIFY2(!translated.isEmpty() && translated != QLatin1String(line.source),
                         qPrintable(QString("%1: %2").arg(catalogue, line.source)));
            }
        }
    }

    void chrTilesInFourGreys()
    {
        QByteArray chr(2 * kTileBytes, '\0');
        chr[0] = char(0x80);  // row 0, low plane: leftmost pixel
        chr[8] = char(0xC0);  // row 0, high plane: two leftmost pixels
        chr[1] = char(0x01);  // row 1, low plane: rightmost pixel
        chr[kTileBytes + 15] = char(0xFF);  // second tile, last row, high plane
        const QImage image = chr_tiles_image(chr);
        QCOMPARE(image.size(), QSize(kTilesPerRow * kTileSize, kTileSize));
        const struct {
            int x, y;
            QRgb grey;
        } pixels[] = {
            {0, 0, qRgb(255, 255, 255)}, {1, 0, qRgb(0xAA, 0xAA, 0xAA)}, {2, 0, qRgb(0, 0, 0)},
            {7, 1, qRgb(0x55, 0x55, 0x55)}, {8, 7, qRgb(0xAA, 0xAA, 0xAA)}, {15, 7, qRgb(0xAA, 0xAA, 0xAA)},
            {16, 7, qRgb(0, 0, 0)},
        };
        for (const auto& p : pixels)
            QCOMPARE(image.pixel(p.x, p.y), p.grey);
        QCOMPARE(chr_tiles_image(QByteArray(17 * kTileBytes, '\0')).height(), 2 * kTileSize);
        QVERIFY(chr_tiles_image(QByteArray()).isNull());
    }

    void chrOfImage_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("length");  // bytes after the header
        QTest::addColumn<int>("start");   // where the CHR starts, -1: none
        QTest::addColumn<int>("size");
        const auto header = [](int prg, int chr, int byte6, int byte7, int byte9) {
            QByteArray h("NES\x1a", 4);
            h.append(char(prg)).append(char(chr)).append(char(byte6)).append(char(byte7));
            h.append(char(0)).append(char(byte9)).append(6, '\0');
            return h;
        };
        QTest::newRow("iNES") << header(2, 1, 0, 0, 0) << 40960 << 16 + 32768 << 8192;
        QTest::newRow("trainer first") << header(1, 1, 0x04, 0, 0) << 512 + 24576 << 16 + 512 + 16384 << 8192;
        QTest::newRow("NES 2.0 high bits") << header(1, 0, 0, 0x08, 0x10) << 16384 + 256 * 8192 << 16 + 16384
                                           << 256 * 8192;
        QTest::newRow("iNES ignores byte 9") << header(1, 1, 0, 0, 0x10) << 24576 << 16 + 16384 << 8192;
        QTest::newRow("no CHR ROM") << header(2, 0, 0, 0, 0) << 32768 << -1 << 0;
        QTest::newRow("shorter than announced") << header(2, 1, 0, 0, 0) << 40959 << -1 << 0;
        QTest::newRow("not an image") << QByteArray(16, 'x') << 8192 << -1 << 0;
    }

    void chrOfImage()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, length);
        QFETCH(int, start);
        QFETCH(int, size);
        QByteArray image = header;
        for (int i = 0; i < length; ++i)
            image.append(char(i * 7 + i / 8192));
        const QByteArray chr = chr_of_image(image);
        QCOMPARE(chr.size(), size);
        if (start >= 0)
            QCOMPARE(chr, image.mid(start, size));
    }

    void noDeviceHint()
    {
        const QStringList forced = no_device_hint("/mnt/fc", {});
        QCOMPARE(forced.size(), 2);
        QVERIFY(forced[0].contains("/mnt/fc") && forced[0].contains("V-DRIVER.DMP"));

        VolumeReport stick;
        stick.volume.mount_point = "/media/user/STICK";
        stick.removable = true;
        stick.verdict = VolumeVerdict::NoIdentityFile;
        VolumeReport root;
        root.volume.mount_point = "/";
        const QStringList searched = no_device_hint("", {root, stick});
        QCOMPARE(searched.size(), 3);
        QVERIFY(searched[0].contains("/media") && searched[0].contains("V-DRIVER.DMP"));
        QCOMPARE(searched[1], QStringLiteral("Removable volumes checked: /media/user/STICK (no readable V-DRIVER.DMP)."));
        QVERIFY(searched[2].contains("--device"));
        QVERIFY(no_device_hint("", {root})[1].startsWith("No removable volume is mounted"));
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
