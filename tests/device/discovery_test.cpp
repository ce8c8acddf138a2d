#include "device/discovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/device/temp_volume.h"

namespace ziriri {
namespace {

using test::TempVolume;

// Mount table and sysfs facts from the test; the volumes' files live under
// a temporary directory that stands for the file system root.
class FakeMounts : public LinuxPlatform {
public:
    explicit FakeMounts(std::string root) : root_(std::move(root)) {}

    std::vector<MountedVolume> volumes;
    std::map<std::string, BlockDeviceFacts> facts;  // by source

    std::vector<MountedVolume> mounted_volumes() override { return volumes; }
    BlockDeviceFacts block_device_facts(const MountedVolume& volume) override
    {
        const auto found = facts.find(volume.source);
        return found == facts.end() ? BlockDeviceFacts{} : found->second;
    }
    std::int64_t read_unbuffered(const std::string& path, std::uint8_t* destination, std::uint32_t count,
                                 std::uint32_t offset) override
    {
        return LinuxPlatform::read_unbuffered(root_ + path, destination, count, offset);
    }
    EntryFacts entry_facts(const std::string& path) override { return LinuxPlatform::entry_facts(root_ + path); }

private:
    std::string root_;
};

class DiscoveryTest : public testing::Test {
protected:
    void SetUp() override { set_platform(&mounts); }
    void TearDown() override
    {
        set_platform(nullptr);
        set_device_override({});
        device_drive.clear();
    }

    // A mounted volume; with an identity file when identity is given.
    void mount(const std::string& mount_point, const std::string& source, BlockDeviceFacts facts,
               const std::vector<std::uint8_t>* identity = nullptr)
    {
        mounts.volumes.push_back({mount_point, source, "vfat", 8, 17});
        mounts.facts[source] = facts;
        std::filesystem::create_directories(root.path() + mount_point);
        if (identity == nullptr)
            return;
        std::vector<std::uint8_t> info(0x8000 + 0x200, 0);
        std::copy(identity->begin(), identity->end(), info.begin() + 0x8000);
        root.write_file(mount_point.substr(1) + "/V-DRIVER.DMP", info);
        root.write_file(mount_point.substr(1) + "/DUMP.ROM", std::vector<std::uint8_t>(0x10000, 0));
        root.write_file(mount_point.substr(1) + "/CMD.CMD", {});
    }

    TempVolume root;
    FakeMounts mounts{root.path()};
    const std::vector<std::uint8_t> device_identity{0x00, 0x03, 0x5A, 0x01};
    const BlockDeviceFacts removable{true, false};
    const BlockDeviceFacts usb{false, true};
    const BlockDeviceFacts fixed{false, false};
};

// Two devices attached: neither is taken, both are named; the user must choose.
TEST_F(DiscoveryTest, TwoDevicesAreRefusedAndListed)
{
    mount("/mnt/zeta", "/dev/sdc1", removable, &device_identity);
    mount("/mnt/beta", "/dev/sdb1", usb, &device_identity);
    mount("/mnt/alpha", "/dev/sda1", fixed, &device_identity);
    device_drive = "/mnt/old";
    const Discovery discovery = discover_device();
    EXPECT_EQ(discovery.outcome, DiscoveryOutcome::SeveralFound);
    ASSERT_EQ(discovery.volumes.size(), 2u);
    EXPECT_EQ(discovery.volumes[0].volume.mount_point, "/mnt/beta");
    EXPECT_EQ(discovery.volumes[1].volume.mount_point, "/mnt/zeta");
    EXPECT_EQ(find_device(), 0);
    EXPECT_TRUE(device_drive.empty());

    // Naming one settles it.
    set_device_override("/mnt/zeta");
    ASSERT_EQ(find_device(), 1);
    EXPECT_EQ(device_drive, "/mnt/zeta");
    EXPECT_EQ(identity_block[1], 0x03);
    EXPECT_EQ(identity_block[2], 0x5A);
}

TEST_F(DiscoveryTest, StickWithoutIdentityFileIsPassedOver)
{
    mount("/media/alice/STICK", "/dev/sdb1", removable);
    mount("/media/alice/ZIRIRI", "/dev/sdc1", removable, &device_identity);
    ASSERT_EQ(find_device(), 1);
    EXPECT_EQ(device_drive, "/media/alice/ZIRIRI");
}

TEST_F(DiscoveryTest, NothingQualifies)
{
    mount("/", "/dev/vda", fixed, &device_identity);
    mount("/media/alice/STICK", "/dev/sdb1", removable);
    EXPECT_EQ(find_device(), 0);
}

TEST_F(DiscoveryTest, QualificationOfEachVolume)
{
    const std::vector<std::uint8_t> other_identity{0x00, 0x03, 0x5B};
    mount("/data", "/dev/sda2", fixed, &device_identity);
    mount("/media/bob/EMU", "emulator", fixed, &device_identity);
    mount("/mnt/card", "/dev/mmcblk0p1", removable, &device_identity);
    mount("/mnt/stick", "/dev/sdb1", usb);
    mount("/run/media/bob/OTHER", "/dev/sdd1", removable, &other_identity);
    const std::vector<VolumeReport> reports = survey_volumes();

    const std::vector<std::pair<std::string, VolumeVerdict>> want = {
        {"/data", VolumeVerdict::NotRemovable},
        {"/media/bob/EMU", VolumeVerdict::Qualifies},
        {"/mnt/card", VolumeVerdict::Qualifies},
        {"/mnt/stick", VolumeVerdict::NoIdentityFile},
        {"/run/media/bob/OTHER", VolumeVerdict::IdentityMismatch},
    };
    ASSERT_EQ(reports.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(reports[i].volume.mount_point, want[i].first);
        EXPECT_EQ(reports[i].verdict, want[i].second) << want[i].first;
    }
    // A survey is no discovery.
    EXPECT_TRUE(device_drive.empty());
}

TEST_F(DiscoveryTest, ExpectedIdentityPicksTheMatchingDevice)
{
    const std::vector<std::uint8_t> other_identity{0x34, 0x12, 0x57};
    mount("/media/a", "/dev/sdb1", removable, &other_identity);
    mount("/media/b", "/dev/sdc1", removable, &device_identity);
    ASSERT_EQ(find_device(), 1);
    EXPECT_EQ(device_drive, "/media/b");
    const ExpectedIdentity expected{0x1234, 0x57};
    ASSERT_EQ(find_device({}, &expected), 1);
    EXPECT_EQ(device_drive, "/media/a");
}

// A folder that only looks like the device, built in a temporary folder and
// named as --device names it: every case is refused by name and reason, at
// once (a FIFO never blocks), and no file of it is written or created.
TEST(HostileVolume, IsRefusedWithItsReason)
{
    using std::filesystem::path;
    const std::vector<std::uint8_t> identity{0x00, 0x03, 0x5A};
    const auto info_file = [&](std::size_t size, std::vector<std::uint8_t> id) {
        std::vector<std::uint8_t> bytes(size, 0);
        if (size >= 0x8000 + id.size())
            std::copy(id.begin(), id.end(), bytes.begin() + 0x8000);
        return bytes;
    };
    struct Case {
        const char* name;
        std::function<void(TempVolume&)> spoil;
        VolumeVerdict verdict;
        const char* bad_file;
        FileFault fault;
    };
    const auto fifo = [](TempVolume& v, const char* name) {
        std::filesystem::remove(v.file(name));
        ASSERT_EQ(::mkfifo(v.file(name).c_str(), 0600), 0);
    };
    const auto link_to_users_file = [](TempVolume& v, const char* name) {
        std::filesystem::rename(v.file(name), v.file("users-" + std::string(name)));
        std::filesystem::create_symlink(v.file("users-" + std::string(name)), v.file(name));
    };
    const Case cases[] = {
        {"the device", [](TempVolume&) {}, VolumeVerdict::Qualifies, nullptr, FileFault::None},
        {"an ordinary stick", [](TempVolume& v) { std::filesystem::remove(v.file("V-DRIVER.DMP")); },
         VolumeVerdict::NoIdentityFile, "V-DRIVER.DMP", FileFault::Missing},
        {"command file linked to a user's file", [&](TempVolume& v) { link_to_users_file(v, "CMD.CMD"); },
         VolumeVerdict::BadFile, "CMD.CMD", FileFault::NotRegular},
        {"identity file linked elsewhere", [&](TempVolume& v) { link_to_users_file(v, "V-DRIVER.DMP"); },
         VolumeVerdict::BadFile, "V-DRIVER.DMP", FileFault::NotRegular},
        {"no command file", [](TempVolume& v) { std::filesystem::remove(v.file("CMD.CMD")); },
         VolumeVerdict::BadFile, "CMD.CMD", FileFault::Missing},
        {"identity file a FIFO", [&](TempVolume& v) { fifo(v, "V-DRIVER.DMP"); }, VolumeVerdict::BadFile,
         "V-DRIVER.DMP", FileFault::NotRegular},
        {"bus window a FIFO", [&](TempVolume& v) { fifo(v, "DUMP.ROM"); }, VolumeVerdict::BadFile, "DUMP.ROM",
         FileFault::NotRegular},
        {"command file a FIFO", [&](TempVolume& v) { fifo(v, "CMD.CMD"); }, VolumeVerdict::BadFile, "CMD.CMD",
         FileFault::NotRegular},
        {"command file a folder",
         [](TempVolume& v) {
             std::filesystem::remove(v.file("CMD.CMD"));
             std::filesystem::create_directory(v.file("CMD.CMD"));
         },
         VolumeVerdict::BadFile, "CMD.CMD", FileFault::NotRegular},
        {"an 8 GiB sparse bus window",
         [](TempVolume& v) { std::filesystem::resize_file(v.file("DUMP.ROM"), std::uint64_t{8} << 30); },
         VolumeVerdict::BadFile, "DUMP.ROM", FileFault::WrongSize},
        {"a bus window shorter than the bus", [](TempVolume& v) { std::filesystem::resize_file(v.file("DUMP.ROM"), 0x8000); },
         VolumeVerdict::BadFile, "DUMP.ROM", FileFault::WrongSize},
        {"an identity file without the identity block",
         [&](TempVolume& v) { v.write_file("V-DRIVER.DMP", info_file(0x8000, identity)); }, VolumeVerdict::BadFile,
         "V-DRIVER.DMP", FileFault::WrongSize},
        {"another device's identity",
         [&](TempVolume& v) { v.write_file("V-DRIVER.DMP", info_file(0x10000, {0x34, 0x12, 0x56})); },
         VolumeVerdict::IdentityMismatch, nullptr, FileFault::None},
        {"random bytes for an identity",
         [&](TempVolume& v) { v.write_file("V-DRIVER.DMP", test::patterned_bytes(0x10000)); },
         VolumeVerdict::IdentityMismatch, nullptr, FileFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempVolume volume;
        volume.write_file("V-DRIVER.DMP", info_file(0x10000, identity));
        volume.write_file("DUMP.ROM", test::patterned_bytes(0x20000));
        volume.write_file("CMD.CMD", {});
        c.spoil(volume);
        const std::vector<std::string> before = volume.entries();

        const Discovery discovery = discover_device(volume.path());
        ASSERT_EQ(discovery.volumes.size(), 1u);
        const VolumeReport& report = discovery.volumes[0];
        EXPECT_EQ(report.verdict, c.verdict);
        EXPECT_EQ(report.fault, c.fault);
        EXPECT_EQ(report.bad_file == nullptr ? std::string() : report.bad_file,
                  c.bad_file == nullptr ? std::string() : c.bad_file);
        const bool device = c.verdict == VolumeVerdict::Qualifies;
        EXPECT_EQ(discovery.outcome, device ? DiscoveryOutcome::Found : DiscoveryOutcome::NamedRefused);
        EXPECT_EQ(device_drive.empty(), !device);
        EXPECT_EQ(volume.entries(), before);
        if (!device) {
            // What discovery refused, the command channel cannot reach either.
            CommandSector sector;
            EXPECT_EQ(send_sectors(&sector, kSectorSize), 0u);
        }
        device_drive.clear();
    }
}

TEST_F(DiscoveryTest, NamedVolumeSkipsTheRemovableTestButNeedsTheIdentity)
{
    mount("/media/a", "/dev/sdb1", removable, &device_identity);
    mount("/srv/emulator", "emulator", fixed, &device_identity);
    mount("/srv/empty", "other", fixed);

    set_device_override("/srv/emulator");
    ASSERT_EQ(find_device(), 1);
    EXPECT_EQ(device_drive, "/srv/emulator");

    set_device_override("/srv/empty");
    EXPECT_EQ(find_device(), 0);

    EXPECT_EQ(find_device("/srv/emulator"), 1);
    EXPECT_EQ(device_drive, "/srv/emulator");
}

TEST(MountInfo, ParsesEscapesSkipsPseudoFileSystemsAndKeepsTheTopMount)
{
    const std::string text =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "25 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "30 25 8:17 / /media/alice/MY\\040STICK rw,nosuid shared:1 master:2 - vfat /dev/sdb1 rw\n"
        "31 25 0:40 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "32 25 8:33 / /mnt/card rw - vfat /dev/sdc1 rw\n"
        "33 32 0:52 / /mnt/card rw - fuse.ziriri ziriri rw\n";
    const std::vector<MountedVolume> volumes = parse_mountinfo(text);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].mount_point, "/");
    EXPECT_EQ(volumes[0].device_major, 254u);
    EXPECT_EQ(volumes[1].mount_point, "/media/alice/MY STICK");
    EXPECT_EQ(volumes[1].source, "/dev/sdb1");
    EXPECT_EQ(volumes[1].device_minor, 17u);
    EXPECT_EQ(volumes[2].mount_point, "/mnt/card");
    EXPECT_EQ(volumes[2].fs_type, "fuse.ziriri");
}

TEST(MountInfo, RealTableHoldsTheRoot)
{
    std::vector<std::string> mount_points;
    for (const MountedVolume& volume : volumes_in_scan_order())
        mount_points.push_back(volume.mount_point);
    EXPECT_NE(std::find(mount_points.begin(), mount_points.end(), "/"), mount_points.end());
    EXPECT_TRUE(std::is_sorted(mount_points.begin(), mount_points.end()));
}

}  // namespace
}  // namespace ziriri
