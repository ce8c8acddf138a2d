#include "device/discovery.h"

#include <algorithm>
#include <cstring>

namespace ziriri {
namespace {

std::string device_override_path;

bool under_removable_root(const std::string& mount_point)
{
    return std::any_of(std::begin(kRemovableMediaRoots), std::end(kRemovableMediaRoots),
                       [&](const char* root) { return mount_point.rfind(root, 0) == 0; });
}

std::string file_on(const std::string& mount_point, const char* name)
{
    if (!mount_point.empty() && mount_point.back() == '/')
        return mount_point + name;
    return mount_point + "/" + name;
}

// Identity value (16 bits, little-endian) then identity byte.
bool identity_matches(const std::uint8_t identity[kIdentitySize], const ExpectedIdentity& expected)
{
    const std::uint16_t value = static_cast<std::uint16_t>(identity[0] | (identity[1] << 8));
    return value == expected.value && identity[2] == expected.byte;
}

VolumeVerdict examine_identity(const std::string& mount_point, const ExpectedIdentity* expected,
                               std::uint8_t identity[kIdentitySize])
{
    if (read_window(file_on(mount_point, kInfoFileName), identity, kIdentitySize, kIdentityOffset) == 0)
        return VolumeVerdict::NoIdentityFile;
    if (expected != nullptr && !identity_matches(identity, *expected))
        return VolumeVerdict::IdentityMismatch;
    return VolumeVerdict::Qualifies;
}

// device_drive names the volume before any test, so the paths read name it.
VolumeVerdict probe_volume(const MountedVolume& volume, const ExpectedIdentity* expected, bool check_removable)
{
    device_drive = volume.mount_point;
    if (check_removable && !is_removable_volume(volume))
        return VolumeVerdict::NotRemovable;
    return examine_identity(volume.mount_point, expected, identity_block);
}

// The first qualifying volume in scan order wins.
int scan_volumes(const ExpectedIdentity* expected)
{
    for (const MountedVolume& volume : volumes_in_scan_order()) {
        if (probe_volume(volume, expected, true) == VolumeVerdict::Qualifies)
            return 1;
    }
    return 0;
}

}  // namespace

std::string device_drive;
std::uint8_t identity_block[kIdentitySize] = {};

void set_device_override(const std::string& mount_point)
{
    device_override_path = mount_point;
}

const std::string& device_override()
{
    return device_override_path;
}

const char* verdict_text(VolumeVerdict verdict)
{
    switch (verdict) {
    case VolumeVerdict::Qualifies:
        return "device";
    case VolumeVerdict::NotRemovable:
        return "not removable";
    case VolumeVerdict::NoIdentityFile:
        return "no identity file";
    case VolumeVerdict::IdentityMismatch:
        return "identity mismatch";
    }
    return "";
}

std::vector<MountedVolume> volumes_in_scan_order()
{
    std::vector<MountedVolume> volumes = platform().mounted_volumes();
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const MountedVolume& a, const MountedVolume& b) { return a.mount_point < b.mount_point; });
    return volumes;
}

bool is_removable_volume(const MountedVolume& volume)
{
    if (under_removable_root(volume.mount_point))
        return true;
    const BlockDeviceFacts facts = platform().block_device_facts(volume);
    return facts.removable || facts.on_usb;
}

std::vector<VolumeReport> survey_volumes(const ExpectedIdentity* expected)
{
    std::vector<VolumeReport> reports;
    for (const MountedVolume& volume : volumes_in_scan_order()) {
        VolumeReport report;
        report.volume = volume;
        report.removable = is_removable_volume(volume);
        report.verdict = report.removable ? examine_identity(volume.mount_point, expected, report.identity)
                                          : VolumeVerdict::NotRemovable;
        reports.push_back(report);
    }
    return reports;
}

VolumeVerdict probe_drive(const std::string& mount_point, const ExpectedIdentity* expected, bool check_removable)
{
    MountedVolume volume;
    if (check_removable) {
        for (const MountedVolume& candidate : platform().mounted_volumes()) {
            if (candidate.mount_point == mount_point)
                volume = candidate;
        }
    }
    volume.mount_point = mount_point;
    return probe_volume(volume, expected, check_removable);
}

int find_device(const std::string& drive, const ExpectedIdentity* expected)
{
    // A volume the user named is taken as the device without the removable test.
    const std::string& named = drive.empty() ? device_override_path : drive;
    if (!named.empty())
        return probe_drive(named, expected, false) == VolumeVerdict::Qualifies ? 1 : 0;
    return scan_volumes(expected);
}

std::string device_file(const char* name)
{
    return file_on(device_drive, name);
}

}  // namespace ziriri
