// The firmware update page: one button, a log console and a progress bar.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "ui/update_thread.h"

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace ziriri {

class Console;

class FirmwareUpdateTab : public QWidget {
    Q_OBJECT

public:
    explicit FirmwareUpdateTab(QWidget* parent = nullptr);
    ~FirmwareUpdateTab() override;

public slots:
    void push_update();
    void info(const QString& text);
    void setEnabledButtons(bool stan);
    void setProgress(int ile, int max);
    void print_error(int err);

protected:
    Console* console;
    QProgressBar* progressBar;
    QPushButton* updateButton;
    QVBoxLayout* buttonLayout;
    QVBoxLayout* consoleLayout;
    QHBoxLayout* progressLayout;
    QVBoxLayout* pageLayout;
    std::unique_ptr<UpdateThread> thread;

private:
    void idle_progress();
};

}  // namespace ziriri
