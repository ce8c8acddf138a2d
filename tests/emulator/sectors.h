// Builds command sectors the way the host does, for driving the emulated device.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "device/blowfish_le.h"
#include "device/command_sector.h"

namespace ziriri::devsim::test {

inline CommandSector command(CommandGroup group, CommandOpcode opcode, std::uint16_t address = 0,
                             std::uint16_t length = 0, std::initializer_list<std::uint8_t> data = {},
                             std::uint8_t param = 0)
{
    CommandSector sector;
    sector.set_command(group, opcode);
    sector.set_param(param);
    sector.set_address16(address);
    sector.set_length(length);
    std::uint8_t* out = sector.data();
    for (std::uint8_t byte : data)
        *out++ = byte;
    stamp_sector(sector);
    return sector;
}

inline CommandSector init(std::uint8_t mode = 0)
{
    return command(CommandGroup::Cartridge, CommandOpcode::Init, 0, 0, {}, mode);
}

inline CommandSector key_request()
{
    return command(CommandGroup::KeyExchange, CommandOpcode::KeyRequest);
}

inline CommandSector cpu_write(std::uint16_t address, std::uint8_t value)
{
    return command(CommandGroup::Cartridge, CommandOpcode::CpuWrite, address, 1, {value});
}

inline CommandSector cpu_flash_write(std::uint16_t address, std::uint8_t value)
{
    return command(CommandGroup::Cartridge, CommandOpcode::CpuFlashWrite, address, 1, {value});
}

inline CommandSector ppu_write(std::uint16_t address, std::uint8_t value)
{
    return command(CommandGroup::Cartridge, CommandOpcode::PpuWrite, address, 1, {value});
}

// A block program as the host sends it: bytes 0..7 enciphered under the key.
inline CommandSector program(CommandOpcode opcode, std::uint16_t address, const std::vector<std::uint8_t>& chunk,
                             const std::uint8_t key[kTransferKeySize])
{
    CommandSector sector;
    sector.set_command(CommandGroup::Cartridge, opcode);
    sector.set_address16(address);
    sector.set_length(static_cast<std::uint16_t>(chunk.size()));
    std::copy(chunk.begin(), chunk.end(), sector.data());
    LittleEndianBlowfish cipher;
    cipher.set_key(key);
    cipher.encipher(sector.data(), kCipherBlockSize);
    stamp_sector(sector);
    return sector;
}

// The JEDEC cycles a script sends for one command, as (chip address, value) pairs.
struct Cycle {
    std::uint16_t address;
    std::uint8_t value;
};

// FlashConfigure with the four unlock addresses (PRG first, second; CHR first, second).
inline CommandSector flash_configure(std::uint16_t prg1, std::uint16_t prg2, std::uint16_t chr1, std::uint16_t chr2)
{
    const auto lo = [](std::uint16_t v) { return static_cast<std::uint8_t>(v); };
    const auto hi = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
    return command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 0,
                   {lo(prg1), hi(prg1), 0, 0, lo(prg2), hi(prg2), 0, 0, lo(chr1), hi(chr1), 0, 0, lo(chr2), hi(chr2), 0, 0});
}

// The unlock addresses of the flash-nrom board.
inline CommandSector nrom_flash_configure()
{
    return flash_configure(0xD555, 0xAAAA, 0x1555, 0x0AAA);
}

inline std::vector<Cycle> unlock_then(std::uint16_t at5555, std::uint16_t at2aaa, std::uint8_t command_byte)
{
    return {{at5555, 0xAA}, {at2aaa, 0x55}, {at5555, command_byte}};
}

}  // namespace ziriri::devsim::test
