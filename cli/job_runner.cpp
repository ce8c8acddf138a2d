#include "cli/job_runner.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ziriri {

void run_blocking(const std::function<void()>& work)
{
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}

}  // namespace ziriri
