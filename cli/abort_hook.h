// The command line's request to stop all device work: raised by a second
// Ctrl-C, read by AbortablePlatform before every device access.
#pragma once

#include <atomic>

namespace ziriri {

inline std::atomic<bool> device_abort_flag{false};

inline void request_device_abort()
{
    device_abort_flag.store(true, std::memory_order_relaxed);
}

inline bool device_abort_requested()
{
    return device_abort_flag.load(std::memory_order_relaxed);
}

}  // namespace ziriri
