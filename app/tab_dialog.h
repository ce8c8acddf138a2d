// The main window: a tab widget with the operations, update and about pages.
#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QTabWidget;

namespace ziriri {

class MainTab;

class TabDialog : public QDialog {
    Q_OBJECT

public:
    explicit TabDialog(const QString& fileName, QWidget* parent = nullptr);

    // Closing (window button) while a cartridge operation runs
    // asks first, then lets the operation end before the window goes.
    void reject() override;

protected:
    // Takes an operations page built elsewhere, so that a derived page can stand in.
    TabDialog(const QString& fileName, MainTab* operationsPage, QWidget* parent);

    virtual bool confirmCloseDuringRun();
    // Escape is pressed by accident too often to end the program.
    void keyPressEvent(QKeyEvent* event) override;

    QTabWidget* tabWidget;

private:
    MainTab* operationsPage() const;

    bool closing = false;
};

}  // namespace ziriri
