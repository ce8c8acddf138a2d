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
//   7     bits 4..7 mapper high; bits 2..3 = 2 marks NES 2.0
//   8     iNES: PRG-RAM size in 8 KiB units (0 means 8 KiB)
//         NES 2.0: bits 0..3 mapper bits 8..11, bits 4..7 submapper
//   9     NES 2.0: bits 0..3 PRG size high, bits 4..7 CHR size high (in units)
//   10    NES 2.0: bits 0..3 PRG-RAM, bits 4..7 PRG-NVRAM: 64 << n bytes (0: none)
//   11    NES 2.0: bits 0..3 CHR-RAM, bits 4..7 CHR-NVRAM, likewise
inline constexpr std::size_t kInesHeaderSize = 16;
inline constexpr std::size_t kInesTrainerSize = 512;
inline constexpr std::size_t kPrgUnit = 16 * 1024;
inline constexpr std::size_t kChrUnit = 8 * 1024;
inline constexpr std::size_t kRamUnit = 8 * 1024;

enum class Mirroring { Horizontal, Vertical, FourScreen };

struct InesImage {
    int mapper = 0;
    bool nes2 = false;
    int submapper = 0;
    // NES 2.0 memory sizes in bytes (0: none, or not stated by an iNES header).
    std::size_t prg_ram = 0;
    std::size_t prg_nvram = 0;
    std::size_t chr_ram = 0;
    Mirroring mirroring = Mirroring::Horizontal;
    bool battery = false;
    // Header byte 8 as found; 0 means 8 KiB.
    std::uint8_t ram_units = 0;
    std::vector<std::uint8_t> prg;
    std::vector<std::uint8_t> chr;
};

// The save memory the cartridge carries: NES 2.0 states it, iNES gives byte 8.
inline std::size_t ram_size(const InesImage& image)
{
    if (image.nes2)
        return image.prg_nvram ? image.prg_nvram : image.prg_ram;
    return (image.ram_units == 0 ? 1 : image.ram_units) * kRamUnit;
}

bool parse_ines(const std::vector<std::uint8_t>& bytes, InesImage* image, std::string* error);
std::vector<std::uint8_t> build_ines(const InesImage& image);

bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes);
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace ziriri::devsim
