// Which mounted volumes can be the device, in scan order, and why not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "device/platform.h"

namespace ziriri {

// The desktop mounts removable media under these.
inline constexpr const char* kRemovableMediaRoots[] = {"/media/", "/run/media/"};

enum class VolumeVerdict {
    Qualifies,
    NotRemovable,
    NoIdentityFile,     // missing, cannot be opened or cannot be read
    IdentityMismatch,
    BadFile,            // a device file that is a link, a FIFO, a folder, missing or of a wrong size
};

enum class FileFault { None, Missing, NotRegular, WrongSize };

struct VolumeReport {
    MountedVolume volume;
    bool removable = false;
    VolumeVerdict verdict = VolumeVerdict::NotRemovable;
    std::uint8_t identity[kIdentitySize] = {};  // valid for Qualifies and IdentityMismatch
    const char* bad_file = nullptr;              // BadFile: which file, and what is wrong with it
    FileFault fault = FileFault::None;
};

// Short English reason, for the command line's listing.
const char* verdict_text(VolumeVerdict verdict);

enum class DiscoveryOutcome {
    Found,         // one device; device_drive names it
    NotFound,
    SeveralFound,  // more than one device and none named: the user must choose
    NamedRefused,  // the volume the user named is not the device
};

struct Discovery {
    DiscoveryOutcome outcome = DiscoveryOutcome::NotFound;
    // Found, SeveralFound: the devices in scan order. NamedRefused: the
    // named volume. NotFound: the removable volumes that were refused.
    std::vector<VolumeReport> volumes;
};

// find_device with the reasons kept: what the callers need to tell the user.
Discovery discover_device(const std::string& drive = {}, const ExpectedIdentity* expected = nullptr);

// Mounted volumes sorted by mount point.
std::vector<MountedVolume> volumes_in_scan_order();

// Removable by sysfs (removable flag or USB bus) or mounted under a
// removable-media root.
bool is_removable_volume(const MountedVolume& volume);

// Every mounted volume in scan order with its verdict. Touches neither
// device_drive nor identity_block.
std::vector<VolumeReport> survey_volumes(const ExpectedIdentity* expected = nullptr);

// Sets device_drive to the mount point, then tests it: removable (unless
// check_removable is false), the device files regular and of the device's
// sizes, identity block readable, identity as expected (nullptr: the
// device's own). identity_block receives what was read. Returns the verdict.
VolumeVerdict probe_drive(const std::string& mount_point, const ExpectedIdentity* expected,
                          bool check_removable = true);
// The same, with the reasons.
VolumeReport probe_volume_report(const std::string& mount_point, const ExpectedIdentity* expected,
                                 bool check_removable);

}  // namespace ziriri
