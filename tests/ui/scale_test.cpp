// The window at a scale factor of 2, set before the application starts as a
// user's environment would: it must fit a 1280 x 800 screen, which then
// offers 640 x 400 device-independent pixels, and every control must stay
// reachable by scrolling.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include "app/startup.h"
#include "app/tab_dialog.h"
#include "ui/main_tab.h"

using namespace ziriri;

namespace {

constexpr qreal kScale = 2.0;
const QSize kScreenPixels(1280, 800);
// What a window manager's title bar and frame and a desktop panel take, in
// device-independent pixels.
const QSize kDecoration(40, 40);

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void scaleFactorApplies()
    {
        QCOMPARE(qApp->devicePixelRatio(), kScale);
        TabDialog dialog(QStringLiteral("."));
        QCOMPARE(dialog.devicePixelRatioF(), kScale);
    }

    // The first size takes the page's whole size only where the screen has
    // room for it.
    void firstSizeWithinTheScreen()
    {
        TabDialog dialog(QStringLiteral("."));
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(dialog.width() <= available.width() && dialog.height() <= available.height(),
                 qPrintable(QString("%1 x %2 on %3 x %4")
                                .arg(dialog.width())
                                .arg(dialog.height())
                                .arg(available.width())
                                .arg(available.height())));
    }

    void fitsA1280x800Screen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Japanese") << "ja_JP";
        QTest::newRow("Chinese") << "zh_CN";
    }

    void fitsA1280x800Screen()
    {
        QFETCH(QString, language);
        QTranslator translator;
        install_catalogue(*qApp, translator, QLocale(language), QCoreApplication::applicationDirPath());
        TabDialog dialog(QStringLiteral("."));
        QCoreApplication::removeTranslator(&translator);

        // Widget sizes are device-independent: the screen holds its pixels
        // divided by the scale factor.
        const QSize room = kScreenPixels / dialog.devicePixelRatioF() - kDecoration;
        const QSize smallest = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
        QVERIFY2(smallest.width() <= room.width() && smallest.height() <= room.height(),
                 qPrintable(QString("%1 x %2 does not fit %3 x %4")
                                .arg(smallest.width())
                                .arg(smallest.height())
                                .arg(room.width())
                                .arg(room.height())));

        // At that size every button on the operations page can be scrolled to
        // and shown whole.
        dialog.resize(room);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), room);
        auto* area = qobject_cast<QScrollArea*>(dialog.findChild<QTabWidget*>()->currentWidget());
        QVERIFY(area);
        const auto buttons = area->widget()->findChildren<QPushButton*>();
        QVERIFY(!buttons.isEmpty());
        // The buttons went under the panel: in sight without scrolling sideways.
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        for (QPushButton* button : buttons) {
            const int right = button->mapTo(area->viewport(), QPoint(button->width(), 0)).x();
            QVERIFY2(!button->isVisible() || right <= area->viewport()->width(), qPrintable(button->text()));
        }
        for (QPushButton* button : buttons) {
            if (!button->isVisible())
                continue;
            area->ensureWidgetVisible(button, 0, 0);
            const QRect shown(button->mapTo(area->viewport(), QPoint()), button->size());
            QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(button->text()));
        }
    }
};

int main(int argc, char* argv[])
{
    // Read once, when the application starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("fusion"));
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
