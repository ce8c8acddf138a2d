// The window's everyday conveniences: progress in words, files and folders,
// drag and drop, the messages of a failed run, the CHR preview.
#include <QApplication>
#include <QtTest>

#include "ui/job_progress.h"

using namespace ziriri;

class WindowTest : public QObject {
    Q_OBJECT

private slots:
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
