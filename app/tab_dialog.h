// The main window: a tab widget with the operations, update and about pages.
#pragma once

#include <QDialog>
#include <QString>

#include "engine/famicom_thread.h"

class QKeyEvent;
class QScrollArea;
class QTabWidget;

namespace ziriri {

class MainTab;

class TabDialog : public QDialog {
    Q_OBJECT

public:
    explicit TabDialog(const QString& fileName, QWidget* parent = nullptr);

    // Closing (window button) while a cartridge operation runs asks first,
    // then cancels the operation and closes once it has stopped.
    void reject() override;

    // The window's place and size and the panel's choices from the last
    // run of the program; from then on they are kept when the window closes.
    void restoreState(const QString& store);

protected:
    // Takes an operations page built elsewhere, so that a derived page can stand in.
    TabDialog(const QString& fileName, MainTab* operationsPage, QWidget* parent);

    virtual bool confirmCloseDuringRun();
    // Tells the operations page the width its tab offers.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The question closing asks while the operation runs.
    static QString closeQuestion(OperationKind operation);
    // Escape is pressed by accident too often to end the program.
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

    QTabWidget* tabWidget;

private:
    void fitScreen();

    MainTab* page;
    QScrollArea* pageArea;
    bool closing = false;
    // Where the state is kept; empty: nothing is kept.
    QString stateStore;
};

}  // namespace ziriri
