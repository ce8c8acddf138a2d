// Runs one blocking call to its end while the event loop keeps turning, so
// Ctrl-C is seen as it happens.
#pragma once

#include <functional>

namespace ziriri {

// Runs work on a thread of its own and waits for it with the event loop turning.
void run_blocking(const std::function<void()>& work);

}  // namespace ziriri
