// Mounts the device emulator for a test and removes every trace of it afterwards.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ziriri::testing {

struct DevsimOptions {
    std::string image;                    // iNES image in the slot (may be empty with a flash board)
    std::string board;                    // "flash-nrom" or "flash-mmc3", else empty
    std::vector<std::string> extra_args;  // more ziriri-devsim options, e.g. "--unstable"
    // The image is copied into the mount's private folder, so battery RAM (.sav) and
    // write-back land there and tests sharing a demo image do not disturb each other.
    bool copy_image = true;
};

class DevsimMount {
public:
    explicit DevsimMount(const DevsimOptions& options);
    ~DevsimMount();
    DevsimMount(const DevsimMount&) = delete;
    DevsimMount& operator=(const DevsimMount&) = delete;

    bool ok() const { return mounted_; }
    const std::string& error() const { return error_; }
    // The mount point: the device volume.
    const std::string& path() const { return mount_point_; }
    // The image the emulator was started with (the private copy when copy_image is set).
    const std::string& image() const { return image_; }
    // The mount's private folder, removed by unmount().
    const std::string& folder() const { return folder_; }

    // Unmounts, waits for the emulator to end and removes the private folder.
    // True when the emulator ended normally and no mount is left.
    bool unmount();
    // Everything the emulator logged so far.
    std::string log() const;

private:
    bool start(const DevsimOptions& options);
    bool wait_until_mounted();

    std::string folder_;
    std::string mount_point_;
    std::string log_path_;
    std::string image_;
    std::string error_;
    pid_t child_ = -1;
    bool mounted_ = false;
};

// /dev/fuse is present and usable and fusermount3 exists; otherwise *why says what is missing.
bool fuse_available(std::string* why);
// <build>/demo/<name>
std::string demo_image(const std::string& name);
std::string devsim_executable();

struct TestImage {
    int mapper = 0;
    std::size_t prg_size = 32 * 1024;
    std::size_t chr_size = 8 * 1024;
    bool battery = false;
    int number = 0x40;  // written into every 1 KiB tag, to tell images apart
};
// Writes an iNES image with the demo generator's bank patterns.
bool make_test_image(const std::string& path, const TestImage& image, std::string* why);

}  // namespace ziriri::testing
