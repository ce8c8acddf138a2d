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

struct FileRule {
    const char* name;
    std::uint64_t minimum;
    std::uint64_t maximum;
};

// The identity file first: a volume without it is an ordinary stick.
constexpr FileRule kDeviceFiles[] = {
    {kInfoFileName, kInfoFileMinimum, kInfoFileMaximum},
    {kDumpFileName, kDumpFileMinimum, kDumpFileMaximum},
    {kCommandFileName, 0, kCommandFileMaximum},
};

// Looks at the entries only: nothing is opened, no link followed.
bool examine_files(const std::string& mount_point, VolumeReport& report)
{
    for (const FileRule& rule : kDeviceFiles) {
        const EntryFacts facts = platform().entry_facts(file_on(mount_point, rule.name));
        FileFault fault = FileFault::None;
        if (!facts.exists)
            fault = FileFault::Missing;
        else if (!facts.regular)
            fault = FileFault::NotRegular;
        else if (facts.size < rule.minimum || facts.size > rule.maximum)
            fault = FileFault::WrongSize;
        if (fault == FileFault::None)
            continue;
        report.verdict = rule.name == kInfoFileName && fault == FileFault::Missing ? VolumeVerdict::NoIdentityFile
                                                                                    : VolumeVerdict::BadFile;
        report.bad_file = rule.name;
        report.fault = fault;
        return false;
    }
    return true;
}

void examine_volume(VolumeReport& report, const ExpectedIdentity* expected)
{
    const std::string& mount_point = report.volume.mount_point;
    if (!examine_files(mount_point, report))
        return;
    if (read_window(file_on(mount_point, kInfoFileName), report.identity, kIdentitySize, kIdentityOffset) == 0) {
        report.verdict = VolumeVerdict::NoIdentityFile;
        return;
    }
    report.verdict = identity_matches(report.identity, expected != nullptr ? *expected : kDeviceIdentity)
                         ? VolumeVerdict::Qualifies
                         : VolumeVerdict::IdentityMismatch;
}

VolumeReport report_of(const MountedVolume& volume, const ExpectedIdentity* expected, bool check_removable)
{
    VolumeReport report;
    report.volume = volume;
    report.removable = is_removable_volume(volume);
    if (check_removable && !report.removable)
        report.verdict = VolumeVerdict::NotRemovable;
    else
        examine_volume(report, expected);
    return report;
}

MountedVolume mounted_at(const std::string& mount_point)
{
    MountedVolume volume;
    for (const MountedVolume& candidate : platform().mounted_volumes()) {
        if (candidate.mount_point == mount_point)
            volume = candidate;
    }
    volume.mount_point = mount_point;
    return volume;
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
    case VolumeVerdict::BadFile:
        return "unsafe device file";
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
    for (const MountedVolume& volume : volumes_in_scan_order())
        reports.push_back(report_of(volume, expected, true));
    return reports;
}

VolumeReport probe_volume_report(const std::string& mount_point, const ExpectedIdentity* expected,
                                 bool check_removable)
{
    // device_drive names the volume before any test, so the paths read name it.
    device_drive = mount_point;
    VolumeReport report = report_of(mounted_at(mount_point), expected, check_removable);
    std::copy(std::begin(report.identity), std::end(report.identity), identity_block);
    return report;
}

VolumeVerdict probe_drive(const std::string& mount_point, const ExpectedIdentity* expected, bool check_removable)
{
    return probe_volume_report(mount_point, expected, check_removable).verdict;
}

Discovery discover_device(const std::string& drive, const ExpectedIdentity* expected)
{
    Discovery discovery;
    // A volume the user named is taken as the device without the removable test.
    const std::string& named = drive.empty() ? device_override_path : drive;
    if (!named.empty()) {
        VolumeReport report = probe_volume_report(named, expected, false);
        const bool found = report.verdict == VolumeVerdict::Qualifies;
        discovery.outcome = found ? DiscoveryOutcome::Found : DiscoveryOutcome::NamedRefused;
        discovery.volumes.push_back(std::move(report));
        if (!found)
            device_drive.clear();
        return discovery;
    }
    std::vector<VolumeReport> refused;
    for (VolumeReport& report : survey_volumes(expected)) {
        if (report.verdict == VolumeVerdict::Qualifies)
            discovery.volumes.push_back(report);
        else if (report.removable && report.verdict != VolumeVerdict::NoIdentityFile)
            refused.push_back(report);
    }
    device_drive.clear();
    if (discovery.volumes.size() == 1) {
        discovery.outcome = DiscoveryOutcome::Found;
        device_drive = discovery.volumes.front().volume.mount_point;
        std::copy(std::begin(discovery.volumes.front().identity), std::end(discovery.volumes.front().identity),
                  identity_block);
    } else if (discovery.volumes.size() > 1) {
        // Using the first would act on a device the user may not have meant.
        discovery.outcome = DiscoveryOutcome::SeveralFound;
    } else {
        discovery.volumes = std::move(refused);
    }
    return discovery;
}

int find_device(const std::string& drive, const ExpectedIdentity* expected)
{
    return discover_device(drive, expected).outcome == DiscoveryOutcome::Found ? 1 : 0;
}

std::string device_file(const char* name)
{
    return file_on(device_drive, name);
}

}  // namespace ziriri
