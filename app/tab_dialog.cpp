#include "app/tab_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/tab_about.h"

namespace ziriri {

namespace {

// The most of the screen a first window takes.
constexpr int kScreenShare = 90;

// On a small screen (or at a large scale factor) a page scrolls instead of
// pushing the window past the screen's edge.
QScrollArea* scrolled(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

}  // namespace

TabDialog::TabDialog(const QString& fileName, QWidget* parent) : TabDialog(fileName, new MainTab, parent) {}

TabDialog::TabDialog(const QString& fileName, MainTab* operationsPage, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("TabDialog", "ZI Dideri 3.0 build - ") + QStringLiteral(__DATE__));
    const QFileInfo fileInfo(fileName);

    page = operationsPage;
    pageArea = scrolled(operationsPage);
    pageArea->installEventFilter(this);
    tabWidget = new QTabWidget;
    tabWidget->addTab(pageArea, QCoreApplication::translate("TabDialog", "FC"));
    tabWidget->addTab(scrolled(new FirmwareUpdateTab), QCoreApplication::translate("TabDialog", "Update"));
    tabWidget->addTab(scrolled(new TabAbout(fileInfo)), QCoreApplication::translate("TabDialog", "About"));

    auto* mainLayout = new QVBoxLayout;
    mainLayout->addWidget(tabWidget);
    setLayout(mainLayout);
    fitScreen();
}

// The page's whole size when the screen has room, else the room there is.
void TabDialog::fitScreen()
{
    // What the scroll area around the page holds back of the page's own size.
    const QSize heldBack = (page->sizeHint() - tabWidget->widget(0)->sizeHint()).expandedTo(QSize(0, 0));
    QSize wanted = sizeHint() + heldBack;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * kScreenShare / 100);
    resize(wanted);
}

bool TabDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The room beside a vertical scroll bar, whether or not it shows: the
    // page's arrangement must not flip as the bar comes and goes.
    if (watched == pageArea && event->type() == QEvent::Resize)
        page->fitWidth(static_cast<QResizeEvent*>(event)->size().width() -
                       pageArea->verticalScrollBar()->sizeHint().width() - 2 * pageArea->frameWidth());
    return QDialog::eventFilter(watched, event);
}

void TabDialog::restoreState(const QString& store)
{
    stateStore = store;
    const QSettings state(store, QSettings::IniFormat);
    restoreGeometry(state.value(QStringLiteral("window/geometry")).toByteArray());
    page->restoreState(state);
}

void TabDialog::done(int result)
{
    if (!stateStore.isEmpty()) {
        QSettings state(stateStore, QSettings::IniFormat);
        state.setValue(QStringLiteral("window/geometry"), saveGeometry());
        page->saveState(state);
    }
    QDialog::done(result);
}

void TabDialog::reject()
{
    if (closing)
        return;
    if (page->busy()) {
        if (!confirmCloseDuringRun())
            return;
        // A flash or save write cut off halfway would leave the cartridge broken.
        closing = true;
        page->cancelAndWait();
    }
    QDialog::reject();
}

bool TabDialog::confirmCloseDuringRun()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QCoreApplication::translate("TabDialog", "Operation in progress"),
        closeQuestion(page->jobRequest().operation), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// What each answer does to the running operation and what it leaves behind;
// the window is gone afterwards, so the log cannot say it then.
QString TabDialog::closeQuestion(OperationKind operation)
{
    QString running;
    QString yes;
    switch (operation) {
    case DumpRom:
        running = QCoreApplication::translate("MainTab", "Dump");
        yes = QCoreApplication::translate(
            "TabDialog", "Yes: cancel it and close the window once it has stopped. No file is written.");
        break;
    case ReadRam:
        running = QCoreApplication::translate("MainTab", "Read RAM");
        yes = QCoreApplication::translate(
            "TabDialog", "Yes: cancel it and close the window once it has stopped. No file is written.");
        break;
    case FlashRom:
        running = QCoreApplication::translate("MainTab", "FLASH");
        yes = QCoreApplication::translate("TabDialog",
                                          "Yes: cancel it and close the window once it has stopped. The flash "
                                          "cartridge may be left erased or partly written: flash it again.");
        break;
    case WriteRam:
        running = QCoreApplication::translate("MainTab", "Write RAM");
        yes = QCoreApplication::translate("TabDialog",
                                          "Yes: cancel it and close the window once it has stopped. The save "
                                          "memory may be left partly written: write the save again.");
        break;
    }
    return QCoreApplication::translate("TabDialog", "%1 is still running.").arg(running) +
           QStringLiteral("\n\n") + yes + QLatin1Char('\n') +
           QCoreApplication::translate("TabDialog", "No: let it run to its end; the window stays open.");
}

void TabDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ziriri
