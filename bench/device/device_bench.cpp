// The command channel and the bus window against the plain file-system calls
// they are built on. Runs under /var/tmp (or ZIRIRI_BENCH_DIR), which must be
// a disk file system that accepts direct I/O.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "device/device_ops.h"

namespace ziriri {
namespace {

constexpr std::size_t kSaveSize = 8192;
constexpr std::size_t kWindowFileSize = 0x10000;
constexpr std::uint32_t kWindowOffset = 0x8000;

class BenchVolume {
public:
    BenchVolume()
    {
        const char* base = std::getenv("ZIRIRI_BENCH_DIR");
        std::string pattern = std::string(base != nullptr ? base : "/var/tmp") + "/ziriri-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
        std::ofstream window(path + "/DUMP.ROM", std::ios::binary);
        const std::vector<char> bytes(kWindowFileSize, 0x5A);
        window.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The device's command file is there before the first batch.
        std::ofstream(path + "/CMD.CMD", std::ios::binary);
    }
    ~BenchVolume() { std::filesystem::remove_all(path); }

    std::string path;
};

BenchVolume& volume()
{
    static BenchVolume instance;
    device_drive = instance.path;
    return instance;
}

// An 8 KiB save-memory write: one sector per byte, 4 MiB in one batch.
void BM_SendSaveWrite(benchmark::State& state)
{
    volume();
    std::vector<CommandSector> batch(kSaveSize);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].set_command(CommandGroup::Cartridge, CommandOpcode::CpuWrite);
        batch[i].set_address16(static_cast<std::uint32_t>(0x6000 + i));
        batch[i].set_length(1);
        batch[i].data()[0] = static_cast<std::uint8_t>(i);
    }
    const auto bytes = static_cast<std::uint32_t>(batch.size() * kSectorSize);
    for (auto _ : state) {
        if (send_sectors(batch.data(), bytes) != bytes)
            state.SkipWithError("send_sectors failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_SendSaveWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through dev_ram_write, building the sectors included.
void BM_RamWriteEntry(benchmark::State& state)
{
    volume();
    device_init(0);
    const std::vector<std::uint8_t> save(kSaveSize, 0x42);
    for (auto _ : state) {
        if (device_ops.dev_ram_write(0x6000, save.data(), kSaveSize) != kSaveSize * kSectorSize)
            state.SkipWithError("dev_ram_write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSaveSize * kSectorSize);
}
BENCHMARK(BM_RamWriteEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: create/truncate, one 4 MiB write, fdatasync, close.
void BM_PlainSyncWrite(benchmark::State& state)
{
    const std::string path = volume().path + "/PLAIN.BIN";
    const std::vector<std::uint8_t> bytes(kSaveSize * kSectorSize, 0x5A);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fdatasync(fd) == 0;
        ::close(fd);
        if (!ok)
            state.SkipWithError("plain write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PlainSyncWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadWindow(benchmark::State& state)
{
    volume();
    const auto count = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::uint8_t> destination(count);
    for (auto _ : state) {
        if (read_dump_rom(kWindowOffset, destination.data(), count) != count)
            state.SkipWithError("read_dump_rom failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_ReadWindow)->Arg(8192)->Arg(16384)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: O_DIRECT pread of the same range into an aligned buffer, with
// the open and close that every window read makes.
void BM_RawDirectRead(benchmark::State& state)
{
    const std::string path = volume().path + "/DUMP.ROM";
    const auto count = static_cast<std::size_t>(state.range(0));
    void* buffer = nullptr;
    if (::posix_memalign(&buffer, 4096, count) != 0)
        return state.SkipWithError("no memory");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
        if (fd < 0 || ::pread(fd, buffer, count, kWindowOffset) != static_cast<ssize_t>(count))
            state.SkipWithError("raw read failed");
        ::close(fd);
    }
    std::free(buffer);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RawDirectRead)->Arg(8192)->Arg(16384)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same without the open and close.
void BM_RawDirectPreadOnly(benchmark::State& state)
{
    const std::string path = volume().path + "/DUMP.ROM";
    const auto count = static_cast<std::size_t>(state.range(0));
    void* buffer = nullptr;
    if (::posix_memalign(&buffer, 4096, count) != 0)
        return state.SkipWithError("no memory");
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    for (auto _ : state) {
        if (::pread(fd, buffer, count, kWindowOffset) != static_cast<ssize_t>(count))
            state.SkipWithError("raw read failed");
    }
    ::close(fd);
    std::free(buffer);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RawDirectPreadOnly)->Arg(8192)->Arg(16384)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace ziriri
