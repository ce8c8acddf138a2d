#include "app/tab_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/firmware_update_tab.h"
#include "ui/main_tab.h"
#include "ui/tab_about.h"

namespace ziriri {

TabDialog::TabDialog(const QString& fileName, QWidget* parent) : TabDialog(fileName, new MainTab, parent) {}

TabDialog::TabDialog(const QString& fileName, MainTab* operationsPage, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("TabDialog", "ZI Dideri 3.0 build - ") + QStringLiteral(__DATE__));
    const QFileInfo fileInfo(fileName);

    tabWidget = new QTabWidget;
    tabWidget->addTab(operationsPage, QCoreApplication::translate("TabDialog", "FC"));
    tabWidget->addTab(new FirmwareUpdateTab, QCoreApplication::translate("TabDialog", "Update"));
    tabWidget->addTab(new TabAbout(fileInfo), QCoreApplication::translate("TabDialog", "About"));

    auto* mainLayout = new QVBoxLayout;
    mainLayout->addWidget(tabWidget);
    setLayout(mainLayout);
}

void TabDialog::reject()
{
    if (closing)
        return;
    MainTab* page = operationsPage();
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
        QCoreApplication::translate("TabDialog",
                                    "A cartridge operation is still running.\n"
                                    "Close the window as soon as it has ended?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void TabDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

MainTab* TabDialog::operationsPage() const
{
    return static_cast<MainTab*>(tabWidget->widget(0));
}

}  // namespace ziriri
