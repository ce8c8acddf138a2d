#include "ui/firmware_update_tab.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/console.h"

namespace ziriri {

FirmwareUpdateTab::FirmwareUpdateTab(QWidget* parent) : QWidget(parent)
{
    console = new Console(this);
    progressBar = new QProgressBar(this);
    updateButton = new QPushButton(QCoreApplication::translate("FirmwareUpdateTab", "Update Firmware"), this);
    buttonLayout = new QVBoxLayout;
    buttonLayout->addWidget(updateButton);
    consoleLayout = new QVBoxLayout;
    consoleLayout->addWidget(console);
    progressLayout = new QHBoxLayout;
    progressLayout->addWidget(progressBar);
    pageLayout = new QVBoxLayout;
    pageLayout->addLayout(buttonLayout);
    pageLayout->addLayout(consoleLayout);
    pageLayout->addLayout(progressLayout);
    setLayout(pageLayout);

    connect(updateButton, &QPushButton::clicked, this, &FirmwareUpdateTab::push_update);

    thread = std::make_unique<UpdateThread>();
    connect(thread.get(), &UpdateThread::set_progress, this, &FirmwareUpdateTab::setProgress);
    connect(thread.get(), &UpdateThread::error, this, &FirmwareUpdateTab::print_error);
    connect(thread.get(), &UpdateThread::log, this, &FirmwareUpdateTab::info);

    idle_progress();
    console->print(QCoreApplication::translate("FirmwareUpdateTab", "Press \"Update Firmware\" to update firmware."));
}

FirmwareUpdateTab::~FirmwareUpdateTab() = default;

void FirmwareUpdateTab::push_update()
{
    updateButton->setEnabled(false);
    // The previous run has shown its verdict but may still be returning;
    // starting a running thread would be ignored.
    thread->wait();
    thread->start(QThread::NormalPriority);
    info(QCoreApplication::translate("FirmwareUpdateTab", "Starting update firmware , pelase wait..."));
}

void FirmwareUpdateTab::info(const QString& text)
{
    console->print(text);
}

void FirmwareUpdateTab::setEnabledButtons(bool stan)
{
    updateButton->setEnabled(stan);
}

void FirmwareUpdateTab::setProgress(int ile, int max)
{
    progressBar->setMinimum(0);
    progressBar->setMaximum(max);
    progressBar->setValue(ile);
}

void FirmwareUpdateTab::print_error(int err)
{
    if (err == 0)
        info(QCoreApplication::translate("FirmwareUpdateTab", ">Operation failure."));
    else if (err == 1)
        info(QCoreApplication::translate("FirmwareUpdateTab", ">Success!"));
    console->print(QStringLiteral("<hr><br>"));
    idle_progress();
    updateButton->setEnabled(true);
}

void FirmwareUpdateTab::idle_progress()
{
    progressBar->setMinimum(0);
    progressBar->setMaximum(1);
    progressBar->setValue(0);
}

}  // namespace ziriri
