// iNES images, save files and the CRC-32 that identifies data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ziriri {

inline constexpr std::size_t kInesHeaderSize = 16;
inline constexpr std::uint32_t kPrgUnit = 16384;
inline constexpr std::uint32_t kChrUnit = 8192;

// IEEE 802.3 CRC-32 (zlib's); 0 for no bytes.
std::uint32_t crc32_of(const std::uint8_t* data, std::uint32_t length);

// Writes the 16-byte header the driver puts in front of a dump.
void write_ines_header(std::uint8_t* header, std::int32_t prg_size, std::int32_t chr_size, std::int32_t mapper,
                       std::int32_t mirroring, std::int32_t ram_size);

// True when the header starts with "NES" 0x1A.
bool ines_magic_ok(const std::uint8_t* header);
// (byte 7 & 0xF0) | (byte 6 >> 4)
int ines_mapper(const std::uint8_t* header);
// Sizes the header announces: byte 4 x 16384 and byte 5 x 8192.
std::uint32_t ines_prg_size(const std::uint8_t* header);
std::uint32_t ines_chr_size(const std::uint8_t* header);

// Reads up to count bytes at offset; returns the bytes read, 0 when the
// buffer is null or the file cannot be opened.
int file_read_at(const std::string& path, std::uint8_t* buffer, std::uint32_t count, std::uint32_t offset);

// Replaces the file with count bytes, atomically: on any failure the old file
// stays as it was. Returns 0 when it cannot be created, -1 when the write
// fails, otherwise the bytes written.
int file_write_new(const std::string& path, const std::uint8_t* buffer, std::uint32_t count);

// Length of a file, or -1 when it cannot be examined.
std::int64_t file_length(const std::string& path);

}  // namespace ziriri
