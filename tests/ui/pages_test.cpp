// The pages on their own: console, settings panel, operations page states,
// update page, about page.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

#include "catalogue/mapper_boards.h"
#include "console_lines.h"
#include "ui/console.h"
#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/phase_bar.h"
#include "ui/settings.h"
#include "ui/tab_about.h"
#include "ui/update_thread.h"

using namespace ziriri;

namespace {

const QString kRule = QStringLiteral("<hr>");

class SettingsProbe : public Settings {
public:
    using Settings::chrSizeBox;
    using Settings::mirTypeBox;
    using Settings::mmcTypeBox;
    using Settings::oldAdapterCheck;
    using Settings::prgSizeBox;
    using Settings::ramSizeBox;

    // What a user's pick in the list does: the item becomes current, then activated.
    void choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

class MainTabProbe : public MainTab {
public:
    using MainTab::cancelButton;
    using MainTab::dumpButton;
    using MainTab::flashButton;
    using MainTab::infoButton;
    using MainTab::progressBar;
    using MainTab::readRamButton;
    using MainTab::writeRamButton;

    QStringList log() const { return console_lines(console); }
    QList<bool> enabled() const
    {
        return {infoButton->isEnabled(), dumpButton->isEnabled(), readRamButton->isEnabled(),
                flashButton->isEnabled(), writeRamButton->isEnabled(), cancelButton->isEnabled()};
    }
};

class UpdateTabProbe : public FirmwareUpdateTab {
public:
    using FirmwareUpdateTab::progressBar;
    using FirmwareUpdateTab::thread;
    using FirmwareUpdateTab::updateButton;

    QStringList log() const { return console_lines(console); }
};

const QList<bool> kIdle{true, true, true, true, true, false};
const QList<bool> kBusy{false, false, false, false, false, true};

QStringList own_methods(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == type)
            names << QString::fromLatin1(meta.method(i).name());
    }
    return names;
}

}  // namespace

class PagesTest : public QObject {
    Q_OBJECT

private slots:
    // Other code reaches these by meta-object index.
    void methodOrder()
    {
        QCOMPARE(own_methods(MainTab::staticMetaObject, QMetaMethod::Slot),
                 (QStringList{"push_info", "push_read_rom", "push_read_ram", "push_write_flash", "push_write_ram",
                              "info", "setProgress", "setEnabledButtons", "print_error"}));
        QCOMPARE(own_methods(Settings::staticMetaObject, QMetaMethod::Slot),
                 (QStringList{"setMmcType", "setMirType", "setChrSize", "setPrgSize", "setRamSize", "setCheck",
                              "getMmcType", "getMirType", "getPrgSize", "getChrSize", "getRamSize", "getCheckType",
                              "getPrgCRC"}));
        QCOMPARE(own_methods(FirmwareUpdateTab::staticMetaObject, QMetaMethod::Slot),
                 (QStringList{"push_update", "info", "setEnabledButtons", "setProgress", "print_error"}));
        QCOMPARE(own_methods(UpdateThread::staticMetaObject, QMetaMethod::Signal),
                 (QStringList{"log", "set_progress", "error"}));
    }

    void consoleParagraphs()
    {
        Console console;
        console.print("Reading save to file:\n/tmp/a.sav");
        console.print("\r\n--Cartridge information--");
        console.print("<hr><br>");
        console.print("last");
        QCOMPARE(console_lines(&console),
                 (QStringList{"Reading save to file:\n/tmp/a.sav", "\n--Cartridge information--", kRule, "last"}));
        QCOMPARE(console.document()->begin().text(),
                 QString("Reading save to file:") + QChar(QChar::LineSeparator) + "/tmp/a.sav");
    }

    void consoleScrollsToNewest()
    {
        Console console;
        console.resize(400, 120);
        console.show();
        for (int i = 0; i < 100; ++i)
            console.print(QString::number(i));
        QVERIFY(console.verticalScrollBar()->maximum() > 0);
        QCOMPARE(console.verticalScrollBar()->value(), console.verticalScrollBar()->maximum());
        QVERIFY(console.textCursor().atEnd());
    }

    void settingsStartUp()
    {
        SettingsProbe panel;
        QCOMPARE(panel.getMmcType(), 0);
        QCOMPARE(panel.getMirType(), 3);
        QCOMPARE(panel.getPrgSize(), 16384);
        QCOMPARE(panel.getChrSize(), 0);
        QCOMPARE(panel.getRamSize(), 0);
        QCOMPARE(panel.getCheckType(), false);
        QCOMPARE(panel.getPrgCRC(), 0);
        QCOMPARE(panel.mmcTypeBox->count(), 256);
        QCOMPARE(panel.mmcTypeBox->itemData(255).toInt(), 255);
        QCOMPARE(panel.mmcTypeBox->itemText(255), mapper_label(255));
        QCOMPARE(panel.mmcTypeBox->currentText(), mapper_label(0));
        QVERIFY(!panel.getNes2());
        QCOMPARE(panel.mirTypeBox->currentText(), QStringLiteral("AUTO"));
        QCOMPARE(panel.prgSizeBox->currentText(), QStringLiteral("16 K"));
        QCOMPARE(panel.chrSizeBox->currentText(), QStringLiteral("NONE"));
        QCOMPARE(panel.ramSizeBox->currentText(), QStringLiteral("NONE"));
        QVERIFY(!panel.oldAdapterCheck->isChecked());
    }

    void settingsUserChoice_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("value");
        QTest::newRow("vertical") << "mir" << "VERTICAL" << 0;
        QTest::newRow("horizontal") << "mir" << "HORIZONTAL" << 1;
        QTest::newRow("four-screen") << "mir" << "4-SCREEN" << 4;
        QTest::newRow("auto again") << "mir" << "AUTO" << 3;
        QTest::newRow("prg 2048 K") << "prg" << "2048 K" << 2097152;
        QTest::newRow("prg 16 K again") << "prg" << "16 K" << 16384;
        QTest::newRow("prg auto") << "prg" << "AUTO" << kAutoSize;
        QTest::newRow("chr auto") << "chr" << "AUTO" << kAutoSize;
        QTest::newRow("chr 1024 K") << "chr" << "1024 K" << 1048576;
        QTest::newRow("chr none") << "chr" << "NONE" << 0;
        QTest::newRow("ram 1K") << "ram" << "1K" << 1024;
        QTest::newRow("ram 8K") << "ram" << "8K" << 8192;
        QTest::newRow("ram 32K") << "ram" << "32K" << 32768;
        QTest::newRow("mapper 255") << "mmc" << mapper_label(255) << 255;
        QTest::newRow("mapper 4") << "mmc" << mapper_label(4) << 4;
    }

    void settingsUserChoice()
    {
        QFETCH(QString, box);
        QFETCH(QString, item);
        QFETCH(int, value);
        SettingsProbe panel;
        const QMap<QString, std::pair<QComboBox*, std::function<int()>>> boxes{
            {"mmc", {panel.mmcTypeBox, [&] { return panel.getMmcType(); }}},
            {"mir", {panel.mirTypeBox, [&] { return panel.getMirType(); }}},
            {"prg", {panel.prgSizeBox, [&] { return panel.getPrgSize(); }}},
            {"chr", {panel.chrSizeBox, [&] { return panel.getChrSize(); }}},
            {"ram", {panel.ramSizeBox, [&] { return panel.getRamSize(); }}},
        };
        panel.choose(boxes[box].first, item);
        QCOMPARE(boxes[box].second(), value);
    }

    void settingsCheck()
    {
        SettingsProbe panel;
        const struct {
            int state;
            bool expected;
        } states[] = {{Qt::Checked, true}, {Qt::PartiallyChecked, false}, {Qt::Checked, true}, {Qt::Unchecked, false}};
        for (const auto& s : states) {
            panel.setCheck(s.state);
            QCOMPARE(panel.getCheckType(), s.expected);
        }
        panel.oldAdapterCheck->click();
        QCOMPARE(panel.getCheckType(), true);
        panel.oldAdapterCheck->click();
        QCOMPARE(panel.getCheckType(), false);
    }

    void settingsSelect_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("preset");  // selected first, so that "no change" is visible
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prg 512 K") << "prg" << 32768 << 524288 << 524288 << "512 K";
        QTest::newRow("prg 144 K absent") << "prg" << 32768 << 147456 << 32768 << "32 K";
        QTest::newRow("chr 8 K") << "chr" << 0 << 8192 << 8192 << "8 K";
        QTest::newRow("chr 2048 K absent") << "chr" << 16384 << 2097152 << 16384 << "16 K";
        QTest::newRow("ram 8K") << "ram" << 0 << 8192 << 8192 << "8K";
        QTest::newRow("ram 128B") << "ram" << 0 << 128 << 128 << "128B";
        QTest::newRow("ram 64K absent") << "ram" << 32768 << 65536 << 32768 << "32K";
        QTest::newRow("mirroring auto") << "mir" << 0 << 3 << 3 << "AUTO";
        QTest::newRow("mirroring 2 absent") << "mir" << 4 << 2 << 4 << "4-SCREEN";
        QTest::newRow("mapper 4") << "mmc" << 0 << 4 << 4 << mapper_label(4);
        QTest::newRow("mapper 256 absent") << "mmc" << 4 << 256 << 4 << mapper_label(4);
    }

    void settingsSelect()
    {
        QFETCH(QString, box);
        QFETCH(int, preset);
        QFETCH(int, value);
        QFETCH(int, expected);
        QFETCH(QString, shown);
        SettingsProbe panel;
        const QMap<QString, std::tuple<QComboBox*, std::function<void(int)>, std::function<int()>>> boxes{
            {"mmc", {panel.mmcTypeBox, [&](int v) { panel.selectMmcType(v); }, [&] { return panel.getMmcType(); }}},
            {"mir", {panel.mirTypeBox, [&](int v) { panel.selectMirType(v); }, [&] { return panel.getMirType(); }}},
            {"prg", {panel.prgSizeBox, [&](int v) { panel.selectPrgSize(v); }, [&] { return panel.getPrgSize(); }}},
            {"chr", {panel.chrSizeBox, [&](int v) { panel.selectChrSize(v); }, [&] { return panel.getChrSize(); }}},
            {"ram", {panel.ramSizeBox, [&](int v) { panel.selectRamSize(v); }, [&] { return panel.getRamSize(); }}},
        };
        const auto& [combo, select, get] = boxes[box];
        QSignalSpy activated(combo, QOverload<int>::of(&QComboBox::activated));
        select(preset);
        select(value);
        QCOMPARE(get(), expected);
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(activated.count(), 0);
    }

    void scriptedMappersFirst()
    {
        SettingsProbe panel;
        panel.selectMmcType(66);
        panel.setSupportedMappers({4, 0, 1});
        QCOMPARE(panel.mmcTypeBox->count(), 257);  // and the separator
        const struct {
            int index;
            QVariant mapper;
            QString text;
        } items[] = {
            {0, 4, "* " + mapper_label(4)}, {1, 0, "* " + mapper_label(0)}, {2, 1, "* " + mapper_label(1)},
            {3, QVariant(), ""},            {4, 2, mapper_label(2)},        {5, 3, mapper_label(3)},
            {6, 5, mapper_label(5)},        {256, 255, mapper_label(255)},
        };
        for (const auto& item : items) {
            QCOMPARE(panel.mmcTypeBox->itemData(item.index), item.mapper);
            QCOMPARE(panel.mmcTypeBox->itemText(item.index), item.text);
        }
        QVERIFY(mapper_label(4).contains("MMC3"));
        QVERIFY(!panel.mmcTypeBox->itemData(0, Qt::ToolTipRole).toString().isEmpty());
        QVERIFY(panel.hasScript(1));
        QVERIFY(!panel.hasScript(2));

        // The chosen mapper survives the rebuild, and a pick stores the number, not the position.
        QCOMPARE(panel.getMmcType(), 66);
        QCOMPARE(panel.mmcTypeBox->currentData().toInt(), 66);
        panel.choose(panel.mmcTypeBox, "* " + mapper_label(1));
        QCOMPARE(panel.getMmcType(), 1);
        panel.choose(panel.mmcTypeBox, mapper_label(2));
        QCOMPARE(panel.getMmcType(), 2);
    }

    void prgCrcSurvivesManualChanges()
    {
        SettingsProbe panel;
        panel.setPrgCRC(static_cast<int>(0xDEADBEEFu));
        panel.choose(panel.mmcTypeBox, mapper_label(5));
        panel.choose(panel.prgSizeBox, "256 K");
        panel.choose(panel.mirTypeBox, "VERTICAL");
        panel.oldAdapterCheck->click();
        QCOMPARE(static_cast<quint32>(panel.getPrgCRC()), 0xDEADBEEFu);
        QCOMPARE(panel.getMmcType(), 5);
    }

    void operationsPageStartUp()
    {
        MainTabProbe page;
        QCOMPARE(page.log(), (QStringList{"Vorna Driver Series for FC/NES 3.0 started.", kRule}));
        QCOMPARE(page.enabled(), kIdle);
        QCOMPARE(page.progressBar->maximum(), 1);
        QCOMPARE(page.progressBar->value(), 0);
        QVERIFY(!page.busy());
    }

    void verdict_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("bar");  // the bar's value of 1 afterwards: full only on success
        QTest::newRow("failure") << 0 << QStringList{">Operation failure.", kRule} << 0;
        QTest::newRow("success") << 1 << QStringList{">Success!", kRule} << 1;
        QTest::newRow("other") << 7 << QStringList{kRule} << 0;
    }

    void verdict()
    {
        QFETCH(int, err);
        QFETCH(QStringList, lines);
        QFETCH(int, bar);
        MainTabProbe page;
        page.setEnabledButtons(false);
        QCOMPARE(page.enabled(), kBusy);
        page.setProgress(1, 1);
        QCOMPARE(page.progressBar->value(), page.progressBar->maximum());

        page.print_error(err, {});
        QCOMPARE(page.log().mid(2), lines);
        QCOMPARE(page.enabled(), kIdle);
        QCOMPARE(page.progressBar->maximum(), 1);
        QCOMPARE(page.progressBar->value(), bar);
        if (bar == 1)
            QCOMPARE(page.progressBar->text(), QStringLiteral("Done 100%"));
    }

    // The update sends nothing to the device, so it must not claim success.
    void updateSequence()
    {
        UpdateTabProbe page;
        QCOMPARE(page.log(), QStringList{"Press \"Update Firmware\" to update firmware."});
        QCOMPARE(page.progressBar->value(), 0);
        QVERIFY(page.updateButton->isEnabled());

        QSignalSpy progress(page.progressBar, &QProgressBar::valueChanged);
        QSignalSpy started(page.thread.get(), &QThread::started);
        const QStringList run{"Starting update firmware , pelase wait...",
                              "This driver has no firmware update for the device; nothing was sent to it.",
                              ">Operation failure.", kRule};
        for (int press = 1; press <= 2; ++press) {
            page.updateButton->click();
            QVERIFY(!page.updateButton->isEnabled());
            QTRY_VERIFY(page.updateButton->isEnabled());
            QCOMPARE(started.count(), press);
        }
        QCOMPARE(page.log(), QStringList{page.log().first()} + run + run);
        QCOMPARE(progress.count(), 4);
        QCOMPARE(progress.at(0).at(0).toInt(), 1);
        QCOMPARE(progress.at(1).at(0).toInt(), 0);
        QCOMPARE(page.progressBar->maximum(), 1);
    }

    void updateVerdictSuccess()
    {
        UpdateTabProbe page;
        page.updateButton->setEnabled(false);
        page.print_error(1);
        QCOMPARE(page.log().mid(1), (QStringList{">Success!", kRule}));
        QVERIFY(page.updateButton->isEnabled());
    }

    void aboutPage()
    {
        TabAbout page{QFileInfo(".")};
        QCOMPARE(page.windowTitle(), QStringLiteral("About"));
        auto* group = page.findChild<QGroupBox*>();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Vorna Cartridge Driver/Ziriri"));
        QLayout* layout = group->layout();
        QCOMPARE(layout->count(), 6);
        QList<QLabel*> labels;
        for (int i = 0; i < layout->count(); ++i)
            labels << qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        QVERIFY(!labels.contains(nullptr));

        const QString credits = labels[0]->text();
        QVERIFY(credits.startsWith("* Squirrel 3.1 stable"));
        QVERIFY(credits.contains("Alberto Demichelis"));
        QVERIFY(credits.contains("own implementation"));
        QVERIFY(credits.contains(QStringLiteral("\n\n* Qt ") + qVersion() + ","));
        QCOMPARE(labels[1]->text(), QStringLiteral("FC Cartridge Ziriri"));
        QVERIFY(labels[2]->text().contains("Copyright"));
        const QString web = QStringLiteral(ZIRIRI_WEB_ADDRESS);
        const QString mail = QStringLiteral(ZIRIRI_SUPPORT_ADDRESS);
        QCOMPARE(labels[3]->text(), QString("Web site: <a href=\"%1\">%1</a>").arg(web));
        QCOMPARE(labels[4]->text(), QString("Email: <a href=\"mailto:%1\">%1</a>").arg(mail));
        QVERIFY(labels[3]->openExternalLinks());
        QVERIFY(labels[4]->openExternalLinks());
        // Never a made-up address: an address not configured hides its line.
        QCOMPARE(labels[3]->isVisibleTo(&page), !web.isEmpty());
        QCOMPARE(labels[4]->isVisibleTo(&page), !mail.isEmpty());
        for (const QLabel* label : labels)
            QVERIFY(!label->text().contains("example."));
        QCOMPARE(labels[5]->text(),
                 QStringLiteral("This program and device, called set, enables to:\n"
                                "- make game backups from owned cartridges and play them on PC,\n"
                                "- transfer game saves between cartridge and PC,\n"
                                "- test written by yourself games directly on console \n"
                                "  (rewritable cartridge required).\n"));
    }
};

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
