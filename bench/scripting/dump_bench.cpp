// A whole Dump run (worker, interpreter, shipped MMC3 script, device link,
// result file) of the board's largest chips against the emulator, beside
// what it stands on: the same
// window reads made raw with O_DIRECT; the device's own time, those reads with
// the bank-switch command batches the board needs, made with bare system
// calls; the same traffic through the device link; the end-of-run checks and
// the durable write of the result file. The ratios are taken from runs made in
// turns, so that a slow spell of the shared machine weighs on both sides.
// Also the cost of sizes left to the driver (the CHR write test, the reads
// up to the board's largest chips and the cut) against sizes given, for a
// cartridge whose chips are the board's largest and for one with smaller chips.
// --brief runs every benchmark a few turns only (the test suite's run).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "device/device_link.h"
#include "device/command_sector.h"
#include "device/device_ops.h"
#include "engine/dump_verification.h"
#include "engine/famicom_thread.h"
#include "engine/rom_files.h"
#include "engine/setting_items.h"
#include "engine/verified_job.h"
#include "tests/support/devsim_mount.h"

namespace {

// The MMC3 board's largest chips.
constexpr int kPrgSize = 512 * 1024;
constexpr int kChrSize = 256 * 1024;
// A cartridge with chips smaller than the board's largest.
constexpr int kSmallPrgSize = 128 * 1024;
constexpr int kSmallChrSize = 128 * 1024;
constexpr int kPrgStep = 0x4000;
constexpr int kChrStep = 0x2000;
constexpr std::uint32_t kPrgWindow = 0x8000;
constexpr std::uint32_t kChrWindow = 0x0000;
constexpr std::size_t kAlignment = 4096;

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<ziriri::testing::DevsimMount> mount;
    std::unique_ptr<ziriri::testing::DevsimMount> small_mount;
    std::unique_ptr<ziriri::testing::DevsimMount> usb_mount;
};

// A USB mass-storage device answers a request in about a millisecond; the
// emulator at full speed answers in microseconds, which makes every cost of
// the driver's own look large beside it.
constexpr const char* kUsbLatencyMicroseconds = "1000";

Bench* bench = nullptr;
// Set by any benchmark that could not run: the program then fails, so a
// broken benchmark is seen, not skipped.
bool any_failed = false;
// The test suite's "skipped": this machine cannot mount the emulator.
constexpr int kNoEmulator = 77;

void skip_with_error(benchmark::State& state, const char* why)
{
    any_failed = true;
    state.SkipWithError(why);
}

void write_image(const QString& path, int prg_size, int chr_size)
{
    std::vector<char> image(16 + prg_size + chr_size);
    const char header[] = {'N', 'E', 'S', 0x1A, static_cast<char>(prg_size / 16384 % 256),
                           static_cast<char>(chr_size / 8192), 0x40, 0x00};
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
    bench = new Bench;
    const QString image = bench->dir.filePath("big-mmc3.nes");
    write_image(image, kPrgSize, kChrSize);
    bench->mount = std::make_unique<ziriri::testing::DevsimMount>(
        ziriri::testing::DevsimOptions{image.toStdString(), {}, {}, false});
    const QString small = bench->dir.filePath("small-mmc3.nes");
    write_image(small, kSmallPrgSize, kSmallChrSize);
    bench->small_mount = std::make_unique<ziriri::testing::DevsimMount>(
        ziriri::testing::DevsimOptions{small.toStdString(), {}, {}, false});
    bench->usb_mount = std::make_unique<ziriri::testing::DevsimMount>(ziriri::testing::DevsimOptions{
        image.toStdString(), {}, {"--latency-us", kUsbLatencyMicroseconds}, false});
    for (const auto* mount : {bench->mount.get(), bench->small_mount.get(), bench->usb_mount.get()}) {
        if (!mount->ok()) {
            *why = mount->error();
            return false;
        }
    }
    ziriri::set_device_override(bench->mount->path());
    if (ziriri::find_device() == 0) {
        *why = "the mounted emulator was not found";
        return false;
    }
    return true;
}

// A whole Dump run of the shipped MMC3 script, as the operations page starts it.
class WorkerDump {
public:
    WorkerDump()
    {
        worker_.operation = ziriri::DumpRom;
        worker_.mapper = 4;
        worker_.prg_size = kPrgSize;
        worker_.chr_size = kChrSize;
        worker_.mirroring = 3;
        worker_.script_path = QCoreApplication::applicationDirPath() + "/mapper/4.nut";
        worker_.file_path = bench->dir.filePath("dump.nes");
        QObject::connect(&worker_, &ziriri::FamicomThread::error, &worker_, [this](int err) { verdict_ = err; },
                         Qt::DirectConnection);
    }

    bool run()
    {
        verdict_ = -1;
        worker_.start();
        worker_.wait();
        return verdict_ == 1;
    }

private:
    ziriri::FamicomThread worker_;
    int verdict_ = -1;
};

// A dump as the window and the command line run it (one read, the sizes given
// or left to the driver), on the cartridge with the board's largest chips or
// on the one with smaller chips.
enum class Chips { Largest, Smaller };

template <Chips chips, bool measured>
class JobDump {
public:
    JobDump()
    {
        request_.operation = ziriri::DumpRom;
        request_.verify = false;
        request_.script_path = QCoreApplication::applicationDirPath() + "/mapper/4.nut";
        request_.file_path = bench->dir.filePath("job-dump.nes");
        ziriri::JobSettings& settings = request_.settings;
        settings.mapper = 4;
        settings.mirroring = 3;
        settings.prg_size = measured ? ziriri::kAutoSize : (chips == Chips::Largest ? kPrgSize : kSmallPrgSize);
        settings.chr_size = measured ? ziriri::kAutoSize : (chips == Chips::Largest ? kChrSize : kSmallChrSize);
    }

    bool run()
    {
        const auto& mount = chips == Chips::Largest ? bench->mount : bench->small_mount;
        ziriri::set_device_override(mount->path());
        const bool ok = job_.execute(request_);
        ziriri::set_device_override(bench->mount->path());
        return ok;
    }

private:
    ziriri::VerifiedJob job_;
    ziriri::JobRequest request_;
};

struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using AlignedBytes = std::unique_ptr<std::uint8_t, Free>;

AlignedBytes aligned_bytes(std::size_t size)
{
    void* memory = nullptr;
    if (posix_memalign(&memory, kAlignment, size) != 0)
        return nullptr;
    return AlignedBytes(static_cast<std::uint8_t*>(memory));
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

// The window reads of the dump alone, without the bank switches between them.
class RawWindowReads {
public:
    RawWindowReads() : window_(ziriri::device_file(ziriri::kDumpFileName)), image_(aligned_bytes(kPrgSize + kChrSize))
    {
    }

    bool run()
    {
        if (!image_)
            return false;
        bool ok = true;
        std::uint8_t* at = image_.get();
        for (int done = 0; done < kPrgSize; done += kPrgStep, at += kPrgStep)
            ok &= raw_read(window_, at, kPrgWindow, kPrgStep);
        for (int done = 0; done < kChrSize; done += kChrStep, at += kChrStep)
            ok &= raw_read(window_, at, kChrWindow, kChrStep);
        return ok;
    }

private:
    std::string window_;
    AlignedBytes image_;
};

ziriri::CommandSector bus_write(std::int32_t address, std::int32_t value)
{
    ziriri::CommandSector sector;
    sector.set_command(ziriri::CommandGroup::Cartridge, ziriri::CommandOpcode::CpuWrite);
    sector.set_address16(static_cast<std::uint32_t>(address));
    sector.set_length(1);
    sector.data()[0] = static_cast<std::uint8_t>(value);
    ziriri::stamp_sector(sector);
    return sector;
}

using Batch = std::vector<ziriri::CommandSector>;

// Register and bank pairs, each one a write of $8000 and one of $8001.
Batch mmc3_batch(std::initializer_list<int> registers_and_banks)
{
    Batch batch;
    for (auto it = registers_and_banks.begin(); it != registers_and_banks.end(); it += 2) {
        batch.push_back(bus_write(0x8000, it[0]));
        batch.push_back(bus_write(0x8001, it[1]));
    }
    return batch;
}

// What the script sends before each window read: 16 KiB of PRG through R6 and
// R7 in one batch; 8 KiB of CHR through R0..R5 in two, as a batch holds 8 writes.
std::vector<Batch> mmc3_switches(int step, bool chr)
{
    if (!chr)
        return {mmc3_batch({6, step * 2, 7, step * 2 + 1})};
    const int first = step * 8;
    return {mmc3_batch({0, first, 1, first + 2, 2, first + 4, 3, first + 5}), mmc3_batch({4, first + 6, 5, first + 7})};
}

bool raw_batch(const std::string& command_file, const Batch& batch)
{
    const int fd = ::open(command_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const auto size = static_cast<ssize_t>(batch.size() * ziriri::kSectorSize);
    const bool ok = ::write(fd, batch.data(), static_cast<std::size_t>(size)) == size && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The device's own time for the dump: the bank switches and the window reads,
// made with bare system calls from sectors prepared beforehand.
class RawDeviceDump {
public:
    RawDeviceDump()
        : window_(ziriri::device_file(ziriri::kDumpFileName)),
          command_file_(ziriri::device_file(ziriri::kCommandFileName)),
          image_(aligned_bytes(kPrgSize + kChrSize))
    {
        for (int step = 0; step < kPrgSize / kPrgStep; ++step)
            prg_switches_.push_back(mmc3_switches(step, false));
        for (int step = 0; step < kChrSize / kChrStep; ++step)
            chr_switches_.push_back(mmc3_switches(step, true));
    }

    bool run()
    {
        if (!image_)
            return false;
        bool ok = true;
        std::uint8_t* at = image_.get();
        for (const auto& batches : prg_switches_) {
            for (const Batch& batch : batches)
                ok &= raw_batch(command_file_, batch);
            ok &= raw_read(window_, at, kPrgWindow, kPrgStep);
            at += kPrgStep;
        }
        for (const auto& batches : chr_switches_) {
            for (const Batch& batch : batches)
                ok &= raw_batch(command_file_, batch);
            ok &= raw_read(window_, at, kChrWindow, kChrStep);
            at += kChrStep;
        }
        return ok;
    }

private:
    std::string window_;
    std::string command_file_;
    std::vector<std::vector<Batch>> prg_switches_;
    std::vector<std::vector<Batch>> chr_switches_;
    AlignedBytes image_;
};

// The same traffic through the device operations, without a script.
class DeviceLinkDump {
public:
    DeviceLinkDump() : image_(kPrgSize + kChrSize) { ziriri::device_init(0); }

    bool run()
    {
        std::uint8_t* at = image_.data();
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
        return at == image_.data() + image_.size();
    }

private:
    std::vector<std::uint8_t> image_;
};

// A dump made on the emulator slowed to a USB device's pace.
class OnUsbDevice {
public:
    OnUsbDevice() { use(bench->usb_mount->path()); }
    ~OnUsbDevice() { use(bench->mount->path()); }
    OnUsbDevice(const OnUsbDevice&) = delete;
    OnUsbDevice& operator=(const OnUsbDevice&) = delete;

private:
    static void use(const std::string& mount_point)
    {
        ziriri::set_device_override(mount_point);
        ziriri::find_device();
    }
};

template <class Dump>
class AtUsbSpeed {
public:
    AtUsbSpeed()
    {
        OnUsbDevice usb;
        dump_ = std::make_unique<Dump>();
    }

    bool run()
    {
        OnUsbDevice usb;
        return dump_->run();
    }

private:
    std::unique_ptr<Dump> dump_;
};

template <class Dump>
void BM_Alone(benchmark::State& state)
{
    Dump dump;
    for (auto _ : state) {
        if (!dump.run()) {
            skip_with_error(state, "a dump failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (kPrgSize + kChrSize));
}

// Measured and Baseline in turns, the one first and then the other; the
// figure is the median of the per-turn ratios.
template <class Measured, class Baseline>
void BM_Ratio(benchmark::State& state)
{
    Measured measured;
    Baseline baseline;
    std::vector<double> ratios;
    double measured_total = 0;
    double baseline_total = 0;
    auto timed = [](auto& dump, double& total) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = dump.run();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += took;
        return ok ? took : -1.0;
    };
    for (auto _ : state) {
        double measured_ms = 0;
        double baseline_ms = 0;
        if (ratios.size() % 2 == 0) {
            measured_ms = timed(measured, measured_total);
            baseline_ms = timed(baseline, baseline_total);
        } else {
            baseline_ms = timed(baseline, baseline_total);
            measured_ms = timed(measured, measured_total);
        }
        if (measured_ms < 0 || baseline_ms < 0) {
            skip_with_error(state, "a dump failed");
            return;
        }
        ratios.push_back(measured_ms / baseline_ms);
    }
    std::sort(ratios.begin(), ratios.end());
    const auto turns = static_cast<double>(ratios.size());
    state.counters["measured_ms"] = measured_total / turns;
    state.counters["baseline_ms"] = baseline_total / turns;
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

// The part of a whole run that is the result file, written durably.
void BM_ResultFileWrite(benchmark::State& state)
{
    const std::vector<std::uint8_t> image(16 + kPrgSize + kChrSize, 0x5A);
    const std::string path = bench->dir.filePath("written.nes").toStdString();
    for (auto _ : state) {
        if (ziriri::file_write_new(path, image.data(), static_cast<std::uint32_t>(image.size())) !=
            static_cast<int>(image.size())) {
            skip_with_error(state, "the file was not written");
            break;
        }
    }
}

// The checks a dump ends with: both CRC lines and the verification line.
void BM_DumpChecks(benchmark::State& state)
{
    std::vector<std::uint8_t> image(kPrgSize + kChrSize);
    std::mt19937 generator(3);
    for (auto& byte : image)
        byte = static_cast<std::uint8_t>(generator());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ziriri::crc32_of(image.data(), kPrgSize));
        benchmark::DoNotOptimize(ziriri::crc32_of(image.data() + kPrgSize, kChrSize));
        benchmark::DoNotOptimize(ziriri::dump_verification_line({image.data(), std::size_t{kPrgSize}},
                                                                {image.data() + kPrgSize, std::size_t{kChrSize}}));
    }
    state.SetBytesProcessed(state.iterations() * (kPrgSize + kChrSize));
}

// Every benchmark, with turns for the ratios: 21 for figures, 3 for --brief.
void register_benchmarks(int turns)
{
    const auto alone = [](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    const auto ratio = [turns](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(turns);
    };
    alone("BM_Alone<RawWindowReads>", BM_Alone<RawWindowReads>);
    alone("BM_Alone<RawDeviceDump>", BM_Alone<RawDeviceDump>);
    alone("BM_Alone<DeviceLinkDump>", BM_Alone<DeviceLinkDump>);
    alone("BM_Alone<WorkerDump>", BM_Alone<WorkerDump>);
    // The driver over the device's own time, the device link alone over it, and
    // how far the bank switches alone put the device's time above the reads.
    ratio("BM_Ratio<WorkerDump, RawDeviceDump>", BM_Ratio<WorkerDump, RawDeviceDump>);
    ratio("BM_Ratio<DeviceLinkDump, RawDeviceDump>", BM_Ratio<DeviceLinkDump, RawDeviceDump>);
    ratio("BM_Ratio<WorkerDump, RawDeviceDump>/usb_speed",
          BM_Ratio<AtUsbSpeed<WorkerDump>, AtUsbSpeed<RawDeviceDump>>);
    ratio("BM_Ratio<WorkerDump, RawWindowReads>", BM_Ratio<WorkerDump, RawWindowReads>);
    ratio("BM_Ratio<RawDeviceDump, RawWindowReads>", BM_Ratio<RawDeviceDump, RawWindowReads>);
    // Sizes left to the driver over sizes given: the chips the board's largest,
    // then smaller chips (read up to the board's largest, then cut).
    ratio("BM_Ratio<MeasuredSizes, GivenSizes>/largest_chips",
          BM_Ratio<JobDump<Chips::Largest, true>, JobDump<Chips::Largest, false>>);
    ratio("BM_Ratio<MeasuredSizes, GivenSizes>/smaller_chips",
          BM_Ratio<JobDump<Chips::Smaller, true>, JobDump<Chips::Smaller, false>>);
    benchmark::RegisterBenchmark("BM_DumpChecks", BM_DumpChecks)->Unit(benchmark::kMillisecond);
    alone("BM_ResultFileWrite", BM_ResultFileWrite);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const auto brief = std::find_if(argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "--brief") == 0; });
    const bool is_brief = brief != argv + argc;
    if (is_brief) {
        std::rotate(brief, brief + 1, argv + argc);
        --argc;
    }
    register_benchmarks(is_brief ? 3 : 21);
    benchmark::Initialize(&argc, argv);
    std::string why;
    if (!ziriri::testing::fuse_available(&why)) {
        std::fprintf(stderr, "dump_bench needs FUSE for the device emulator: %s\n", why.c_str());
        return kNoEmulator;
    }
    if (!set_up(&why)) {
        std::fprintf(stderr, "dump_bench needs the device emulator: %s\n", why.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench->mount->unmount();
    bench->small_mount->unmount();
    bench->usb_mount->unmount();
    delete bench;
    return any_failed ? 1 : 0;
}
