// A whole Dump run (worker, interpreter, shipped MMC3 script, device link,
// result file) against the emulator, beside the floor it stands on: the same
// window reads made raw with O_DIRECT, those reads with the same command
// batches sent through the device link without any script, and the durable
// write of the result file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "engine/rom_files.h"
#include "tests/support/devsim_mount.h"

namespace {

constexpr int kPrgSize = 2 * 1024 * 1024;
constexpr int kChrSize = 1024 * 1024;
constexpr int kPrgStep = 0x4000;
constexpr int kChrStep = 0x2000;
constexpr std::uint32_t kPrgWindow = 0x8000;
constexpr std::uint32_t kChrWindow = 0x0000;
constexpr std::size_t kAlignment = 4096;

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<ziriri::testing::DevsimMount> mount;
};

Bench* bench = nullptr;

void write_image(const QString& path)
{
    std::vector<char> image(16 + kPrgSize + kChrSize);
    const char header[] = {'N', 'E', 'S', 0x1A, static_cast<char>(kPrgSize / 16384 % 256),
                           static_cast<char>(kChrSize / 8192), 0x40, 0x00};
    std::copy(std::begin(header), std::end(header), image.begin());
    std::mt19937 generator(7);
    for (std::size_t i = 16; i < image.size(); ++i)
        image[i] = static_cast<char>(generator());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(image.data(), static_cast<qint64>(image.size()));
}

bool set_up(std::string* why)
{
    if (!ziriri::testing::fuse_available(why))
        return false;
    bench = new Bench;
    const QString image = bench->dir.filePath("big-mmc3.nes");
    write_image(image);
    bench->mount = std::make_unique<ziriri::testing::DevsimMount>(
        ziriri::testing::DevsimOptions{image.toStdString(), {}, {}, false});
    if (!bench->mount->ok()) {
        *why = bench->mount->error();
        return false;
    }
    ziriri::set_device_override(bench->mount->path());
    if (ziriri::find_device() == 0) {
        *why = "the mounted emulator was not found";
        return false;
    }
    return true;
}

void BM_WorkerDump(benchmark::State& state)
{
    ziriri::FamicomThread worker;
    worker.operation = ziriri::DumpRom;
    worker.mapper = 4;
    worker.prg_size = kPrgSize;
    worker.chr_size = kChrSize;
    worker.mirroring = 3;
    worker.script_path = QCoreApplication::applicationDirPath() + "/mapper/4.nut";
    worker.file_path = bench->dir.filePath("dump.nes");
    int verdict = -1;
    QObject::connect(&worker, &ziriri::FamicomThread::error, &worker, [&](int err) { verdict = err; },
                     Qt::DirectConnection);
    for (auto _ : state) {
        worker.start();
        worker.wait();
        if (verdict != 1) {
            state.SkipWithError("the dump failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * (kPrgSize + kChrSize));
}

// One window read as the device link makes it: open, read, close.
bool raw_read(const std::string& window, std::uint8_t* buffer, std::uint32_t offset, std::uint32_t count)
{
    const int fd = ::open(window.c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0)
        return false;
    const ssize_t got = ::pread(fd, buffer, count, offset);
    ::close(fd);
    return got == static_cast<ssize_t>(count);
}

void BM_RawWindowReads(benchmark::State& state)
{
    const std::string window = ziriri::device_file(ziriri::kDumpFileName);
    void* memory = nullptr;
    if (posix_memalign(&memory, kAlignment, kPrgStep) != 0)
        return;
    auto* buffer = static_cast<std::uint8_t*>(memory);
    for (auto _ : state) {
        bool ok = true;
        for (int done = 0; done < kPrgSize; done += kPrgStep)
            ok &= raw_read(window, buffer, kPrgWindow, kPrgStep);
        for (int done = 0; done < kChrSize; done += kChrStep)
            ok &= raw_read(window, buffer, kChrWindow, kChrStep);
        if (!ok) {
            state.SkipWithError("a window read failed");
            break;
        }
    }
    std::free(memory);
    state.SetBytesProcessed(state.iterations() * (kPrgSize + kChrSize));
}

// The script's device traffic, made straight through the device operations.
void BM_DeviceLinkDump(benchmark::State& state)
{
    ziriri::device_init(0);
    std::vector<std::uint8_t> buffer(kPrgSize + kChrSize);
    for (auto _ : state) {
        std::uint8_t* at = buffer.data();
        for (int step = 0; step < kPrgSize / kPrgStep; ++step) {
            const std::int32_t addresses[] = {0x8000, 0x8001, 0x8000, 0x8001};
            const std::int32_t values[] = {6, step * 2, 7, step * 2 + 1};
            ziriri::device_ops.dev_cpu_write(addresses, values, 4);
            at += ziriri::device_ops.dev_cpu_read(kPrgWindow, at, kPrgStep);
        }
        for (int step = 0; step < kChrSize / kChrStep; ++step) {
            const int first = step * 8;
            const std::int32_t addresses[] = {0x8000, 0x8001, 0x8000, 0x8001, 0x8000, 0x8001, 0x8000, 0x8001};
            const std::int32_t low[] = {0, first, 1, first + 2, 2, first + 4, 3, first + 5};
            const std::int32_t high[] = {4, first + 6, 5, first + 7};
            ziriri::device_ops.dev_cpu_write(addresses, low, 8);
            ziriri::device_ops.dev_cpu_write(addresses, high, 4);
            at += ziriri::device_ops.dev_ppu_read(kChrWindow, at, kChrStep);
        }
        if (at != buffer.data() + buffer.size()) {
            state.SkipWithError("a window read fell short");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (kPrgSize + kChrSize));
}

// The part of a whole run that is the result file, written durably.
void BM_ResultFileWrite(benchmark::State& state)
{
    const std::vector<std::uint8_t> image(16 + kPrgSize + kChrSize, 0x5A);
    const std::string path = bench->dir.filePath("written.nes").toStdString();
    for (auto _ : state) {
        if (ziriri::file_write_new(path, image.data(), static_cast<std::uint32_t>(image.size())) !=
            static_cast<int>(image.size())) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
}

}  // namespace

// The emulator shares the machine with everything else running: the fastest
// of several runs is the figure to compare.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_RawWindowReads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_DeviceLinkDump)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_WorkerDump)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_ResultFileWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::string why;
    if (!set_up(&why)) {
        std::fprintf(stderr, "dump_bench needs the device emulator: %s\n", why.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench->mount->unmount();
    delete bench;
    return 0;
}
