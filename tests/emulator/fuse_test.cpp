// The emulator as the driver meets it: a FUSE volume read with O_DIRECT and written synchronously.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "emulator/device.h"
#include "tests/emulator/sectors.h"
#include "tests/support/devsim_mount.h"

namespace ziriri::devsim {
namespace {

using namespace test;
using ziriri::testing::DevsimMount;
using ziriri::testing::DevsimOptions;
constexpr std::size_t kAlign = 4096;
constexpr std::size_t kMinimumRead = 1024;

struct AlignedBuffer {
    explicit AlignedBuffer(std::size_t size)
        : bytes(static_cast<std::uint8_t*>(std::aligned_alloc(kAlign, (size + kAlign - 1) / kAlign * kAlign)))
    {
    }
    ~AlignedBuffer() { std::free(bytes); }
    std::uint8_t* bytes;
};

// Reads as the driver does: O_DIRECT, at least 1024 bytes moved; -errno on failure.
long read_direct(const std::string& path, std::uint64_t offset, std::vector<std::uint8_t>* out, std::size_t count)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0)
        return -errno;
    const std::size_t moved = std::max(count, kMinimumRead);
    AlignedBuffer buffer(moved);
    const ssize_t got = ::pread(fd, buffer.bytes, moved, static_cast<off_t>(offset));
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return -error;
    out->assign(buffer.bytes, buffer.bytes + std::min<std::size_t>(count, static_cast<std::size_t>(got)));
    return static_cast<long>(out->size());
}

// Sends one batch as the driver does: create/truncate, one write, fdatasync, close.
long send_batch(const std::string& volume, const std::vector<CommandSector>& sectors)
{
    const int fd = ::open((volume + "/" + kCommandFileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -errno;
    std::vector<std::uint8_t> bytes;
    for (const CommandSector& sector : sectors)
        bytes.insert(bytes.end(), sector.bytes, sector.bytes + kSectorSize);
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    const int synced = ::fdatasync(fd);
    ::close(fd);
    if (written < 0)
        return -error;
    return synced == 0 ? static_cast<long>(written) : -EIO;
}

class FuseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!ziriri::testing::fuse_available(&why))
            GTEST_SKIP() << "FUSE is not usable here: " << why;
    }
    std::unique_ptr<DevsimMount> mount(DevsimOptions options)
    {
        auto volume = std::make_unique<DevsimMount>(options);
        EXPECT_TRUE(volume->ok()) << volume->error();
        return volume;
    }
    static std::string window(const DevsimMount& volume) { return volume.path() + "/" + kWindowFileName; }
    static std::string info(const DevsimMount& volume) { return volume.path() + "/" + kInfoFileName; }
    static std::uint8_t bus(const DevsimMount& volume, std::uint16_t address)
    {
        std::vector<std::uint8_t> bytes;
        return read_direct(window(volume), address & ~0x1FFu, &bytes, 1024) == 1024 ? bytes[address & 0x1FF] : 0;
    }
};

// The processes whose command line names the folder (the emulator and its unmount helper).
std::vector<pid_t> processes_naming(const std::string& text)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that ends while it is read fails the read: it names nothing.
        std::string line;
        try {
            std::ifstream cmdline(entry.path() / "cmdline");
            line.assign(std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;
        }
        if (line.find(text) != std::string::npos && std::stoi(name) != ::getpid())
            found.push_back(std::stoi(name));
    }
    return found;
}

bool mounted(const std::string& path)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line))
        if (line.find(" " + path + " ") != std::string::npos)
            return true;
    return false;
}

TEST_F(FuseTest, IdentityReadWithDirectIo)
{
    auto volume = mount({ziriri::testing::demo_image("nrom.nes"), "", {"--identity", "0x1234", "--identity-byte", "7"}});
    ASSERT_TRUE(volume->ok());
    std::vector<std::uint8_t> block;
    ASSERT_EQ(read_direct(info(*volume), kIdentityAt, &block, kIdentitySize), static_cast<long>(kIdentitySize));
    EXPECT_EQ(block[0], 0x34);
    EXPECT_EQ(block[1], 0x12);
    EXPECT_EQ(block[2], 7);
    EXPECT_TRUE(volume->unmount());
}

TEST_F(FuseTest, BatchThenWindowReadSeesTheBankSwitch)
{
    auto volume = mount({ziriri::testing::demo_image("mmc3.nes"), "", {"--verbose"}});
    ASSERT_TRUE(volume->ok());
    ASSERT_EQ(send_batch(volume->path(), {init(), cpu_write(0x8000, 6), cpu_write(0x8001, 5)}), 3 * 512);
    std::vector<std::uint8_t> bank;
    ASSERT_EQ(read_direct(window(*volume), 0x8000, &bank, 8192), 8192);
    // The demo images tag each 1 KiB block: 'P', image number, block index.
    EXPECT_EQ(bank[0], 'P');
    EXPECT_EQ(bank[3], 5 * 8);
    ASSERT_EQ(send_batch(volume->path(), {cpu_write(0x8001, 6)}), 512);
    EXPECT_EQ(bus(*volume, 0x8003), 6 * 8);
    EXPECT_NE(volume->log().find("CpuWrite 0x8001 = 0x06"), std::string::npos) << volume->log();
}

TEST_F(FuseTest, LargeBatchCrossesRequestBoundaries)
{
    auto volume = mount({ziriri::testing::demo_image("mmc3.nes"), "", {}});
    ASSERT_TRUE(volume->ok());
    std::vector<CommandSector> sectors = {init(), cpu_write(0xA001, 0x80)};
    for (std::uint32_t i = 0; i < 8192; ++i)
        sectors.push_back(cpu_write(static_cast<std::uint16_t>(0x6000 + i), static_cast<std::uint8_t>(i * 5 + 3)));
    ASSERT_EQ(send_batch(volume->path(), sectors), static_cast<long>(sectors.size() * 512));
    std::vector<std::uint8_t> ram;
    ASSERT_EQ(read_direct(window(*volume), 0x6000, &ram, 8192), 8192);
    for (std::uint32_t i = 0; i < 8192; ++i)
        ASSERT_EQ(ram[i], static_cast<std::uint8_t>(i * 5 + 3)) << "offset " << i;
    EXPECT_EQ(volume->log().find("rejected"), std::string::npos) << volume->log();
}

TEST_F(FuseTest, RejectedSectorIsLogged)
{
    auto volume = mount({ziriri::testing::demo_image("uxrom.nes"), "", {"--power-on", "zero"}});
    ASSERT_TRUE(volume->ok());
    CommandSector damaged = cpu_write(0x8000, 3);
    damaged.bytes[kSectorCrcAt] ^= 0xFF;
    EXPECT_EQ(send_batch(volume->path(), {init(), damaged}), 1024);
    EXPECT_EQ(bus(*volume, 0x8003), 0);  // still bank 0: block 0 tag
    EXPECT_NE(volume->log().find("CRC mismatch"), std::string::npos) << volume->log();
}

TEST_F(FuseTest, BatteryRamPersistsAcrossMounts)
{
    const std::string folder = ::testing::TempDir() + "devsim_persist_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string image = folder + "/game.nes";
    std::filesystem::copy_file(ziriri::testing::demo_image("mmc1.nes"), image,
                               std::filesystem::copy_options::overwrite_existing);
    {
        // At zero power-on the MMC1's RAM is enabled.
        auto volume = mount({image, "", {"--power-on", "zero"}, false});
        ASSERT_TRUE(volume->ok());
        ASSERT_EQ(send_batch(volume->path(), {init(), cpu_write(0x6010, 0x42)}), 1024);
        EXPECT_TRUE(volume->unmount());
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/game.sav"));
    {
        auto volume = mount({image, "", {"--power-on", "zero"}, false});
        ASSERT_TRUE(volume->ok());
        ASSERT_EQ(send_batch(volume->path(), {init()}), 512);
        EXPECT_EQ(bus(*volume, 0x6010), 0x42);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(FuseTest, FlashBoardProgramsAndDumpsBack)
{
    auto volume = mount({"", "flash-nrom", {"--key", "0102030405060708", "--chip-erase-ms", "0"}});
    ASSERT_TRUE(volume->ok());
    const std::uint8_t key[kTransferKeySize] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> chunk(480);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<std::uint8_t>(0xC0 ^ i);
    ASSERT_EQ(send_batch(volume->path(), {init(), key_request()}), 1024);
    std::vector<std::uint8_t> reply;
    ASSERT_EQ(read_direct(info(*volume), 0, &reply, 16), 16);
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 8), std::vector<std::uint8_t>(key, key + 8));
    ASSERT_EQ(send_batch(volume->path(), {nrom_flash_configure(), program(CommandOpcode::PrgProgram, 0xE000, chunk, key)}),
              1024);
    std::vector<std::uint8_t> dumped;
    ASSERT_EQ(read_direct(window(*volume), 0xE000, &dumped, 480), 480);
    EXPECT_EQ(dumped, chunk);
}

TEST_F(FuseTest, Faults)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void(const DevsimMount&)> check;
    } cases[] = {
        {"empty slot", {"--empty-slot"},
         [](const DevsimMount& v) {
             ASSERT_EQ(send_batch(v.path(), {init()}), 512);
             std::vector<std::uint8_t> bytes;
             ASSERT_EQ(read_direct(window(v), 0xE000, &bytes, 8192), 8192);
             EXPECT_EQ(bytes, std::vector<std::uint8_t>(8192, 0xFF));
         }},
        {"reads off block boundaries", {},
         [](const DevsimMount& v) {
             ASSERT_EQ(send_batch(v.path(), {init()}), 512);
             std::vector<std::uint8_t> bytes;
             EXPECT_EQ(read_direct(window(v), 0xE001, &bytes, 16), -EINVAL);
             EXPECT_EQ(read_direct(window(v), 0xE000, &bytes, 1500), -EINVAL);
             EXPECT_EQ(read_direct(window(v), 0xE000, &bytes, 1536), 1536);
         }},
        {"unstable window", {"--unstable"},
         [](const DevsimMount& v) {
             ASSERT_EQ(send_batch(v.path(), {init()}), 512);
             std::vector<std::uint8_t> first;
             std::vector<std::uint8_t> second;
             ASSERT_EQ(read_direct(window(v), 0xE000, &first, 8192), 8192);
             ASSERT_EQ(read_direct(window(v), 0xE000, &second, 8192), 8192);
             EXPECT_NE(first, second);
         }},
        {"unplug after two opens", {"--unplug-after", "2"},
         [](const DevsimMount& v) {
             std::vector<std::uint8_t> bytes;
             EXPECT_EQ(read_direct(info(v), kIdentityAt, &bytes, 16), 16);
             EXPECT_EQ(send_batch(v.path(), {init()}), 512);
             EXPECT_EQ(read_direct(window(v), 0xE000, &bytes, 16), -EIO);
             EXPECT_EQ(read_direct(info(v), kIdentityAt, &bytes, 16), -EIO);
             EXPECT_EQ(send_batch(v.path(), {init()}), -EIO);
         }},
        {"latency of a slow USB device", {"--latency-us", "1000"},
         [](const DevsimMount& v) {
             ASSERT_EQ(send_batch(v.path(), {init()}), 512);
             std::vector<std::uint8_t> bytes;
             EXPECT_EQ(read_direct(window(v), 0xE000, &bytes, 8192), 8192);
         }},
        {"command write failure", {"--fail-cmd-after", "1"},
         [](const DevsimMount& v) {
             EXPECT_EQ(send_batch(v.path(), {init()}), 512);
             EXPECT_EQ(send_batch(v.path(), {cpu_write(0x8000, 1)}), -EIO);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto volume = mount({ziriri::testing::demo_image("nrom.nes"), "", c.args});
        ASSERT_TRUE(volume->ok());
        c.check(*volume);
        EXPECT_TRUE(volume->unmount());
    }
}

TEST_F(FuseTest, FlashedChipsAreWrittenBackOnlyWhenAsked)
{
    const std::uint8_t key[kTransferKeySize] = {};
    const std::string folder = ::testing::TempDir() + "devsim_writeback_" + std::to_string(::getpid());
    const std::string image = folder + "/flash.nes";
    std::vector<std::uint8_t> original;
    ASSERT_TRUE(read_file(ziriri::testing::demo_image("flash-nrom.nes"), &original));
    for (const bool write_back : {false, true}) {
        SCOPED_TRACE(write_back ? "--write-back" : "image untouched");
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(write_file(image, original));
        std::vector<std::string> args = {"--key", "0000000000000000"};
        if (write_back)
            args.push_back("--write-back");
        auto volume = mount({image, "flash-nrom", args, false});
        ASSERT_TRUE(volume->ok());
        ASSERT_EQ(send_batch(volume->path(), {init(), key_request(), nrom_flash_configure(),
                                              program(CommandOpcode::PrgProgram, 0x8000, {0x00, 0x00}, key)}),
                  4 * 512);
        EXPECT_TRUE(volume->unmount());
        std::vector<std::uint8_t> after;
        ASSERT_TRUE(read_file(image, &after));
        std::vector<std::uint8_t> expected = original;
        if (write_back)
            expected[kInesHeaderSize] = expected[kInesHeaderSize + 1] = 0x00;
        EXPECT_EQ(after, expected);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(FuseTest, SigtermUnmountsCleanly)
{
    auto volume = mount({ziriri::testing::demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(volume->ok());
    pid_t emulator = 0;
    for (pid_t pid : processes_naming(volume->folder())) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        comm >> name;
        if (name == "ziriri-devsim")
            emulator = pid;
    }
    ASSERT_NE(emulator, 0);
    ASSERT_EQ(::kill(emulator, SIGTERM), 0);
    for (int i = 0; i < 250 && mounted(volume->path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(mounted(volume->path()));
    EXPECT_TRUE(volume->unmount());
}

TEST_F(FuseTest, EmulatorThatCannotStartIsReported)
{
    const struct {
        const char* name;
        DevsimOptions options;
        const char* reason;
    } cases[] = {
        {"unknown board", {"", "flash-axrom", {}}, "unknown board"},
        {"missing image", {"/nonexistent/game.nes", "", {}, false}, "cannot read"},
        {"unknown option", {"", "", {"--bogus"}}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        DevsimMount volume(c.options);
        EXPECT_FALSE(volume.ok()) << c.name;
        EXPECT_NE(volume.error().find(c.reason), std::string::npos) << c.name << ": " << volume.error();
        const std::string folder = volume.folder();
        volume.unmount();
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.name;
    }
}

TEST_F(FuseTest, UnmountLeavesNothingBehind)
{
    auto volume = mount({ziriri::testing::demo_image("nrom.nes"), "", {}});
    ASSERT_TRUE(volume->ok());
    const std::string folder = volume->folder();
    const std::string path = volume->path();
    EXPECT_TRUE(mounted(path));
    EXPECT_FALSE(processes_naming(folder).empty());
    EXPECT_TRUE(volume->unmount());
    EXPECT_FALSE(mounted(path));
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The unmount helper of --auto-unmount leaves when the emulator has gone.
    for (int i = 0; i < 100 && !processes_naming(folder).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(processes_naming(folder).empty());
}

TEST_F(FuseTest, ATestThatDiesTakesTheEmulatorWithIt)
{
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        DevsimMount volume({ziriri::testing::demo_image("nrom.nes"), "", {}});
        const std::string path = volume.ok() ? volume.folder() : std::string();
        (void)!::write(pipe_fds[1], path.c_str(), path.size());
        ::_exit(0);  // no destructor runs: as if the test had crashed
    }
    ::close(pipe_fds[1]);
    char text[512] = {};
    const ssize_t got = ::read(pipe_fds[0], text, sizeof text - 1);
    ::close(pipe_fds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(got, 0) << "the child could not mount";
    const std::string folder(text, static_cast<std::size_t>(got));
    const std::string path = folder + "/volume";
    for (int i = 0; i < 250 && (mounted(path) || !processes_naming(folder).empty()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(mounted(path));
    EXPECT_TRUE(processes_naming(folder).empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ziriri::devsim
