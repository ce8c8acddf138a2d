#include "device/command_sector.h"

#include <array>

namespace ziriri {
namespace {

constexpr std::uint16_t kCrcPolynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> make_crc_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t reg = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000) ? static_cast<std::uint16_t>((reg << 1) ^ kCrcPolynomial)
                                 : static_cast<std::uint16_t>(reg << 1);
        table[i] = reg;
    }
    return table;
}

constexpr auto kCrcTable = make_crc_table();

}  // namespace

std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

std::uint16_t CommandSector::crc() const
{
    return static_cast<std::uint16_t>((bytes[kSectorCrcAt] << 8) | bytes[kSectorCrcAt + 1]);
}

void CommandSector::set_command(CommandGroup g, CommandOpcode op)
{
    bytes[kSectorGroupAt] = static_cast<std::uint8_t>(g);
    bytes[kSectorOpcodeAt] = static_cast<std::uint8_t>(op);
}

void CommandSector::set_address16(std::uint32_t address)
{
    bytes[kSectorAddressAt] = static_cast<std::uint8_t>(address);
    bytes[kSectorAddressAt + 1] = static_cast<std::uint8_t>(address >> 8);
}

void CommandSector::set_length(std::uint16_t length)
{
    bytes[kSectorLengthAt] = static_cast<std::uint8_t>(length);
    bytes[kSectorLengthAt + 1] = static_cast<std::uint8_t>(length >> 8);
}

std::uint32_t CommandSector::read_u32(std::size_t at) const
{
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void stamp_sector(CommandSector& sector)
{
    sector.bytes[kSectorTagAt] = kSectorTag;
    const std::uint16_t crc = crc16_xmodem(sector.bytes, kSectorCrcAt);
    sector.bytes[kSectorCrcAt] = static_cast<std::uint8_t>(crc >> 8);
    sector.bytes[kSectorCrcAt + 1] = static_cast<std::uint8_t>(crc);
}

bool sector_is_stamped(const CommandSector& sector)
{
    return sector.bytes[kSectorTagAt] == kSectorTag && crc16_xmodem(sector.bytes, kSectorCrcAt) == sector.crc();
}

}  // namespace ziriri
