// One program per device: an advisory lock on the device's own command file,
// held for a whole operation. Every program of every user that can open the
// device locks the same file, whatever its environment, and no lock file of
// its own is left behind.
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
    bool held() const { return key_ != 0 || dev_ != 0; }
    // "ziriri-cli (pid 1234)" of the program that holds the lock, printable
    // characters only, or empty when it could not be told.
    const std::string& holder() const { return holder_; }
    // Why the lock could not be used at all (not a refusal).
    const std::string& problem() const { return problem_; }

private:
    unsigned long long dev_ = 0;
    unsigned long long key_ = 0;
    std::string holder_;
    std::string problem_;
};

// Keeps printable ASCII and turns everything else (terminal escapes, line
// breaks) into '?', at most max characters.
std::string printable_text(const std::string& text, std::size_t max = 64);

// The holder of the flock on the file (device, inode) as /proc/locks and
// /proc/PID/comm tell it: "name (pid N)", or empty.
std::string lock_holder(unsigned long long device, unsigned long long inode);

}  // namespace ziriri
