#include "device/device_ops.h"

#include <algorithm>
#include <vector>

#include "device/device_link.h"
#include "device/transfer_cipher.h"

namespace ziriri {
namespace {

// Block programs encipher this much of each chunk.
constexpr std::uint32_t kEncipheredPrefix = 8;
constexpr std::size_t kFlashConfigureFields = 4;
constexpr std::size_t kFlashConfigureFieldSize = 4;

std::uint32_t send_batch(std::vector<CommandSector>& batch)
{
    return send_sectors(batch.data(), static_cast<std::uint32_t>(batch.size() * kSectorSize));
}

void fill_single_byte_write(CommandSector& sector, CommandOpcode opcode, std::uint32_t address, std::uint8_t value)
{
    sector.set_command(CommandGroup::Cartridge, opcode);
    sector.set_address16(address);
    sector.set_length(1);
    sector.data()[0] = value;
}

std::uint32_t pair_write(CommandOpcode opcode, const std::int32_t* addresses, const std::int32_t* values,
                         std::uint32_t count)
{
    std::vector<CommandSector> batch(count);
    for (std::uint32_t i = 0; i < count; ++i)
        fill_single_byte_write(batch[i], opcode, static_cast<std::uint32_t>(addresses[i]),
                               static_cast<std::uint8_t>(values[i]));
    return send_batch(batch);
}

std::uint32_t block_program(CommandOpcode opcode, std::int32_t start_address, const std::uint8_t* source,
                            std::uint32_t count)
{
    const std::uint32_t chunks = (count + kSectorPayloadSize - 1) / kSectorPayloadSize;
    std::vector<CommandSector> batch(chunks);
    for (std::uint32_t k = 0; k < chunks; ++k) {
        const std::uint32_t first = k * kSectorPayloadSize;
        const std::uint32_t size = std::min<std::uint32_t>(kSectorPayloadSize, count - first);
        CommandSector& sector = batch[k];
        sector.set_command(CommandGroup::Cartridge, opcode);
        sector.set_address16(static_cast<std::uint32_t>(start_address) + first);
        sector.set_length(static_cast<std::uint16_t>(size));
        std::copy_n(source + first, size, sector.data());
        // A chunk shorter than a block goes with the zeros that follow it.
        encipher_blocks(sector.data(), kEncipheredPrefix);
    }
    return send_batch(batch);
}

// Both buses share the window; the offset alone selects one.
std::uint32_t bus_read(std::int32_t offset, std::uint8_t* destination, std::uint32_t count)
{
    return read_dump_rom(static_cast<std::uint32_t>(offset), destination, count);
}

std::uint32_t ppu_write(const std::int32_t* addresses, const std::int32_t* values, std::uint32_t count)
{
    return pair_write(CommandOpcode::PpuWrite, addresses, values, count);
}

std::uint32_t cpu_write(const std::int32_t* addresses, const std::int32_t* values, std::uint32_t count)
{
    return pair_write(CommandOpcode::CpuWrite, addresses, values, count);
}

std::uint32_t cpu_write_flash(const std::int32_t* addresses, const std::int32_t* values, std::uint32_t count)
{
    return pair_write(CommandOpcode::CpuFlashWrite, addresses, values, count);
}

std::uint32_t prg_flash(std::int32_t start_address, const std::uint8_t* source, std::uint32_t count)
{
    return block_program(CommandOpcode::PrgProgram, start_address, source, count);
}

std::uint32_t chr_flash(std::int32_t start_address, const std::uint8_t* source, std::uint32_t count)
{
    return block_program(CommandOpcode::ChrProgram, start_address, source, count);
}

std::uint32_t ram_write(std::int32_t start_address, const std::uint8_t* source, std::uint32_t count)
{
    std::vector<CommandSector> batch(count);
    for (std::uint32_t i = 0; i < count; ++i)
        fill_single_byte_write(batch[i], CommandOpcode::CpuWrite, static_cast<std::uint32_t>(start_address) + i,
                               source[i]);
    return send_batch(batch);
}

}  // namespace

DeviceOps device_ops;

std::uint32_t device_init(std::uint8_t adapter_mode)
{
    device_ops = DeviceOps{bus_read, bus_read, ppu_write, cpu_write, cpu_write_flash, prg_flash, chr_flash, ram_write};
    CommandSector init;
    init.set_command(CommandGroup::Cartridge, CommandOpcode::Init);
    init.set_param(adapter_mode);
    return send_sectors(&init, kSectorSize);
}

std::uint32_t device_flash_configure(const std::int32_t config_values[4])
{
    CommandSector configure;
    configure.set_command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure);
    for (std::size_t j = 0; j < kFlashConfigureFields; ++j) {
        // Low 16 bits of each value; the high half of the field stays 0.
        const auto value = static_cast<std::uint32_t>(config_values[j]);
        configure.data()[j * kFlashConfigureFieldSize] = static_cast<std::uint8_t>(value);
        configure.data()[j * kFlashConfigureFieldSize + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return send_sectors(&configure, kSectorSize);
}

}  // namespace ziriri
