#include "cli/job_runner.h"

#include "cli/interrupts.h"
#include "cli/reporter.h"
#include "engine/famicom_thread.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ziriri {

int run_worker_job(FamicomThread& thread, const LogSink& sink, Reporter& reporter, InterruptWatch* interrupts)
{
    int verdict = 0;
    QEventLoop loop;
    QObject scope;  // the connections end with this job
    QObject::connect(&thread, &FamicomThread::log, &scope, [&](const QString& text) { sink(text); });
    QObject::connect(&thread, &FamicomThread::set_progress, &scope,
                     [&](int done, int total) { reporter.progress(done, total); });
    QObject::connect(&thread, &FamicomThread::error, &scope, [&](int err) { verdict = err; });
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    if (interrupts) {
        QObject::connect(interrupts, &InterruptWatch::cancelRequested, &thread, &FamicomThread::canceled);
        QObject::connect(interrupts, &InterruptWatch::abortRequested, &thread, &FamicomThread::canceled);
    }
    thread.start();
    loop.exec();
    if (interrupts)
        QObject::disconnect(interrupts, nullptr, &thread, nullptr);
    return verdict;
}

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
