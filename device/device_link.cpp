#include "device/device_link.h"

#include <algorithm>
#include <cstring>

#include "device/platform.h"

namespace ziriri {
namespace {

// Reads below this size still move this many bytes from the device.
constexpr std::uint32_t kMinimumWindowRead = 1024;
// Page alignment lets an unbuffered read land in the bounce buffer directly.
constexpr std::size_t kBounceAlignment = 4096;

}  // namespace

std::uint32_t send_sectors(CommandSector* sectors, std::uint32_t byte_count)
{
    if (device_drive.empty() || (sectors == nullptr && byte_count != 0))
        return 0;
    for (std::uint32_t i = 0; i < byte_count / kSectorSize; ++i)
        stamp_sector(sectors[i]);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sectors);
    const std::int64_t written = platform().write_through(device_file(kCommandFileName), bytes, byte_count);
    return written < 0 ? 0 : static_cast<std::uint32_t>(written);
}

std::uint32_t read_window(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                          std::uint32_t offset)
{
    if (destination == nullptr)
        return 0;
    if (count >= kMinimumWindowRead) {
        const std::int64_t got = platform().read_unbuffered(path, destination, count, offset);
        return got < 0 ? 0 : static_cast<std::uint32_t>(got);
    }
    alignas(kBounceAlignment) std::uint8_t bounce[kMinimumWindowRead];
    const std::int64_t got = platform().read_unbuffered(path, bounce, kMinimumWindowRead, offset);
    if (got <= 0)
        return 0;
    // Past the end of a file there is nothing to deliver.
    const std::uint32_t delivered = std::min(count, static_cast<std::uint32_t>(got));
    std::memcpy(destination, bounce, delivered);
    return delivered;
}

std::uint32_t read_dump_rom(std::uint32_t offset, std::uint8_t* destination, std::uint32_t count)
{
    if (device_drive.empty())
        return 0;
    return read_window(device_file(kDumpFileName), destination, count, offset);
}

}  // namespace ziriri
