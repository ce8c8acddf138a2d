#include "ui/update_thread.h"

#include <QCoreApplication>

namespace ziriri {

UpdateThread::UpdateThread(QObject* parent) : QThread(parent) {}

UpdateThread::~UpdateThread()
{
    wait();
}

void UpdateThread::run()
{
    emit log(QCoreApplication::translate(
        "UpdateThread", "This driver has no firmware update for the device; nothing was sent to it."));
    emit set_progress(1, 1);
    emit error(0);
}

}  // namespace ziriri
