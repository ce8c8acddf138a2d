// Linux: the mount table, sysfs, direct I/O for the device files and
// replace-by-rename for the user's files.
#include "device/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace ziriri {
namespace {

constexpr std::size_t kDirectAlignment = 4096;
// Direct reads of the device must start and end on its block boundaries.
constexpr std::uint32_t kDeviceBlock = 512;
constexpr int kTemporaryNameAttempts = 100;

LinuxPlatform linux_platform;
Platform* current_platform = &linux_platform;

// Memory and kernel file systems: never a storage volume, never the device.
const std::set<std::string> kPseudoFileSystems = {
    "autofs",   "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs",    "fusectl",    "hugetlbfs",  "mqueue",    "nsfs",     "proc",    "pstore",
    "ramfs",    "rpc_pipefs",  "securityfs", "selinuxfs",  "sysfs",     "tmpfs",    "tracefs",
};

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string unescape_mount_field(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(digits.c_str(), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool parse_mountinfo_line(const std::string& line, MountedVolume& volume)
{
    std::istringstream fields(line);
    std::string id, parent, device, root, mount_point, options;
    if (!(fields >> id >> parent >> device >> root >> mount_point >> options))
        return false;
    std::string field;
    while (fields >> field && field != "-") {
    }
    if (field != "-")
        return false;
    std::string fs_type, source;
    if (!(fields >> fs_type >> source))
        return false;
    unsigned major = 0, minor = 0;
    if (std::sscanf(device.c_str(), "%u:%u", &major, &minor) != 2)
        return false;
    volume.mount_point = unescape_mount_field(mount_point);
    volume.source = unescape_mount_field(source);
    volume.fs_type = fs_type;
    volume.device_major = major;
    volume.device_minor = minor;
    return true;
}

std::string read_small_file(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using AlignedBuffer = std::unique_ptr<std::uint8_t, FreeDeleter>;

AlignedBuffer aligned_buffer(std::size_t size)
{
    void* memory = nullptr;
    const std::size_t rounded = (size + kDirectAlignment - 1) / kDirectAlignment * kDirectAlignment;
    if (posix_memalign(&memory, kDirectAlignment, rounded) != 0)
        return nullptr;
    return AlignedBuffer(static_cast<std::uint8_t*>(memory));
}

bool is_aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % kDirectAlignment == 0;
}

// Reads until count bytes, end of file or an error; -1 only when nothing
// was read before the error.
std::int64_t pread_fully(int fd, std::uint8_t* buffer, std::uint32_t count, std::uint32_t offset)
{
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

bool write_fully(int fd, const std::uint8_t* data, std::uint32_t count)
{
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

// A device file is opened without following a link and without waiting for
// a FIFO's other end, and used only when it is a regular file.
constexpr int kDeviceOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

int only_regular(int fd)
{
    struct stat info {};
    if (fd < 0 || (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)))
        return fd;
    ::close(fd);
    errno = EINVAL;
    return -1;
}

// Opens with the page cache bypassed; where the file system refuses direct
// I/O, drops the cached pages instead so the read still reaches the device.
int open_uncached(const std::string& path, bool& direct)
{
    direct = true;
    int fd = ::open(path.c_str(), O_RDONLY | kDeviceOpenFlags | O_DIRECT);
    if (fd >= 0 || errno != EINVAL)
        return only_regular(fd);
    direct = false;
    fd = only_regular(::open(path.c_str(), O_RDONLY | kDeviceOpenFlags));
    if (fd >= 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return fd;
}

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link names is the one to replace, not the link.
std::string resolve_target(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// A new file beside the target, created with the target's permissions (or
// the umask's when there is no target yet).
int create_temporary(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const std::string stem = directory_of(target) + "/." + base_name_of(target) + ".";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(std::time(nullptr)) + ".part";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && replaces)
            ::fchmod(fd, existing.st_mode & 07777);
        return fd;
    }
    return -1;
}

void sync_directory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Platform& platform()
{
    return *current_platform;
}

void set_platform(Platform* replacement)
{
    current_platform = replacement != nullptr ? replacement : &linux_platform;
}

std::vector<MountedVolume> parse_mountinfo(const std::string& text)
{
    std::vector<MountedVolume> volumes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        MountedVolume volume;
        if (!parse_mountinfo_line(line, volume) || kPseudoFileSystems.count(volume.fs_type) != 0)
            continue;
        // A later mount on the same point hides the earlier one.
        std::erase_if(volumes, [&](const MountedVolume& v) { return v.mount_point == volume.mount_point; });
        volumes.push_back(volume);
    }
    return volumes;
}

std::vector<MountedVolume> LinuxPlatform::mounted_volumes()
{
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

BlockDeviceFacts LinuxPlatform::block_device_facts(const MountedVolume& volume)
{
    unsigned major = volume.device_major;
    unsigned minor = volume.device_minor;
    // Some file systems (btrfs) report an anonymous device; the source names the real one.
    struct stat source {};
    if (major == 0 && ::stat(volume.source.c_str(), &source) == 0 && S_ISBLK(source.st_mode)) {
        major = ::major(source.st_rdev);
        minor = ::minor(source.st_rdev);
    }
    if (major == 0)
        return {};
    const std::string link = "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
    char resolved[PATH_MAX];
    if (::realpath(link.c_str(), resolved) == nullptr)
        return {};
    std::string device = resolved;
    // A partition's removable flag lives on its disk.
    if (::access((device + "/partition").c_str(), F_OK) == 0)
        device = directory_of(device);
    BlockDeviceFacts facts;
    facts.removable = read_small_file(device + "/removable") == "1";
    facts.on_usb = device.find("/usb") != std::string::npos;
    return facts;
}

EntryFacts LinuxPlatform::entry_facts(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

std::int64_t LinuxPlatform::read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                            std::uint32_t offset)
{
    bool direct = false;
    const int fd = open_uncached(path, direct);
    if (fd < 0)
        return -1;
    std::int64_t got = -1;
    const bool whole_blocks = offset % kDeviceBlock == 0 && count % kDeviceBlock == 0;
    if (!direct || (whole_blocks && is_aligned(destination))) {
        got = pread_fully(fd, destination, count, offset);
    } else {
        // The device refuses direct reads that do not cover whole 512-byte
        // blocks, so read the blocks around the range and copy it out.
        const std::uint32_t lead = offset % kDeviceBlock;
        const std::uint64_t span = static_cast<std::uint64_t>(lead) + count;
        const auto rounded = static_cast<std::uint32_t>((span + kDeviceBlock - 1) / kDeviceBlock *
                                                        kDeviceBlock);
        if (AlignedBuffer bounce = aligned_buffer(rounded)) {
            const std::int64_t read = pread_fully(fd, bounce.get(), rounded, offset - lead);
            got = read < 0 ? -1 : std::clamp<std::int64_t>(read - lead, 0, count);
            if (got > 0)
                std::memcpy(destination, bounce.get() + lead, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return got;
}

std::int64_t LinuxPlatform::write_through(const std::string& path, const std::uint8_t* data, std::uint32_t count)
{
    const int fd = only_regular(::open(path.c_str(), O_WRONLY | kDeviceOpenFlags));
    if (fd < 0)
        return -1;
    const bool written = write_fully(fd, data, count) && ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed ? static_cast<std::int64_t>(count) : -1;
}

std::int64_t LinuxPlatform::read_file_at(const std::string& path, std::uint8_t* buffer, std::uint32_t count,
                                         std::uint32_t offset)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const std::int64_t got = pread_fully(fd, buffer, count, offset);
    ::close(fd);
    return got < 0 ? 0 : got;
}

std::int64_t LinuxPlatform::replace_file(const std::string& path, const std::uint8_t* data, std::uint32_t count)
{
    struct stat existing {};
    if (path.empty() || (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)))
        return -1;
    const std::string target = resolve_target(path);
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0)
        return -1;
    const bool written = write_fully(fd, data, count) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return -2;
    }
    sync_directory(directory_of(target));
    return count;
}

std::int64_t LinuxPlatform::file_size(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return -1;
    return info.st_size;
}

}  // namespace ziriri
