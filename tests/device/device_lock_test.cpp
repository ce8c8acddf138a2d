#include "device/device_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/device/temp_volume.h"

namespace ziriri {
namespace {

using test::TempVolume;

// Another process that holds the device's lock under a name of its choosing
// (a terminal escape in it) until it is killed.
class OtherHolder {
public:
    OtherHolder(const std::string& command_file, const char* name)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_NAME, name);
            const int fd = ::open(command_file.c_str(), O_RDONLY);
            const char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] const ssize_t sent = ::write(ready[1], &byte, 1);
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OtherHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool locked() const { return locked_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

TEST(DeviceLock, IsTheCommandFileItselfAndLeavesNoFileBehind)
{
    TempVolume volume;
    volume.write_file("CMD.CMD", {});
    const auto before = volume.entries();
    {
        DeviceLock first;
        ASSERT_TRUE(first.acquire(volume.path())) << first.problem();
        // Nested in this process, also by another spelling of the same folder.
        DeviceLock nested;
        EXPECT_TRUE(nested.acquire(volume.path() + "/"));
        // Whatever the environment says, the same file is locked.
        ::setenv("TMPDIR", "/nonexistent", 1);
        ::setenv("XDG_RUNTIME_DIR", volume.path().c_str(), 1);
        DeviceLock other_environment;
        EXPECT_TRUE(other_environment.acquire(volume.path()));
        ::unsetenv("TMPDIR");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(volume.entries(), before);
    // Released: another process can take it now.
    OtherHolder other(volume.file("CMD.CMD"), "other");
    EXPECT_TRUE(other.locked());
}

TEST(DeviceLock, NamesAnotherHolderInPrintableCharactersOnly)
{
    TempVolume volume;
    volume.write_file("CMD.CMD", {});
    OtherHolder other(volume.file("CMD.CMD"), "x\x1b[2J\a");
    ASSERT_TRUE(other.locked());
    DeviceLock lock;
    EXPECT_FALSE(lock.acquire(volume.path()));
    EXPECT_TRUE(lock.problem().empty());
    EXPECT_EQ(lock.holder(), "x?[2J? (pid " + std::to_string(other.pid()) + ")");
}

TEST(DeviceLock, ACommandFileThatIsNoRegularFileIsAProblemNotARefusal)
{
    TempVolume volume;
    volume.write_file("target", {});
    ASSERT_EQ(::symlink(volume.file("target").c_str(), volume.file("CMD.CMD").c_str()), 0);
    DeviceLock lock;
    EXPECT_FALSE(lock.acquire(volume.path()));
    EXPECT_FALSE(lock.problem().empty());
    EXPECT_TRUE(lock.holder().empty());
}

TEST(PrintableText, KeepsPrintableAsciiOnly)
{
    EXPECT_EQ(printable_text("in use by x\x1b[2J\r\n\x7f\xc3\xa9"), "in use by x?[2J?????");
    EXPECT_EQ(printable_text(std::string(100, 'a'), 10), std::string(10, 'a'));
}

}  // namespace
}  // namespace ziriri
