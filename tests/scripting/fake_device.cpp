#include "fake_device.h"

#include <QFile>

#include <algorithm>

#include "scripting/script_operation.h"

namespace ziriri::test {

namespace {

FakeDevice* active = nullptr;

std::uint32_t fake_read(const char* entry, std::int32_t offset, std::uint8_t* destination, std::uint32_t count)
{
    DeviceCall call{entry, offset, count, {}, {}, destination - active->buffer_base};
    active->calls.push_back(call);
    if (count == 1) {
        const auto& bytes = active->poll_bytes;
        const std::size_t turn = std::min(active->polls++, bytes.size() - 1);
        if (active->read_limit == 0)
            return 0;
        *destination = bytes[turn];
        return 1;
    }
    const std::uint32_t delivered = std::min(count, active->read_limit);
    const bool ppu = std::string(entry) == "ppu_read";
    for (std::uint32_t i = 0; i < delivered; ++i) {
        const std::int32_t address = offset + static_cast<std::int32_t>(i);
        const auto stored = active->ppu_stored.find(address);
        destination[i] = ppu && stored != active->ppu_stored.end() ? stored->second : bus_byte(address);
    }
    return delivered;
}

std::uint32_t fake_pairs(const char* entry, const std::int32_t* addresses, const std::int32_t* values,
                         std::uint32_t count)
{
    DeviceCall call{entry, 0, count, {}, {}, -1};
    const bool ppu = std::string(entry) == "ppu_write";
    for (std::uint32_t i = 0; i < count; ++i) {
        call.pairs.emplace_back(addresses[i], values[i]);
        if (ppu && active->ppu_ram.count(addresses[i]))
            active->ppu_stored[addresses[i]] = static_cast<std::uint8_t>(values[i]);
    }
    active->calls.push_back(call);
    return active->writes_fail ? 0 : count * 512;
}

std::uint32_t fake_block(const char* entry, std::int32_t start, const std::uint8_t* source, std::uint32_t count)
{
    DeviceCall call{entry, start, count, {}, std::vector<std::uint8_t>(source, source + count),
                    source - active->buffer_base};
    active->calls.push_back(call);
    return active->writes_fail ? 0 : (count + 479) / 480 * 512;
}

}  // namespace

std::uint8_t bus_byte(std::int32_t address)
{
    return static_cast<std::uint8_t>((address * 7) ^ (address >> 8));
}

std::vector<DeviceCall> FakeDevice::calls_to(const std::string& entry) const
{
    std::vector<DeviceCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const DeviceCall& call) { return call.entry == entry; });
    return found;
}

FakeDeviceScope::FakeDeviceScope()
{
    active = new FakeDevice;
    device_ops.dev_cpu_read = [](std::int32_t o, std::uint8_t* d, std::uint32_t c) {
        return fake_read("cpu_read", o, d, c);
    };
    device_ops.dev_ppu_read = [](std::int32_t o, std::uint8_t* d, std::uint32_t c) {
        return fake_read("ppu_read", o, d, c);
    };
    device_ops.dev_ppu_write = [](const std::int32_t* a, const std::int32_t* v, std::uint32_t c) {
        return fake_pairs("ppu_write", a, v, c);
    };
    device_ops.dev_cpu_write = [](const std::int32_t* a, const std::int32_t* v, std::uint32_t c) {
        return fake_pairs("cpu_write", a, v, c);
    };
    device_ops.dev_cpu_write_flash = [](const std::int32_t* a, const std::int32_t* v, std::uint32_t c) {
        return fake_pairs("cpu_write_flash", a, v, c);
    };
    device_ops.dev_prg_flash = [](std::int32_t s, const std::uint8_t* b, std::uint32_t c) {
        return fake_block("prg_flash", s, b, c);
    };
    device_ops.dev_chr_flash = [](std::int32_t s, const std::uint8_t* b, std::uint32_t c) {
        return fake_block("chr_flash", s, b, c);
    };
    device_ops.dev_ram_write = [](std::int32_t s, const std::uint8_t* b, std::uint32_t c) {
        return fake_block("ram_write", s, b, c);
    };
    erase_pause = [](int milliseconds) {
        active->pauses.push_back(milliseconds);
        active->calls.push_back(DeviceCall{"pause", milliseconds, 0, {}, {}, -1});
        if (active->on_pause)
            active->on_pause();
    };
}

FakeDeviceScope::~FakeDeviceScope()
{
    device_ops = DeviceOps{};
    erase_pause = delay_ms;
    delete active;
    active = nullptr;
}

FakeDevice& FakeDeviceScope::device()
{
    return *active;
}

ScriptJob::ScriptJob(OperationKind kind, int buffer_size)
{
    worker_.operation = kind;
    worker_.script_path = dir_.filePath("test.nut");
    worker_.buffer.assign(static_cast<std::size_t>(buffer_size), 0);
    worker_.buffer_size = buffer_size;
    worker_.prg_pos = kind == DumpRom || kind == FlashRom ? 16 : 0;
    worker_.chr_pos = worker_.prg_pos;
}

void ScriptJob::set_script(const QString& source)
{
    QFile file(worker_.script_path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(source.toUtf8());
}

ScriptRun ScriptJob::run()
{
    ScriptRun outcome;
    if (active != nullptr)
        active->buffer_base = worker_.buffer.data();
    const auto log = QObject::connect(&worker_, &FamicomThread::log,
                                      [&](const QString& text) { outcome.log << text; });
    const auto progress = QObject::connect(&worker_, &FamicomThread::set_progress,
                                           [&](int ile, int max) {
                                               if (max == 0)
                                                   outcome.waited.push_back(ile);
                                               else
                                                   outcome.progress.emplace_back(ile, max);
                                           });
    outcome.result = run_script_operation(&worker_);
    QObject::disconnect(log);
    QObject::disconnect(progress);
    return outcome;
}

}  // namespace ziriri::test
