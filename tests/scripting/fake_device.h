// A recording stand-in for the device operations, and a worker that runs a
// script given as text.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/device_ops.h"
#include "engine/famicom_thread.h"

namespace ziriri::test {

struct DeviceCall {
    std::string entry;
    std::int32_t address = 0;
    std::uint32_t count = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::vector<std::uint8_t> data;
    std::ptrdiff_t buffer_offset = -1;
};

struct FakeDevice {
    std::vector<DeviceCall> calls;
    // Reads deliver at most this many bytes; 0 makes them fail.
    std::uint32_t read_limit = 0xFFFFFFFF;
    bool writes_fail = false;
    // What a one-byte read at any address returns, in turn; the last repeats.
    std::vector<std::uint8_t> poll_bytes{0xFF};
    std::size_t polls = 0;
    const std::uint8_t* buffer_base = nullptr;
    // Erase pauses asked for, in milliseconds; they return at once.
    std::vector<int> pauses;
    std::function<void()> on_pause;
    // PPU addresses whose cells take writes (CHR-RAM); reads of them give what
    // was last written there, the bus byte before that.
    std::set<std::int32_t> ppu_ram;
    std::map<std::int32_t, std::uint8_t> ppu_stored;

    std::vector<DeviceCall> calls_to(const std::string& entry) const;
};

// Installs the fake into device_ops, and a clock that does not wait into
// erase_pause, for its lifetime.
class FakeDeviceScope {
public:
    FakeDeviceScope();
    ~FakeDeviceScope();
    FakeDevice& device();
};

struct ScriptRun {
    bool result = false;
    QStringList log;
    // Transfer progress; the seconds of the erase waits (max 0) apart.
    std::vector<std::pair<int, int>> progress;
    std::vector<int> waited;
};

// A worker with a script written to a temporary file.
class ScriptJob {
public:
    explicit ScriptJob(OperationKind kind, int buffer_size = 0x10000);
    void set_script(const QString& source);
    ScriptRun run();
    FamicomThread& worker() { return worker_; }

private:
    QTemporaryDir dir_;
    FamicomThread worker_;
};

// The byte a fake read delivers for a bus address.
std::uint8_t bus_byte(std::int32_t address);

}  // namespace ziriri::test
