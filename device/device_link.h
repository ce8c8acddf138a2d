// Discovery of the device volume, the command channel and the bus window.
#pragma once

#include <cstdint>
#include <string>

#include "device/command_sector.h"

namespace ziriri {

inline constexpr char kCommandFileName[] = "CMD.CMD";
inline constexpr char kDumpFileName[] = "DUMP.ROM";
inline constexpr char kInfoFileName[] = "V-DRIVER.DMP";
inline constexpr std::uint32_t kIdentityOffset = 0x8000;
inline constexpr std::size_t kIdentitySize = 16;

struct ExpectedIdentity {
    std::uint16_t value = 0;
    std::uint8_t byte = 0;
};

// The identity the cartridge reader/writer gives; discovery takes nothing else
// for it.
inline constexpr ExpectedIdentity kDeviceIdentity{0x0300, 0x5A};

// Sizes the device's files can have. The identity block and the whole bus
// window must be readable; the upper bounds are far above what the device
// serves and refuse a stand-in such as a huge sparse file. The command file
// holds the last batch, at most one sector per byte of a save memory.
inline constexpr std::uint64_t kInfoFileMinimum = 0x8000 + 16;
inline constexpr std::uint64_t kInfoFileMaximum = 1u << 20;
inline constexpr std::uint64_t kDumpFileMinimum = 0x10000;
inline constexpr std::uint64_t kDumpFileMaximum = 16u << 20;
inline constexpr std::uint64_t kCommandFileMaximum = 256u << 20;

// Mount point of the device volume; set by discovery, process-wide.
extern std::string device_drive;
extern std::uint8_t identity_block[kIdentitySize];

// A path the user named (--device). When set, a scan probes it alone,
// without the removable-volume test.
void set_device_override(const std::string& mount_point);
const std::string& device_override();

// drive empty: scan (or the override); otherwise probe that mount point alone.
// Returns 1 when exactly one device was found (device_drive names it), 0
// when none or several were (device_drive is then empty). expected nullptr:
// the device's own identity.
int find_device(const std::string& drive = {}, const ExpectedIdentity* expected = nullptr);

// mount point + "/" + file name.
std::string device_file(const char* name);

// Stamps tag and CRC into every sector, then writes the batch from the start
// of the existing command file in one open + write + sync + close. Returns
// byte_count, or 0.
std::uint32_t send_sectors(CommandSector* sectors, std::uint32_t byte_count);

// Unbuffered read of a device file; returns bytes delivered, or 0.
std::uint32_t read_window(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                          std::uint32_t offset);

// read_window on the bus window file.
std::uint32_t read_dump_rom(std::uint32_t offset, std::uint8_t* destination, std::uint32_t count);

}  // namespace ziriri
