// The bank-switching logic of one board; the cartridge owns the chips and asks
// the mapper where a bus address lands in them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>

namespace ziriri::devsim {

inline constexpr std::uint16_t kCpuRegisterBase = 0x8000;
inline constexpr std::uint16_t kCpuExpansionBase = 0x4020;
inline constexpr std::uint16_t kCpuRamBase = 0x6000;
inline constexpr std::uint16_t kCpuRamEnd = 0x8000;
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
    bool chr_is_ram = false;
    std::uint32_t ram_size = 0;
    // NES 2.0 submapper: which wiring of a mapper number (0 when not stated).
    int submapper = 0;
};

// What the hardware leaves undefined at power-on: random bytes from a seed, so
// a script that relies on luck fails, and a failure can be replayed. Zero mode
// gives every register 0 (demos).
class PowerOnState {
public:
    PowerOnState() = default;
    PowerOnState(std::uint64_t seed, bool zero) : random_(seed), zero_(zero) {}
    std::uint8_t byte() { return zero_ ? 0 : static_cast<std::uint8_t>(random_()); }

private:
    std::mt19937_64 random_{0};
    bool zero_ = true;
};

class Mapper {
public:
    virtual ~Mapper() = default;
    // Registers whose power-on contents the hardware does not define take
    // their values from state.
    virtual void power_on(PowerOnState& state) = 0;
    // A CPU write at an address the board decodes (see decodes_write).
    virtual void write_register(std::uint16_t address, std::uint8_t value) = 0;
    // Discrete-logic boards have no register of their own: a write meets the
    // ROM on the data bus, and the latch takes the AND of both.
    virtual bool bus_conflicts() const { return false; }
    virtual bool decodes_write(std::uint16_t address) const { return address >= kCpuRegisterBase; }
    // Offset into the PRG chip of CPU address 0x8000-0xFFFF.
    virtual std::uint32_t prg_offset(std::uint16_t address) const = 0;
    // Offset into the CHR chip of PPU address 0x0000-0x1FFF.
    virtual std::uint32_t chr_offset(std::uint16_t address) const = 0;
    // Offset into the board's PRG RAM of CPU address 0x6000-0x7FFF, or nothing
    // while the RAM is disabled or absent there.
    virtual std::optional<std::uint32_t> ram_offset(std::uint16_t address) const
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd || !ram_readable())
            return std::nullopt;
        return address - kCpuRamBase;
    }
    virtual bool ram_readable() const { return true; }
    virtual bool ram_writable() const { return ram_readable(); }
    // Boards that protect parts of their RAM apart (MMC6) decide per address.
    virtual bool ram_writable_at(std::uint16_t) const { return ram_writable(); }
    // RAM inside the mapper chip: its size, whatever the image header says
    // (0: the board's RAM is the header's).
    virtual std::uint32_t internal_ram_size() const { return 0; }
    // CHR-RAM beside CHR-ROM (Napoleon Senki): its size, and the PPU
    // addresses that reach it at offset address.
    virtual std::uint32_t extra_chr_ram_size() const { return 0; }
    virtual bool chr_ram_at(std::uint16_t) const { return false; }
    // Whether a write cycle at this address reaches a PRG flash chip (boards
    // that keep a register in part of 0x8000-0xFFFF route it there instead).
    virtual bool flash_writable_at(std::uint16_t) const { return true; }
    // A byte the board itself drives at 0x4020-0x7FFF (a register or RAM inside
    // the mapper chip); nothing means the bus is left to the RAM or open.
    virtual std::optional<std::uint8_t> read_internal(std::uint16_t) { return std::nullopt; }
};

// One file a board: board_<name>.cpp defines its make function.
std::unique_ptr<Mapper> make_nrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_uxrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cnrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_txsrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_fjump2(BoardGeometry geometry);
std::unique_ptr<Mapper> make_axrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc6a(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc6b(BoardGeometry geometry);
std::unique_ptr<Mapper> make_unrom512(BoardGeometry geometry);
// The self-flashing wiring: the latch at 0xC000-0xFFFF alone, flash writes at 0x8000-0xBFFF.
std::unique_ptr<Mapper> make_unrom512_flash(BoardGeometry geometry);
std::unique_ptr<Mapper> make_h3001(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc7(BoardGeometry geometry);
std::unique_ptr<Mapper> make_napoleon(BoardGeometry geometry);
std::unique_ptr<Mapper> make_un1rom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_oeka_kids(BoardGeometry geometry);
std::unique_ptr<Mapper> make_tams1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_unrom180(BoardGeometry geometry);

struct BoardEntry {
    int mapper;
    const char* name;
    std::unique_ptr<Mapper> (*make)(BoardGeometry);
};

// Null for a mapper number the emulator has no board for.
const BoardEntry* board_entry(int number);
std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry);

}  // namespace ziriri::devsim
