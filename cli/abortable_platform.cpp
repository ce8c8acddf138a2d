#include "cli/abortable_platform.h"

#include "cli/abort_hook.h"

namespace ziriri {

namespace {

constexpr std::int64_t kFailed = -1;

}  // namespace

std::int64_t AbortablePlatform::read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                                std::uint32_t offset)
{
    if (device_abort_requested())
        return kFailed;
    return LinuxPlatform::read_unbuffered(path, destination, count, offset);
}

std::int64_t AbortablePlatform::write_through(const std::string& path, const std::uint8_t* data, std::uint32_t count)
{
    if (device_abort_requested())
        return kFailed;
    return LinuxPlatform::write_through(path, data, count);
}

}  // namespace ziriri
