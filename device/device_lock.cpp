#include "device/device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace ziriri {

namespace {

constexpr std::size_t kHolderTextMax = 256;

// flock() locks belong to an open file, so a second open in this process
// would refuse the process itself: the locks it holds are counted here.
struct HeldLock {
    int fd = -1;
    int count = 0;
};

std::mutex held_mutex;
std::map<std::string, HeldLock> held_locks;

bool writable_directory(const char* path)
{
    return path != nullptr && path[0] != '\0' && ::access(path, W_OK | X_OK) == 0;
}

std::string lock_directory()
{
    if (writable_directory("/run/lock"))
        return "/run/lock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); writable_directory(runtime))
        return runtime;
    if (const char* temporary = std::getenv("TMPDIR"); writable_directory(temporary))
        return temporary;
    return "/tmp";
}

// The mount point as one file name: letters and digits kept, the rest '-'.
std::string file_name_of(const std::string& mount_point)
{
    char resolved[PATH_MAX];
    std::string name = ::realpath(mount_point.c_str(), resolved) != nullptr ? resolved : mount_point;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_';
        if (!plain)
            c = '-';
    }
    return "ziriri-device" + name + ".lock";
}

std::string program_name()
{
    char name[kHolderTextMax] = {};
    const int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t n = ::read(fd, name, sizeof name - 1);
        ::close(fd);
        if (n > 0)
            name[n] = '\0';
    }
    std::string text = name;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "unknown" : text;
}

std::string read_holder(int fd)
{
    char text[kHolderTextMax] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    std::string holder(text, static_cast<std::size_t>(n));
    while (!holder.empty() && holder.back() == '\n')
        holder.pop_back();
    return holder;
}

void write_holder(int fd)
{
    const std::string text = program_name() + " (pid " + std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()))
        ::fsync(fd);
}

}  // namespace

std::string device_lock_path(const std::string& mount_point)
{
    return lock_directory() + "/" + file_name_of(mount_point);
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
    const std::string path = device_lock_path(mount_point);
    const std::lock_guard<std::mutex> guard(held_mutex);
    if (auto held = held_locks.find(path); held != held_locks.end()) {
        ++held->second.count;
        path_ = path;
        return true;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0)
        ::fchmod(fd, 0666);  // other users' programs lock the same file
    else if (errno == EACCES)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // another user's file: flock needs no write
    if (fd < 0) {
        problem_ = path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            holder_ = read_holder(fd);
        else
            problem_ = path + ": " + std::strerror(error);
        ::close(fd);
        return false;
    }
    write_holder(fd);
    held_locks[path] = {fd, 1};
    path_ = path;
    return true;
}

// The file stays: removing it would let a program that opened it before the
// removal lock a file nobody else sees.
void DeviceLock::release()
{
    if (path_.empty())
        return;
    const std::lock_guard<std::mutex> guard(held_mutex);
    auto held = held_locks.find(path_);
    if (held != held_locks.end() && --held->second.count == 0) {
        ::ftruncate(held->second.fd, 0);
        ::close(held->second.fd);
        held_locks.erase(held);
    }
    path_.clear();
}

}  // namespace ziriri
