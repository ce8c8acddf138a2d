// The bank-switching logic of one board; the cartridge owns the chips and asks
// the mapper where a bus address lands in them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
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
    // The part of ram_size that is work RAM without a battery (NES 2.0 PRG-RAM);
    // the cartridge keeps it in front of the battery RAM.
    std::uint32_t work_ram_size = 0;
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

// What a CPU read returns where nothing drives the bus. A console's bus keeps
// the last byte it carried (the high byte of the address just put out); what
// the reader's bus holds there is documented nowhere, so the emulator can also
// answer 0x00, 0xFF or a fresh random byte on every read (seeded).
enum class OpenBusMode { Last, Zero, Ff, Random };

class OpenBus {
public:
    OpenBus() = default;
    OpenBus(OpenBusMode mode, std::uint64_t seed) : mode_(mode), random_(seed) {}
    OpenBusMode mode() const { return mode_; }
    std::uint8_t cpu(std::uint16_t address)
    {
        switch (mode_) {
        case OpenBusMode::Zero:
            return 0x00;
        case OpenBusMode::Ff:
            return 0xFF;
        case OpenBusMode::Random:
            return static_cast<std::uint8_t>(random_());
        case OpenBusMode::Last:
            break;
        }
        return static_cast<std::uint8_t>(address >> 8);
    }
    // A disabled CHR chip leaves the PPU bus floating: on the console it
    // holds the low byte of the address put out on the shared lines.
    std::uint8_t ppu_floating(std::uint16_t address)
    {
        return mode_ == OpenBusMode::Last ? static_cast<std::uint8_t>(address) : cpu(address);
    }

private:
    OpenBusMode mode_ = OpenBusMode::Last;
    std::mt19937_64 random_{0};
};

// "last", "zero", "ff" or "random"; false for any other name.
bool open_bus_mode_named(const std::string& name, OpenBusMode* mode);

class Mapper {
public:
    virtual ~Mapper() = default;
    // The bus the board's partly driven reads leave the other bits to.
    void connect_open_bus(OpenBus* bus) { open_bus_ = bus; }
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
    // False where the board puts something other than its CHR chip on the PPU
    // bus (the console's nametable RAM, absent on a reader): the bus is open.
    virtual bool chr_driven(std::uint16_t) const { return true; }
    // Offset into the board's PRG RAM of a CPU address, or nothing while the RAM
    // is disabled or absent there. Boards that can map RAM into 0x8000-0xFFFF
    // (MMC5) answer for those addresses too; the ROM answers where they do not.
    virtual std::optional<std::uint32_t> ram_offset(std::uint16_t address) const
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd || !ram_readable())
            return std::nullopt;
        return address - kCpuRamBase;
    }
    virtual bool ram_readable() const { return true; }
    // Boards that can put their RAM at 0x8000-0xFFFF (MMC5); only their
    // ram_offset is asked about those addresses.
    virtual bool maps_ram_into_rom_space() const { return false; }
    // A CPU write the board does not decode as a register still passes its
    // pins: NINA-001's registers sit on top of its RAM and take those writes too.
    virtual void snoop_write(std::uint16_t, std::uint8_t) {}
    // After the PPU has read a CHR byte: boards that watch the pattern fetches
    // (MMC2/MMC4 latches) change banks here.
    virtual void chr_read_done(std::uint16_t) {}
    // Every PPU bus cycle, pattern space or not: boards that latch PPU address
    // lines (on an edge of A13) watch them here.
    virtual void ppu_cycle(std::uint16_t) {}
    // After a PPU write to pattern space has reached its chip (or a ROM that
    // ignores it): boards whose logic decodes such writes watch them here.
    virtual void ppu_written(std::uint16_t) {}
    // False while the board keeps the CHR chip off the PPU bus (mapper 185).
    virtual bool chr_enabled() const { return true; }
    // False while the board holds its CHR-RAM's write enable off (K-1029).
    virtual bool chr_writable(std::uint16_t) const { return true; }
    // False while the board holds its CHR-RAM's write enable off (multicarts
    // that protect it): PPU writes then change nothing.
    virtual bool chr_ram_writable() const { return true; }
    virtual bool ram_writable() const { return ram_readable(); }
    // Boards that protect parts of their RAM apart (MMC6) decide per address.
    virtual bool ram_writable_at(std::uint16_t) const { return ram_writable(); }
    // RAM inside the mapper chip: its size, whatever the image header says
    // (0: the board's RAM is the header's).
    virtual std::uint32_t internal_ram_size() const { return 0; }
    // CHR-RAM beside CHR-ROM (Napoleon Senki): its size, and the PPU
    // addresses that reach it at offset address.
    virtual std::uint32_t extra_chr_ram_size() const { return 0; }
    // CHR-RAM the board always carries, whatever the header says (CPROM's
    // two 8 KiB chips); 0: the header's size.
    virtual std::uint32_t own_chr_ram_size() const { return 0; }
    virtual bool chr_ram_at(std::uint16_t) const { return false; }
    // Whether a write cycle at this address reaches a PRG flash chip (boards
    // that keep a register in part of 0x8000-0xFFFF route it there instead).
    virtual bool flash_writable_at(std::uint16_t) const { return true; }
    // A byte the board itself drives at 0x4020-0x7FFF (a register or RAM inside
    // the mapper chip); nothing means the bus is left to the RAM or open.
    virtual std::optional<std::uint8_t> read_internal(std::uint16_t) { return std::nullopt; }
    // A byte the board puts on the bus in place of the PRG ROM at 0x8000-0xFFFF
    // (solder pads read through the ROM window); nothing: the ROM answers.
    virtual std::optional<std::uint8_t> read_over_rom(std::uint16_t) { return std::nullopt; }
    // Bytes of RAM inside the mapper chip (the cartridge holds them).
    virtual std::uint32_t chip_ram_size() const { return 0; }
    // The chip RAM byte a CPU read or write at address reaches, or nothing. A
    // port that steps its own address moves on with each call.
    virtual std::optional<std::uint32_t> chip_ram_access(std::uint16_t, bool /*write*/) { return std::nullopt; }
    // Save memory the board carries in place of PRG RAM, reached through its
    // own logic (a serial EEPROM): its size in bytes when the header names a
    // battery, or 0. The cartridge then hands the bytes over with attach_nvram.
    virtual std::uint32_t own_nvram_size() const { return 0; }
    virtual void attach_nvram(std::vector<std::uint8_t>*) {}
    // The n-th byte such memory stores (from 1) is stored wrong (read-back tests).
    virtual void fault_nth_store(long long) {}

protected:
    std::uint8_t open_bus(std::uint16_t address)
    {
        return open_bus_ ? open_bus_->cpu(address) : static_cast<std::uint8_t>(address >> 8);
    }

private:
    OpenBus* open_bus_ = nullptr;
};

// One file a board: board_<name>.cpp defines its make function.
std::unique_ptr<Mapper> make_nrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_uxrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cnrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc5(BoardGeometry geometry);
std::unique_ptr<Mapper> make_axrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco108(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco3446(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco3433(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco3425(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco163(BoardGeometry geometry);
std::unique_ptr<Mapper> make_namco175(BoardGeometry geometry);
// Konami VRC2/VRC4, one make function a mapper number (the wirings differ).
std::unique_ptr<Mapper> make_vrc4_21(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc2_22(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc2_4_23(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc2_4_25(BoardGeometry geometry);
std::unique_ptr<Mapper> make_vrc1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bandai_fcg(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bandai_24c01(BoardGeometry geometry);
std::unique_ptr<Mapper> make_ss88006(BoardGeometry geometry);
std::unique_ptr<Mapper> make_fme7(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_tc0190(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1005(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft4(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc2(BoardGeometry geometry);
std::unique_ptr<Mapper> make_mmc4(BoardGeometry geometry);
std::unique_ptr<Mapper> make_color_dreams(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cprom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_g101(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bnrom_nina001(BoardGeometry geometry);
// BNROM in front of a flash chip: the same latch, without bus conflicts.
std::unique_ptr<Mapper> make_bnrom_flash(BoardGeometry geometry);
std::unique_ptr<Mapper> make_gxrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_74x161_fixed_mirroring(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jf17(BoardGeometry geometry);
std::unique_ptr<Mapper> make_irem_78(BoardGeometry geometry);
std::unique_ptr<Mapper> make_nina03(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jf13(BoardGeometry geometry);
std::unique_ptr<Mapper> make_j87(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jf19(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jf11(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sa008(BoardGeometry geometry);
std::unique_ptr<Mapper> make_74x161_one_screen(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cnrom_protected(BoardGeometry geometry);
std::unique_ptr<Mapper> make_txsrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_tqrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_fjump2(BoardGeometry geometry);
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
std::unique_ptr<Mapper> make_sunsoft2(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft2_chr(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sunsoft3(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1005_ciram(BoardGeometry geometry);
std::unique_ptr<Mapper> make_taito_x1017(BoardGeometry geometry);
// Camerica: BF9093/BF9097 (mapper 71), BF9096 (mapper 232).
std::unique_ptr<Mapper> make_bf9093(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bf9096(BoardGeometry geometry);
// Tengen RAMBO-1; the _ciram board takes CHR bank bit 7 to the nametables.
std::unique_ptr<Mapper> make_rambo1(BoardGeometry geometry);
std::unique_ptr<Mapper> make_rambo1_ciram(BoardGeometry geometry);

// Unlicensed and multicart boards.
std::unique_ptr<Mapper> make_nanjing(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bxrom_wram(BoardGeometry geometry);
std::unique_ptr<Mapper> make_ga23c(BoardGeometry geometry);
std::unique_ptr<Mapper> make_fk23c(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sachen_74ls374n(BoardGeometry geometry);
std::unique_ptr<Mapper> make_reset_txrom(BoardGeometry geometry);
std::unique_ptr<Mapper> make_aa6023(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jy_company_90(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bmc_hik300(BoardGeometry geometry);
std::unique_ptr<Mapper> make_waixing_fs303(BoardGeometry geometry);
std::unique_ptr<Mapper> make_waixing_199(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sachen_8259a(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sachen_8259b(BoardGeometry geometry);
std::unique_ptr<Mapper> make_sachen_8259c(BoardGeometry geometry);
std::unique_ptr<Mapper> make_txc_tw(BoardGeometry geometry);
// Multicarts and unlicensed boards modelled from their nesdev wiki pages.
std::unique_ptr<Mapper> make_k1029(BoardGeometry geometry);
std::unique_ptr<Mapper> make_realtec8213(BoardGeometry geometry);
std::unique_ptr<Mapper> make_gka(BoardGeometry geometry);
std::unique_ptr<Mapper> make_gkb(BoardGeometry geometry);
std::unique_ptr<Mapper> make_cony(BoardGeometry geometry);
std::unique_ptr<Mapper> make_jy830623c(BoardGeometry geometry);
std::unique_ptr<Mapper> make_kasheng(BoardGeometry geometry);
// Waixing/Nanjing 4800 chipset, Sugar Softec 8237, N625092, 810449-C-A1,
// Waixing F003, T-262.
std::unique_ptr<Mapper> make_waixing_fs305(BoardGeometry geometry);
std::unique_ptr<Mapper> make_unl8237(BoardGeometry geometry);
std::unique_ptr<Mapper> make_n625092(BoardGeometry geometry);
std::unique_ptr<Mapper> make_bmc_810449(BoardGeometry geometry);
std::unique_ptr<Mapper> make_waixing_f003(BoardGeometry geometry);
std::unique_ptr<Mapper> make_t262(BoardGeometry geometry);

struct BoardEntry {
    int mapper;
    const char* name;
    std::unique_ptr<Mapper> (*make)(BoardGeometry);
};

// Null for a mapper number the emulator has no board for.
const BoardEntry* board_entry(int number);
std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry);

}  // namespace ziriri::devsim
