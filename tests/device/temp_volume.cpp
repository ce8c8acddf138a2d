#include "tests/device/temp_volume.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ziriri::test {

TempVolume::TempVolume()
{
    // Under /var/tmp so that direct I/O meets a disk file system, as on the device.
    std::string pattern = "/var/tmp/ziriri-volume-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    path_ = pattern;
}

TempVolume::~TempVolume()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempVolume::write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempVolume::read_file(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempVolume::exists(const std::string& name) const
{
    return std::filesystem::exists(file(name));
}

std::vector<std::string> TempVolume::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    return names;
}

std::vector<CommandSector> TempVolume::command_sectors() const
{
    const std::vector<std::uint8_t> bytes = read_file("CMD.CMD");
    // The device takes the batch: the next one starts on an empty file.
    write_file("CMD.CMD", {});
    EXPECT_EQ(bytes.size() % kSectorSize, 0u);
    std::vector<CommandSector> sectors(bytes.size() / kSectorSize);
    if (!sectors.empty())
        std::memcpy(sectors.data(), bytes.data(), sectors.size() * kSectorSize);
    return sectors;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_current_ = limit.rlim_cur;
    // The write reports EFBIG instead of the signal ending the process.
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "setrlimit: " << std::strerror(errno);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = saved_current_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, saved_handler_);
}

std::vector<std::uint8_t> patterned_bytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

}  // namespace ziriri::test
