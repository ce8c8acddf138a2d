// iNES (.nes) images as the emulator loads and writes them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ziriri::devsim {

// Header layout (16 bytes):
//   0..3  "NES" 0x1A
//   4     PRG size in 16 KiB units
//   5     CHR size in 8 KiB units (0: CHR-RAM)
//   6     bit 0 vertical mirroring, bit 1 battery, bit 2 trainer, bit 3 four-screen, bits 4..7 mapper low
//   7     bits 4..7 mapper high
//   8     PRG-RAM size in 8 KiB units (0 means 8 KiB)
inline constexpr std::size_t kInesHeaderSize = 16;
inline constexpr std::size_t kInesTrainerSize = 512;
inline constexpr std::size_t kPrgUnit = 16 * 1024;
inline constexpr std::size_t kChrUnit = 8 * 1024;
inline constexpr std::size_t kRamUnit = 8 * 1024;

enum class Mirroring { Horizontal, Vertical, FourScreen };

struct InesImage {
    int mapper = 0;
    Mirroring mirroring = Mirroring::Horizontal;
    bool battery = false;
    // Header byte 8 as found; 0 means 8 KiB.
    std::uint8_t ram_units = 0;
    std::vector<std::uint8_t> prg;
    std::vector<std::uint8_t> chr;
};

inline std::size_t ram_size(const InesImage& image)
{
    return (image.ram_units == 0 ? 1 : image.ram_units) * kRamUnit;
}

bool parse_ines(const std::vector<std::uint8_t>& bytes, InesImage* image, std::string* error);
std::vector<std::uint8_t> build_ines(const InesImage& image);

bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes);
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace ziriri::devsim
