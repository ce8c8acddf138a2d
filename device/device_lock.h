// One program per device: an advisory lock on a file named after the device
// volume, shared by every program of the driver, held for a whole operation.
#pragma once

#include <string>

namespace ziriri {

class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of the device mounted at mount_point without waiting.
    // A lock this process already holds is taken again (nested). False when
    // another program holds it: holder() then names it.
    bool acquire(const std::string& mount_point);
    void release();
    bool held() const { return !path_.empty(); }
    // "ziriri-cli (pid 1234)" of the program that holds the lock, or empty
    // when it could not be told.
    const std::string& holder() const { return holder_; }
    // Why the lock file could not be used at all (not a refusal).
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string holder_;
    std::string problem_;
};

// The lock file of a device volume: in /run/lock when it is writable, else
// in the user's runtime folder, else in the temporary folder.
std::string device_lock_path(const std::string& mount_point);

}  // namespace ziriri
