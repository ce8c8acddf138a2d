// The bank-switching logic of one board; the cartridge owns the chips and asks
// the mapper where a bus address lands in them.
#pragma once

#include <cstdint>
#include <memory>

namespace ziriri::devsim {

inline constexpr std::uint16_t kCpuRegisterBase = 0x8000;
inline constexpr std::uint32_t kPrgBank8k = 0x2000;
inline constexpr std::uint32_t kPrgBank16k = 0x4000;
inline constexpr std::uint32_t kPrgBank32k = 0x8000;
inline constexpr std::uint32_t kChrBank1k = 0x0400;
inline constexpr std::uint32_t kChrBank2k = 0x0800;
inline constexpr std::uint32_t kChrBank4k = 0x1000;
inline constexpr std::uint32_t kChrBank8k = 0x2000;

struct BoardGeometry {
    std::uint32_t prg_size = 0;
    std::uint32_t chr_size = 0;
};

class Mapper {
public:
    virtual ~Mapper() = default;
    virtual void power_on() = 0;
    // A CPU write at 0x8000-0xFFFF.
    virtual void write_register(std::uint16_t address, std::uint8_t value) = 0;
    // Offset into the PRG chip of CPU address 0x8000-0xFFFF.
    virtual std::uint32_t prg_offset(std::uint16_t address) const = 0;
    // Offset into the CHR chip of PPU address 0x0000-0x1FFF.
    virtual std::uint32_t chr_offset(std::uint16_t address) const = 0;
    virtual bool ram_readable() const { return true; }
    virtual bool ram_writable() const { return true; }
};

std::unique_ptr<Mapper> make_nrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_uxrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cnrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_axrom(BoardGeometry geometry);

// Null for a mapper number the emulator has no board for.
std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry);

}  // namespace ziriri::devsim
