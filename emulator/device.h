// The emulated cartridge reader/writer: its three files, command execution,
// the transfer key, and the faults it can be told to show.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/blowfish_le.h"
#include "device/command_sector.h"
#include "emulator/cartridge.h"
#include "emulator/sector_rules.h"

namespace ziriri::devsim {

enum class DeviceFile { Info, Window, Command };

inline constexpr char kInfoFileName[] = "V-DRIVER.DMP";
inline constexpr char kWindowFileName[] = "DUMP.ROM";
inline constexpr char kCommandFileName[] = "CMD.CMD";
inline constexpr std::uint64_t kInfoFileSize = 0x10000;
inline constexpr std::uint64_t kWindowFileSize = 0x20000;

// V-DRIVER.DMP: the key reply at 0 (16 bytes), the identity block at 0x8000:
//   0..1 identity value (little-endian), 2 identity byte, 3..15 kIdentityText
inline constexpr std::uint64_t kKeyReplyAt = 0;
inline constexpr std::size_t kKeyReplySize = 16;
inline constexpr std::uint64_t kIdentityAt = 0x8000;
inline constexpr std::size_t kIdentitySize = 16;
inline constexpr char kIdentityText[] = "ZIRIRI DEVSIM";
inline constexpr std::uint16_t kDefaultIdentityValue = 0x0300;
inline constexpr std::uint8_t kDefaultIdentityByte = 0x5A;

// DUMP.ROM: offsets below 0x4000 are the PPU bus, up to 0xFFFF the CPU bus.
inline constexpr std::uint64_t kPpuWindowEnd = 0x4000;
inline constexpr std::uint64_t kBusEnd = 0x10000;

struct DeviceConfig {
    std::uint16_t identity_value = kDefaultIdentityValue;
    std::uint8_t identity_byte = kDefaultIdentityByte;
    std::optional<std::array<std::uint8_t, kTransferKeySize>> fixed_key;
    bool verbose = false;
    bool unstable = false;
    // Negative: never.
    long long unplug_after_opens = -1;
    long long fail_commands_after_batches = -1;
    // The N-th CPU write that stores into save RAM stores a wrong value (from 1).
    long long corrupt_ram_write = -1;
    // The N-th byte a block program writes into a flash chip is programmed
    // with its bits inverted (from 1): a flaky program the read-back must catch.
    long long corrupt_program = -1;
};

// Direct reads of the device's files must start on a block and, from two
// blocks on, cover whole blocks; the device fails other reads with EINVAL.
inline constexpr std::uint64_t kReadBlock = 512;
inline constexpr std::uint64_t kWholeBlocksFrom = 2 * kReadBlock;

using LogSink = std::function<void(const std::string&)>;

// One open of the command file: the sectors it has handed over so far.
struct CommandBatch {
    std::uint64_t written = 0;
    std::vector<std::uint8_t> pending;
    bool failing = false;
    std::uint64_t number = 0;
};

class Device {
public:
    // A null cartridge is an empty slot.
    Device(DeviceConfig config, std::unique_ptr<Cartridge> cartridge, LogSink log);

    static const char* file_name(DeviceFile file);
    static std::optional<DeviceFile> file_named(const std::string& name);
    std::uint64_t file_size(DeviceFile file) const;

    // File operations; they return 0 or a byte count on success, a negative errno on failure.
    int open(DeviceFile file);
    long read(DeviceFile file, std::uint64_t offset, std::uint8_t* destination, std::size_t count);
    int begin_batch(CommandBatch& batch);
    long write_batch(CommandBatch& batch, std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    void end_batch(CommandBatch& batch);
    int truncate_commands(std::uint64_t size);
    bool unplugged() const { return unplugged_; }

    // Runs whole sectors as one batch would.
    void execute(const CommandSector* sectors, std::size_t count);

    Cartridge* cartridge() { return cartridge_.get(); }
    bool slot_ready() const { return slot_ready_; }
    int adapter_mode() const { return adapter_mode_; }
    const std::array<std::uint8_t, kKeyReplySize>& key_reply() const { return key_reply_; }
    const std::array<std::uint32_t, kFlashConfigFields>& flash_config() const { return flash_config_; }
    std::uint64_t executed_sectors() const { return executed_; }
    std::uint64_t rejected_sectors() const { return rejected_; }

private:
    void log(const std::string& message) const;
    void trace(const std::string& message) const;
    void run_sector(const CommandSector& sector, std::uint64_t index);
    void run_command(const CommandSector& sector);
    void run_init(const CommandSector& sector);
    void run_key_request();
    void run_write(CommandOpcode opcode, std::uint16_t address, std::uint8_t value);
    void run_program(CommandOpcode opcode, const CommandSector& sector);
    void run_flash_configure(const CommandSector& sector);
    void read_info(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const;
    void read_window(std::uint64_t offset, std::uint8_t* destination, std::size_t count);
    void unsettle(std::uint8_t* destination, std::size_t count);

    DeviceConfig config_;
    std::unique_ptr<Cartridge> cartridge_;
    LogSink log_;
    LittleEndianBlowfish cipher_;
    std::array<std::uint8_t, kKeyReplySize> key_reply_{};
    std::array<std::uint32_t, kFlashConfigFields> flash_config_{};
    bool slot_ready_ = false;
    int adapter_mode_ = -1;
    bool unplugged_ = false;
    long long opens_ = 0;
    std::uint64_t batches_ = 0;
    std::uint64_t command_file_size_ = 0;
    std::uint64_t window_reads_ = 0;
    std::uint64_t executed_ = 0;
    std::uint64_t rejected_ = 0;
    long long ram_writes_ = 0;
    long long programmed_bytes_ = 0;
};

}  // namespace ziriri::devsim
