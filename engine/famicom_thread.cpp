#include "engine/famicom_thread.h"

namespace ziriri {

FamicomThread::FamicomThread(QObject* parent) : QThread(parent) {}

FamicomThread::~FamicomThread()
{
    wait();
}

void FamicomThread::canceled()
{
    cancel_flag.store(1, std::memory_order_relaxed);
}

void FamicomThread::run()
{
    cancel_flag.store(0, std::memory_order_relaxed);
    emit set_progress(1, 1);
    emit error(0);
}

}  // namespace ziriri
