// The worker's run when no device answers: its message, its last signals.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "device/device_link.h"
#include "engine/famicom_thread.h"

namespace ziriri::test {
namespace {

struct Signals {
    QStringList events;
};

Signals run_worker(FamicomThread& worker)
{
    Signals seen;
    QObject::connect(&worker, &FamicomThread::log, &worker, [&](const QString& t) { seen.events << "log " + t; },
                     Qt::DirectConnection);
    QObject::connect(&worker, &FamicomThread::set_progress, &worker,
                     [&](int ile, int max) { seen.events << QString("progress %1 %2").arg(ile).arg(max); },
                     Qt::DirectConnection);
    QObject::connect(&worker, &FamicomThread::error, &worker,
                     [&](int err) { seen.events << QString("error %1").arg(err); }, Qt::DirectConnection);
    worker.start();
    worker.wait();
    QObject::disconnect(&worker, nullptr, &worker, nullptr);
    return seen;
}

TEST(WorkerRun, WithoutTheDeviceEndsWithItsMessageAndNoFile)
{
    QTemporaryDir dir;
    set_device_override(dir.filePath("no-device").toStdString());
    FamicomThread worker;
    worker.operation = DumpRom;
    worker.prg_size = 0x8000;
    worker.file_path = dir.filePath("out.nes");
    worker.canceled();

    const Signals seen = run_worker(worker);
    set_device_override({});

    EXPECT_EQ(seen.events, (QStringList{"log Can not open FC Ziriri.", "progress 1 1", "error 0"}));
    EXPECT_FALSE(QFile::exists(worker.file_path));
    EXPECT_EQ(worker.cancel_flag.load(), 0);
    EXPECT_TRUE(worker.buffer.empty());
}

TEST(WorkerRun, CanceledOnlySetsTheFlag)
{
    FamicomThread worker;
    worker.canceled();
    EXPECT_EQ(worker.cancel_flag.load(), 1);
}

}  // namespace
}  // namespace ziriri::test
