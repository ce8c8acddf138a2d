// The operating-system calls of the device link and the user's files, behind
// one small interface so that tests can stand in for the mount table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ziriri {

struct MountedVolume {
    std::string mount_point;
    std::string source;   // what was mounted, e.g. /dev/sdb1
    std::string fs_type;
    std::uint32_t device_major = 0;  // 0: no block device behind it
    std::uint32_t device_minor = 0;
};

// What a directory entry is, found without following a link or opening it.
struct EntryFacts {
    bool exists = false;
    bool regular = false;  // a plain file: no link, FIFO, device node or folder
    std::uint64_t size = 0;
};

struct BlockDeviceFacts {
    bool removable = false;
    bool on_usb = false;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Mounted file systems; the order is not significant.
    virtual std::vector<MountedVolume> mounted_volumes() = 0;
    // What the kernel says about the block device behind a volume.
    virtual BlockDeviceFacts block_device_facts(const MountedVolume& volume) = 0;

    virtual EntryFacts entry_facts(const std::string& path) = 0;

    // The device's files: neither call follows a symbolic link, blocks on a
    // FIFO, or touches anything but an existing regular file.
    // Reads count bytes at offset with the file cache bypassed. Returns the
    // bytes read, or -1 when the file cannot be opened or read.
    virtual std::int64_t read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                         std::uint32_t offset) = 0;
    // Writes count bytes from the start of the existing file in one write
    // that has reached the device on return; never creates or truncates it.
    // Returns the bytes written, or -1.
    virtual std::int64_t write_through(const std::string& path, const std::uint8_t* data, std::uint32_t count) = 0;

    // The user's files.
    // Returns the bytes read, or -1 when the file cannot be opened.
    virtual std::int64_t read_file_at(const std::string& path, std::uint8_t* buffer, std::uint32_t count,
                                      std::uint32_t offset) = 0;
    // Returns the bytes written; -1 when no file could be created, -2 when
    // the write failed. On failure an existing file is left as it was.
    virtual std::int64_t replace_file(const std::string& path, const std::uint8_t* data, std::uint32_t count) = 0;
    // Returns -1 when the file cannot be examined.
    virtual std::int64_t file_size(const std::string& path) = 0;
};

// The platform in use: the Linux one unless a test installed another.
Platform& platform();
// nullptr restores the Linux platform.
void set_platform(Platform* replacement);

// The real thing; tests derive from it to replace parts of it.
class LinuxPlatform : public Platform {
public:
    std::vector<MountedVolume> mounted_volumes() override;
    BlockDeviceFacts block_device_facts(const MountedVolume& volume) override;
    EntryFacts entry_facts(const std::string& path) override;
    std::int64_t read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                 std::uint32_t offset) override;
    std::int64_t write_through(const std::string& path, const std::uint8_t* data, std::uint32_t count) override;
    std::int64_t read_file_at(const std::string& path, std::uint8_t* buffer, std::uint32_t count,
                              std::uint32_t offset) override;
    std::int64_t replace_file(const std::string& path, const std::uint8_t* data, std::uint32_t count) override;
    std::int64_t file_size(const std::string& path) override;
};

// Parses the text of /proc/self/mountinfo.
std::vector<MountedVolume> parse_mountinfo(const std::string& text);

}  // namespace ziriri
