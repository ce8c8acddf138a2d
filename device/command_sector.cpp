#include "device/command_sector.h"

#include <array>
#include <cstring>

namespace ziriri {
namespace {

constexpr std::uint16_t kCrcPolynomial = 0x1021;
constexpr std::size_t kCrcSlices = 8;

using CrcTable = std::array<std::uint16_t, 256>;

// Table k holds the CRC of a byte followed by k zero bytes, so that eight
// bytes fold into the register with eight independent look-ups.
constexpr std::array<CrcTable, kCrcSlices> make_crc_tables()
{
    std::array<CrcTable, kCrcSlices> tables{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t reg = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000) ? static_cast<std::uint16_t>((reg << 1) ^ kCrcPolynomial)
                                 : static_cast<std::uint16_t>(reg << 1);
        tables[0][i] = reg;
    }
    for (std::size_t k = 1; k < kCrcSlices; ++k) {
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint16_t previous = tables[k - 1][i];
            tables[k][i] = static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
        }
    }
    return tables;
}

constexpr auto kCrcTables = make_crc_tables();

constexpr std::uint16_t crc_byte(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>((crc << 8) ^ kCrcTables[0][((crc >> 8) ^ byte) & 0xFF]);
}

// The register after a run of zero bytes, split by the register's high and
// low byte (the CRC is linear): sector padding is passed over in one step.
constexpr std::size_t kZeroRun = 64;

constexpr std::array<CrcTable, 2> make_zero_run_tables()
{
    std::array<CrcTable, 2> tables{};
    for (unsigned v = 0; v < 256; ++v) {
        std::uint16_t high = static_cast<std::uint16_t>(v << 8);
        std::uint16_t low = static_cast<std::uint16_t>(v);
        for (std::size_t n = 0; n < kZeroRun; ++n) {
            high = crc_byte(high, 0);
            low = crc_byte(low, 0);
        }
        tables[0][v] = high;
        tables[1][v] = low;
    }
    return tables;
}

constexpr auto kZeroRunTables = make_zero_run_tables();

bool is_zero_run(const std::uint8_t* b)
{
    for (std::size_t at = 0; at < kZeroRun; at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, b + at, sizeof word);
        if (word != 0)
            return false;
    }
    return true;
}

// Most of a sector is zero padding; eight zero bytes only move the register.
std::uint16_t crc_eight(std::uint16_t crc, const std::uint8_t* b)
{
    const auto& t = kCrcTables;
    const std::uint8_t high = static_cast<std::uint8_t>(crc >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(crc);
    std::uint64_t word;
    std::memcpy(&word, b, sizeof word);
    if (word == 0)
        return t[7][high] ^ t[6][low];
    return t[7][b[0] ^ high] ^ t[6][b[1] ^ low] ^ t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^ t[2][b[5]] ^
           t[1][b[6]] ^ t[0][b[7]];
}

}  // namespace

std::uint16_t crc16_xmodem(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0;
    std::size_t i = 0;
    while (i + kCrcSlices <= length) {
        if (i + kZeroRun <= length && is_zero_run(data + i)) {
            crc = kZeroRunTables[0][crc >> 8] ^ kZeroRunTables[1][crc & 0xFF];
            i += kZeroRun;
            continue;
        }
        crc = crc_eight(crc, data + i);
        i += kCrcSlices;
    }
    for (; i < length; ++i)
        crc = crc_byte(crc, data[i]);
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
