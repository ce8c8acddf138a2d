// A temporary directory standing in for the device volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/command_sector.h"

namespace ziriri::test {

class TempVolume {
public:
    TempVolume();
    ~TempVolume();
    TempVolume(const TempVolume&) = delete;
    TempVolume& operator=(const TempVolume&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read_file(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> entries() const;
    // The command file cut into sectors; the file is emptied afterwards, as
    // the device takes each batch.
    std::vector<CommandSector> command_sectors() const;

private:
    std::string path_;
};

// Caps the size of files this process writes, so that writes fail halfway
// (even as root); restores the old limit when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t saved_current_ = 0;
    void (*saved_handler_)(int) = nullptr;
};

// Bytes 0, 1, 2 ... (mod 251, so no power-of-two period hides a misplaced read).
std::vector<std::uint8_t> patterned_bytes(std::size_t size);

}  // namespace ziriri::test
