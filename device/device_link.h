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

// Mount point of the device volume; set by discovery, process-wide.
extern std::string device_drive;
extern std::uint8_t identity_block[kIdentitySize];

// A path the user named (--device). When set, a scan probes it alone,
// without the removable-volume test.
void set_device_override(const std::string& mount_point);
const std::string& device_override();

// drive empty: scan (or the override); otherwise probe that mount point alone.
// Returns 1 when found, 0 when not.
int find_device(const std::string& drive = {}, const ExpectedIdentity* expected = nullptr);

// mount point + "/" + file name.
std::string device_file(const char* name);

// Stamps tag and CRC into every sector, then writes the batch in one
// create/truncate + write + sync + close. Returns byte_count, or 0.
std::uint32_t send_sectors(CommandSector* sectors, std::uint32_t byte_count);

// Unbuffered read of a device file; returns bytes delivered, or 0.
std::uint32_t read_window(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                          std::uint32_t offset);

// read_window on the bus window file.
std::uint32_t read_dump_rom(std::uint32_t offset, std::uint8_t* destination, std::uint32_t count);

}  // namespace ziriri
