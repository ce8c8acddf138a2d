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
};

struct VolumeReport {
    MountedVolume volume;
    bool removable = false;
    VolumeVerdict verdict = VolumeVerdict::NotRemovable;
    std::uint8_t identity[kIdentitySize] = {};  // valid unless NotRemovable or NoIdentityFile
};

// Short English reason, for the command line's listing.
const char* verdict_text(VolumeVerdict verdict);

// Mounted volumes sorted by mount point.
std::vector<MountedVolume> volumes_in_scan_order();

// Removable by sysfs (removable flag or USB bus) or mounted under a
// removable-media root.
bool is_removable_volume(const MountedVolume& volume);

// Every mounted volume in scan order with its verdict. Touches neither
// device_drive nor identity_block.
std::vector<VolumeReport> survey_volumes(const ExpectedIdentity* expected = nullptr);

// Sets device_drive to the mount point, then tests it: removable (unless
// check_removable is false), identity block readable, identity as expected.
// identity_block receives what was read. Returns the verdict.
VolumeVerdict probe_drive(const std::string& mount_point, const ExpectedIdentity* expected,
                          bool check_removable = true);

}  // namespace ziriri
