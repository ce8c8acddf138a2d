// The bank-switching logic of one board; the cartridge owns the chips and asks
// the mapper where a bus address lands in them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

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
    // A byte the board itself drives at 0x4020-0x7FFF (a register or RAM inside
    // the mapper chip); nothing means the bus is left to the RAM or open.
    virtual std::optional<std::uint8_t> read_internal(std::uint16_t) { return std::nullopt; }
    // Save memory the board carries in place of PRG RAM, reached through its
    // own logic (a serial EEPROM): its size in bytes when the header names a
    // battery, or 0. The cartridge then hands the bytes over with attach_nvram.
    virtual std::uint32_t own_nvram_size() const { return 0; }
    virtual void attach_nvram(std::vector<std::uint8_t>*) {}
    // The n-th byte such memory stores (from 1) is stored wrong (read-back tests).
    virtual void fault_nth_store(long long) {}
};

// One file a board: board_<name>.cpp defines its make function.
std::unique_ptr<Mapper> make_nrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_uxrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cnrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_axrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bandai_fcg(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bandai_24c01(BoardGeometry geometry);
std::unique_ptr<Mapper> make_ss88006(BoardGeometry geometry);
std::unique_ptr<Mapper> make_fme7(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_tc0190(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1005(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft4(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft2(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft2_chr(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1005_ciram(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1017(BoardGeometry geometry);

struct BoardEntry {
    int mapper;
    const char* name;
    std::unique_ptr<Mapper> (*make)(BoardGeometry);
};

// Null for a mapper number the emulator has no board for.
const BoardEntry* board_entry(int number);
std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry);

}  // namespace ziriri::devsim
