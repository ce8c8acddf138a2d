#include "tests/support/devsim_mount.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ziriri::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kMountTimeout = 10s;
constexpr auto kExitTimeout = 5s;
constexpr auto kPollStep = 10ms;
constexpr char kFusermount[] = "fusermount3";

bool find_in_path(const std::string& program, std::string* found)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            *found = candidate;
            return true;
        }
    }
    return false;
}

// Runs a program with arguments and waits for it; true when it exits with 0.
bool run_program(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool is_mount_point(const std::string& path)
{
    struct stat inner{};
    struct stat outer{};
    if (::stat(path.c_str(), &inner) != 0)
        return errno == ENOTCONN || errno == EIO;  // a mount whose server is gone
    if (::stat((path + "/..").c_str(), &outer) != 0)
        return false;
    return inner.st_dev != outer.st_dev;
}

// Waits up to the timeout for the child; true when it ended (its status in *status).
bool wait_child(pid_t pid, std::chrono::milliseconds timeout, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

}  // namespace

bool fuse_available(std::string* why)
{
    const int fd = ::open("/dev/fuse", O_RDWR);
    if (fd < 0) {
        *why = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    std::string found;
    if (!find_in_path(kFusermount, &found)) {
        *why = "fusermount3 is not installed";
        return false;
    }
    return true;
}

std::string demo_image(const std::string& name)
{
    return std::string(ZIRIRI_DEMO_DIR) + "/" + name;
}

std::string devsim_executable()
{
    return ZIRIRI_DEVSIM_EXECUTABLE;
}

bool make_test_image(const std::string& path, const TestImage& image, std::string* why)
{
    std::vector<std::string> args = {ZIRIRI_PYTHON, ZIRIRI_DEMO_GENERATOR, "--single", path,
                                     "--mapper", std::to_string(image.mapper),
                                     "--prg", std::to_string(image.prg_size),
                                     "--chr", std::to_string(image.chr_size),
                                     "--number", std::to_string(image.number)};
    if (image.battery)
        args.push_back("--battery");
    if (run_program(args))
        return true;
    *why = "the demo generator could not write " + path;
    return false;
}

DevsimMount::DevsimMount(const DevsimOptions& options)
{
    if (!fuse_available(&error_))
        return;
    mounted_ = start(options) && wait_until_mounted();
}

DevsimMount::~DevsimMount()
{
    unmount();
}

bool DevsimMount::start(const DevsimOptions& options)
{
    char pattern[] = "/tmp/ziriri-devsim-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error_ = std::string("cannot create a temporary folder: ") + std::strerror(errno);
        return false;
    }
    folder_ = pattern;
    mount_point_ = folder_ + "/volume";
    log_path_ = folder_ + "/devsim.log";
    fs::create_directory(mount_point_);
    image_ = options.image;
    if (options.copy_image && !options.image.empty()) {
        image_ = folder_ + "/" + fs::path(options.image).filename().string();
        std::error_code copy_error;
        if (!fs::copy_file(options.image, image_, copy_error)) {
            error_ = "cannot copy " + options.image + ": " + copy_error.message();
            return false;
        }
    }
    std::vector<std::string> args = {devsim_executable(), "--log", log_path_, "--auto-unmount"};
    if (!image_.empty())
        args.insert(args.end(), {"--image", image_});
    if (!options.board.empty())
        args.insert(args.end(), {"--board", options.board});
    args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
    // The suites run again under each answer an undriven bus may give; a
    // mount that names its own mode keeps it.
    if (const char* mode = std::getenv("ZIRIRI_DEVSIM_OPEN_BUS"); mode && *mode &&
        std::find(options.extra_args.begin(), options.extra_args.end(), "--open-bus") == options.extra_args.end())
        args.insert(args.end(), {"--open-bus", mode});
    args.push_back(mount_point_);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    child_ = ::fork();
    if (child_ < 0) {
        error_ = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    if (child_ == 0) {
        // A test that dies takes the emulator down with it; the emulator then unmounts itself.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int log = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return true;
}

bool DevsimMount::wait_until_mounted()
{
    const auto deadline = std::chrono::steady_clock::now() + kMountTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child_, &status, WNOHANG) == child_) {
            child_ = -1;
            error_ = "ziriri-devsim ended before mounting: " + log();
            return false;
        }
        if (is_mount_point(mount_point_))
            return true;
        std::this_thread::sleep_for(kPollStep);
    }
    error_ = "ziriri-devsim did not mount within 10 s: " + log();
    return false;
}

bool DevsimMount::unmount()
{
    if (folder_.empty())
        return true;
    bool clean = true;
    if (is_mount_point(mount_point_))
        clean = run_program({kFusermount, "-u", mount_point_});
    if (child_ > 0) {
        int status = 0;
        if (!wait_child(child_, kExitTimeout, &status)) {
            ::kill(child_, SIGKILL);
            wait_child(child_, kExitTimeout, &status);
            clean = false;
        } else {
            clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        child_ = -1;
    }
    if (is_mount_point(mount_point_)) {
        run_program({kFusermount, "-uz", mount_point_});
        ::umount2(mount_point_.c_str(), MNT_DETACH);
        clean = false;
    }
    mounted_ = false;
    if (!is_mount_point(mount_point_)) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
    return clean;
}

std::string DevsimMount::log() const
{
    std::ifstream in(log_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ziriri::testing
