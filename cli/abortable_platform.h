// The Linux platform with the command line's abort flag in front of every
// device access: once raised, reads of the bus window and command batches
// fail at once, while a batch already being written is finished first.
#pragma once

#include "device/platform.h"

namespace ziriri {

class AbortablePlatform : public LinuxPlatform {
public:
    std::int64_t read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                 std::uint32_t offset) override;
    std::int64_t write_through(const std::string& path, const std::uint8_t* data, std::uint32_t count) override;
};

}  // namespace ziriri
