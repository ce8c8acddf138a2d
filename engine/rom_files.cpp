#include "engine/rom_files.h"

#include <zlib.h>

#include <algorithm>

#include "device/platform.h"

namespace ziriri {
namespace {

// iNES header layout:
//   0..3  "NES" 0x1A
//   4     PRG size in 16 KiB units (low 8 bits)
//   5     CHR size in 8 KiB units (low 8 bits)
//   6     bit 0 vertical, bit 1 battery, bit 3 four-screen, bits 4..7 mapper low nibble
//   7     bits 4..7 mapper high nibble
//   8..15 zero
constexpr std::uint8_t kInesMagic[] = {0x4E, 0x45, 0x53, 0x1A};
constexpr std::size_t kPrgUnitsAt = 4;
constexpr std::size_t kChrUnitsAt = 5;
constexpr std::size_t kFlagsAt = 6;
constexpr std::size_t kMapperHighAt = 7;
constexpr std::uint8_t kFlagVertical = 0x01;
constexpr std::uint8_t kFlagBattery = 0x02;
constexpr std::uint8_t kFlagFourScreen = 0x08;
constexpr std::int32_t kMirroringVertical = 0;
constexpr std::int32_t kMirroringFourScreen = 4;

}  // namespace

std::uint32_t crc32_of(const std::uint8_t* data, std::uint32_t length)
{
    if (data == nullptr || length == 0)
        return 0;
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, length));
}

void write_ines_header(std::uint8_t* header, std::int32_t prg_size, std::int32_t chr_size, std::int32_t mapper,
                       std::int32_t mirroring, std::int32_t ram_size)
{
    std::fill_n(header, kInesHeaderSize, 0);
    std::copy(std::begin(kInesMagic), std::end(kInesMagic), header);
    header[kPrgUnitsAt] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(prg_size) / kPrgUnit);
    header[kChrUnitsAt] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(chr_size) / kChrUnit);
    std::uint8_t flags = static_cast<std::uint8_t>((mapper & 0x0F) << 4);
    if (mirroring == kMirroringVertical)
        flags |= kFlagVertical;
    else if (mirroring == kMirroringFourScreen)
        flags |= kFlagFourScreen;
    if (ram_size != 0)
        flags |= kFlagBattery;
    header[kFlagsAt] = flags;
    header[kMapperHighAt] = static_cast<std::uint8_t>(mapper & 0xF0);
}

bool ines_magic_ok(const std::uint8_t* header)
{
    return std::equal(std::begin(kInesMagic), std::end(kInesMagic), header);
}

int ines_mapper(const std::uint8_t* header)
{
    return (header[kMapperHighAt] & 0xF0) | (header[kFlagsAt] >> 4);
}

std::uint32_t ines_prg_size(const std::uint8_t* header)
{
    return header[kPrgUnitsAt] * kPrgUnit;
}

std::uint32_t ines_chr_size(const std::uint8_t* header)
{
    return header[kChrUnitsAt] * kChrUnit;
}

int file_read_at(const std::string& path, std::uint8_t* buffer, std::uint32_t count, std::uint32_t offset)
{
    if (buffer == nullptr)
        return 0;
    const std::int64_t got = platform().read_file_at(path, buffer, count, offset);
    return got < 0 ? 0 : static_cast<int>(got);
}

int file_write_new(const std::string& path, const std::uint8_t* buffer, std::uint32_t count)
{
    const std::int64_t written = platform().replace_file(path, buffer, count);
    if (written == -1)
        return 0;
    return written < 0 ? -1 : static_cast<int>(written);
}

std::int64_t file_length(const std::string& path)
{
    return platform().file_size(path);
}

}  // namespace ziriri
