// The 512-byte command record the host writes into the device's command file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ziriri {

// Byte layout of one CommandSector (multi-byte fields little-endian, crc big-endian):
//   0        tag      'Z', stamped by the sender
//   1        group    CommandGroup
//   2        opcode   CommandOpcode
//   3        param    adapter mode for Init, else 0
//   4..7     address  bus address of the first payload byte (only 4..5 used)
//   8..11    length   payload bytes in data (only 8..9 used)
//   12..491  data     payload, unused bytes 0
//   492..509          always 0
//   510..511 crc      CRC-16/XMODEM of bytes 0..509, high byte first
inline constexpr std::size_t kSectorSize = 512;
inline constexpr std::size_t kSectorTagAt = 0;
inline constexpr std::size_t kSectorGroupAt = 1;
inline constexpr std::size_t kSectorOpcodeAt = 2;
inline constexpr std::size_t kSectorParamAt = 3;
inline constexpr std::size_t kSectorAddressAt = 4;
inline constexpr std::size_t kSectorLengthAt = 8;
inline constexpr std::size_t kSectorDataAt = 12;
inline constexpr std::size_t kSectorPayloadSize = 480;
inline constexpr std::size_t kSectorCrcAt = 510;
inline constexpr std::uint8_t kSectorTag = 'Z';

enum class CommandGroup : std::uint8_t {
    Cartridge = 0x0E,
    KeyExchange = 0xF0,
};

enum class CommandOpcode : std::uint8_t {
    Init = 0x01,
    KeyRequest = 0x04,
    CpuWrite = 0x05,
    CpuFlashWrite = 0x06,
    PpuWrite = 0x08,
    PrgProgram = 0x09,
    ChrProgram = 0x0A,
    FlashConfigure = 0x0B,
};

struct CommandSector {
    std::uint8_t bytes[kSectorSize] = {};

    std::uint8_t group() const { return bytes[kSectorGroupAt]; }
    std::uint8_t opcode() const { return bytes[kSectorOpcodeAt]; }
    std::uint8_t param() const { return bytes[kSectorParamAt]; }
    std::uint32_t address() const { return read_u32(kSectorAddressAt); }
    std::uint32_t length() const { return read_u32(kSectorLengthAt); }
    std::uint8_t* data() { return bytes + kSectorDataAt; }
    const std::uint8_t* data() const { return bytes + kSectorDataAt; }
    std::uint16_t crc() const;

    void set_command(CommandGroup g, CommandOpcode op);
    void set_param(std::uint8_t p) { bytes[kSectorParamAt] = p; }
    // The host fills only the low 16 bits of the address.
    void set_address16(std::uint32_t address);
    void set_length(std::uint16_t length);

private:
    std::uint32_t read_u32(std::size_t at) const;
};
static_assert(sizeof(CommandSector) == kSectorSize);

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final XOR.
std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length);

// Writes the tag, then the CRC over bytes 0..509.
void stamp_sector(CommandSector& sector);

// True when the tag is 'Z' and the CRC matches bytes 0..509.
bool sector_is_stamped(const CommandSector& sector);

}  // namespace ziriri
