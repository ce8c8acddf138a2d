#include "device/device_link.h"
#include "device/transfer_cipher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tests/device/temp_volume.h"

namespace ziriri {
namespace {

using test::patterned_bytes;
using test::TempVolume;

constexpr std::size_t kWindowFileSize = 0x10000;

class DeviceLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        volume.write_file("DUMP.ROM", patterned_bytes(kWindowFileSize));
        volume.write_file("CMD.CMD", {});
        device_drive = volume.path();
    }
    void TearDown() override { device_drive.clear(); }

    TempVolume volume;
};

TEST_F(DeviceLinkTest, SendStampsEverySectorAndWritesTheBatch)
{
    std::vector<CommandSector> batch(3);
    for (std::size_t i = 0; i < batch.size(); ++i)
        batch[i].set_command(CommandGroup::Cartridge, CommandOpcode::CpuWrite);
    EXPECT_EQ(send_sectors(batch.data(), 3 * kSectorSize), 3 * kSectorSize);
    const std::vector<CommandSector> written = volume.command_sectors();
    ASSERT_EQ(written.size(), 3u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_TRUE(sector_is_stamped(written[i])) << "sector " << i;
        // The caller's sectors are stamped in place too.
        EXPECT_EQ(std::memcmp(written[i].bytes, batch[i].bytes, kSectorSize), 0) << "sector " << i;
    }
}

TEST_F(DeviceLinkTest, EmptyBatchWritesNothingAndReportsZero)
{
    volume.write_file("CMD.CMD", std::vector<std::uint8_t>(2048, 0xAA));
    EXPECT_EQ(send_sectors(nullptr, 0), 0u);
    EXPECT_EQ(volume.read_file("CMD.CMD"), std::vector<std::uint8_t>(2048, 0xAA));
}

// The device's files are used only as the regular files the device serves:
// no link is followed, no FIFO waited on, nothing created.
TEST_F(DeviceLinkTest, DeviceFilesThatAreNotRegularFilesAreNeverUsed)
{
    const std::vector<std::uint8_t> users_file(700, 'u');
    volume.write_file("users-file", users_file);
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(volume.file("CMD.CMD")); }},
        {"a link to a user's file",
         [&] { std::filesystem::create_symlink(volume.file("users-file"), volume.file("CMD.CMD")); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(volume.file("CMD.CMD").c_str(), 0600), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(volume.file("CMD.CMD")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(volume.file("CMD.CMD"));
        c.make();
        CommandSector sector;
        EXPECT_EQ(send_sectors(&sector, kSectorSize), 0u);
        EXPECT_EQ(volume.read_file("users-file"), users_file);
        // Nothing was created in place of a missing one.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(volume.file("CMD.CMD"))),
                  std::string(c.name) != "missing");
    }

    // Reads: a FIFO or a link in place of the bus window delivers nothing and does not block.
    std::filesystem::remove(volume.file("DUMP.ROM"));
    ASSERT_EQ(::mkfifo(volume.file("DUMP.ROM").c_str(), 0600), 0);
    std::uint8_t byte = 0;
    EXPECT_EQ(read_dump_rom(0xE000, &byte, 1), 0u);
    std::filesystem::remove(volume.file("DUMP.ROM"));
    volume.write_file("window", patterned_bytes(kWindowFileSize));
    std::filesystem::create_symlink(volume.file("window"), volume.file("DUMP.ROM"));
    EXPECT_EQ(read_dump_rom(0xE000, &byte, 1), 0u);
}

TEST_F(DeviceLinkTest, SendFailsWhenTheVolumeIsGone)
{
    device_drive = volume.path() + "/unplugged";
    CommandSector sector;
    EXPECT_EQ(send_sectors(&sector, kSectorSize), 0u);
    device_drive.clear();
    EXPECT_EQ(send_sectors(&sector, kSectorSize), 0u);
}

TEST_F(DeviceLinkTest, SendFailsWhenTheWriteFails)
{
    std::vector<CommandSector> batch(16);
    test::FileSizeLimit limit(4 * kSectorSize);
    EXPECT_EQ(send_sectors(batch.data(), 16 * kSectorSize), 0u);
}

struct WindowRead {
    const char* name;
    std::uint32_t offset;
    std::uint32_t count;
    std::size_t destination_shift;  // makes the destination unaligned
};

class WindowReadTest : public DeviceLinkTest, public testing::WithParamInterface<WindowRead> {};

TEST_P(WindowReadTest, DeliversTheBytesAtTheOffset)
{
    const WindowRead& read = GetParam();
    std::vector<std::uint8_t> destination(read.count + read.destination_shift + 16, 0xEE);
    std::uint8_t* into = destination.data() + read.destination_shift;
    EXPECT_EQ(read_dump_rom(read.offset, into, read.count), read.count);
    const std::vector<std::uint8_t> expected = patterned_bytes(kWindowFileSize);
    EXPECT_TRUE(std::equal(into, into + read.count, expected.begin() + read.offset));
    // Nothing beyond count, even though small reads move 1024 bytes.
    EXPECT_EQ(into[read.count], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Reads, WindowReadTest,
                         testing::Values(WindowRead{"OneByte", 0xE000, 1, 0}, WindowRead{"Identity", 0x8000, 16, 0},
                                         WindowRead{"JustBelowMinimum", 0x0000, 1023, 3},
                                         WindowRead{"Minimum", 0x0200, 1024, 0},
                                         WindowRead{"InfoWindow", 0xE000, 8192, 0},
                                         WindowRead{"Bank", 0x8000, 16384, 0},
                                         WindowRead{"UnalignedDestination", 0xC000, 8192, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeviceLinkTest, FailedReadsReportZeroAndLeaveTheDestination)
{
    struct Case {
        const char* name;
        std::string path;
        std::uint32_t offset;
    };
    const Case cases[] = {
        {"missing file", volume.file("V-DRIVER.DMP"), 0},
        {"directory", volume.path(), 0},
        {"past the end", volume.file("DUMP.ROM"), kWindowFileSize},
    };
    for (const Case& c : cases) {
        for (std::uint32_t count : {16u, 4096u}) {
            std::vector<std::uint8_t> destination(count, 0xEE);
            EXPECT_EQ(read_window(c.path, destination.data(), count, c.offset), 0u) << c.name << " " << count;
            EXPECT_EQ(destination, std::vector<std::uint8_t>(count, 0xEE)) << c.name << " " << count;
        }
    }
    EXPECT_EQ(read_window(volume.file("DUMP.ROM"), nullptr, 16, 0), 0u);
}

TEST_F(DeviceLinkTest, ReadMeetingTheEndOfTheFileReportsWhatItGot)
{
    std::vector<std::uint8_t> destination(4096, 0xEE);
    EXPECT_EQ(read_dump_rom(kWindowFileSize - 512, destination.data(), 16), 16u);
    EXPECT_EQ(read_dump_rom(kWindowFileSize - 512, destination.data(), 4096), 512u);
    volume.write_file("SHORT.BIN", patterned_bytes(10));
    EXPECT_EQ(read_window(volume.file("SHORT.BIN"), destination.data(), 16, 0), 10u);
}

TEST_F(DeviceLinkTest, ReadsSeeTheDevicesLatestBytes)
{
    std::uint8_t byte = 0;
    ASSERT_EQ(read_dump_rom(0xE000, &byte, 1), 1u);
    std::vector<std::uint8_t> changed = patterned_bytes(kWindowFileSize);
    changed[0xE000] = static_cast<std::uint8_t>(byte + 1);
    volume.write_file("DUMP.ROM", changed);
    ASSERT_EQ(read_dump_rom(0xE000, &byte, 1), 1u);
    EXPECT_EQ(byte, changed[0xE000]);
}

// procfs refuses direct I/O; the read falls back to an ordinary one.
TEST(WindowReadFallback, WorksWhereDirectIoIsRefused)
{
    std::ifstream in("/proc/version");
    std::string expected;
    std::getline(in, expected);
    ASSERT_GE(expected.size(), 16u);
    char destination[16] = {};
    EXPECT_EQ(read_window("/proc/version", reinterpret_cast<std::uint8_t*>(destination), 16, 0), 16u);
    EXPECT_EQ(std::string(destination, 16), expected.substr(0, 16));
}

TEST_F(DeviceLinkTest, KeyRequestSendsOneSectorAndReadsTheReplyAtZero)
{
    std::vector<std::uint8_t> info = patterned_bytes(0x9000);
    volume.write_file("V-DRIVER.DMP", info);
    std::uint8_t reply[16] = {};
    EXPECT_EQ(request_transfer_key(reply, sizeof reply), 1);
    EXPECT_TRUE(std::equal(reply, reply + 16, info.begin()));
    const std::vector<CommandSector> sent = volume.command_sectors();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group(), 0xF0);
    EXPECT_EQ(sent[0].opcode(), 0x04);
    EXPECT_EQ(sent[0].bytes[510], 0x54);
    EXPECT_EQ(sent[0].bytes[511], 0x36);
}

TEST_F(DeviceLinkTest, KeyRequestFailures)
{
    std::uint8_t reply[16] = {};
    // Request written, but no reply to read.
    EXPECT_EQ(request_transfer_key(reply, sizeof reply), 0);
    EXPECT_EQ(volume.command_sectors().size(), 1u);
    // Request cannot be written: nothing is read.
    volume.write_file("V-DRIVER.DMP", patterned_bytes(0x9000));
    device_drive = volume.path() + "/unplugged";
    EXPECT_EQ(request_transfer_key(reply, sizeof reply), 0);
    EXPECT_EQ(reply[1], 0);
}

}  // namespace
}  // namespace ziriri
