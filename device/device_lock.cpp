#include "device/device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "device/device_link.h"

namespace ziriri {

namespace {

// flock() locks belong to an open file, so a second open in this process
// would refuse the process itself: the locks it holds are counted here, by
// the file's device and inode.
struct HeldLock {
    int fd = -1;
    int count = 0;
};

using FileKey = std::pair<unsigned long long, unsigned long long>;

std::mutex held_mutex;
std::map<FileKey, HeldLock> held_locks;

std::string command_file_of(const std::string& mount_point)
{
    if (!mount_point.empty() && mount_point.back() == '/')
        return mount_point + kCommandFileName;
    return mount_point + "/" + kCommandFileName;
}

std::string program_name(const std::string& pid)
{
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

std::string printable_text(const std::string& text, std::size_t max)
{
    std::string out;
    for (const char c : text) {
        if (out.size() >= max)
            break;
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte >= 0x20 && byte < 0x7F ? c : '?');
    }
    return out;
}

// /proc/locks lines: "1: FLOCK  ADVISORY  WRITE 1234 00:2d:5678 0 EOF";
// waiting lockers have "->" after the number.
std::string lock_holder(unsigned long long device, unsigned long long inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, file;
        if (!(fields >> number >> kind) || kind == "->" || kind != "FLOCK")
            continue;
        if (!(fields >> mode >> access >> pid >> file))
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &node) != 3)
            continue;
        if (node != inode || ::makedev(major, minor) != device)
            continue;
        const std::string name = printable_text(program_name(pid));
        return (name.empty() ? std::string("?") : name) + " (pid " + printable_text(pid, 12) + ")";
    }
    return {};
}

DeviceLock::~DeviceLock()
{
    release();
}

bool DeviceLock::acquire(const std::string& mount_point)
{
    release();
    holder_.clear();
    problem_.clear();
    const std::string path = command_file_of(mount_point);
    // The same checks as every other use of the device file: no link, no FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        problem_ = printable_text(path, 256) + ": " + std::strerror(errno);
        return false;
    }
    const FileKey key{info.st_dev, info.st_ino};
    const std::lock_guard<std::mutex> guard(held_mutex);
    if (auto held = held_locks.find(key); held != held_locks.end()) {
        ::close(fd);
        ++held->second.count;
        dev_ = key.first;
        key_ = key.second;
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            holder_ = lock_holder(key.first, key.second);
        else
            problem_ = printable_text(path, 256) + ": " + std::strerror(error);
        return false;
    }
    held_locks[key] = {fd, 1};
    dev_ = key.first;
    key_ = key.second;
    return true;
}

void DeviceLock::release()
{
    if (!held())
        return;
    const std::lock_guard<std::mutex> guard(held_mutex);
    auto held = held_locks.find({dev_, key_});
    if (held != held_locks.end() && --held->second.count == 0) {
        ::close(held->second.fd);
        held_locks.erase(held);
    }
    dev_ = 0;
    key_ = 0;
}

}  // namespace ziriri
