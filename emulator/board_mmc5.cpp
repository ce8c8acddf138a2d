// ExROM / MMC5 (mapper 5). Every register lives at 0x5000-0x5FFF:
//   0x5100 PRG mode (0: 32 KiB, 1: 16+16, 2: 16+8+8, 3: four 8 KiB banks)
//   0x5101 CHR mode (0: 8 KiB, 1: 4 KiB, 2: 2 KiB, 3: 1 KiB banks)
//   0x5102/0x5103 PRG RAM write protection: writes land only while they hold 2 and 1
//   0x5113 PRG RAM page at 0x6000 (bits 0-1 page, bit 2 chip)
//   0x5114-0x5117 PRG banks; bit 7 set = ROM, clear = RAM (0x5117 is always ROM)
//   0x5120-0x5127 CHR set A, 0x5128-0x512B CHR set B, 0x5130 upper CHR bank bits
//   0x5205/0x5206 multiplier, 0x5C00-0x5FFF ExRAM (1 KiB inside the chip)
// Nothing is defined at power-on, not even the PRG mode or the bank at 0xE000.
// With no rendering, the PPU sees the CHR set that was written last.
// PRG RAM: up to two chips. Chip 0 holds the battery RAM (EKROM 8 KiB, EWROM
// 32 KiB, ETROM's first 8 KiB), chip 1 ETROM's work RAM; a chip of 8 KiB shows
// in every page of its four. A chip that is not there leaves the bus open.
#include "emulator/mapper.h"

#include <algorithm>
#include <array>
#include <limits>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegistersBase = 0x5000;
constexpr std::uint16_t kRegistersEnd = 0x6000;
constexpr std::uint16_t kPrgMode = 0x5100;
constexpr std::uint16_t kChrMode = 0x5101;
constexpr std::uint16_t kProtect1 = 0x5102;
constexpr std::uint16_t kProtect2 = 0x5103;
constexpr std::uint16_t kExramMode = 0x5104;
constexpr std::uint16_t kRamBank = 0x5113;
constexpr std::uint16_t kPrgBanks = 0x5114;
constexpr std::uint16_t kChrA = 0x5120;
constexpr std::uint16_t kChrB = 0x5128;
constexpr std::uint16_t kChrUpper = 0x5130;
constexpr std::uint16_t kMultiplicand = 0x5205;
constexpr std::uint16_t kMultiplier = 0x5206;
constexpr std::uint16_t kExram = 0x5C00;
constexpr std::uint16_t kExramSize = 0x400;
constexpr std::uint8_t kProtect1Open = 2;
constexpr std::uint8_t kProtect2Open = 1;
constexpr std::uint8_t kRomBit = 0x80;
constexpr std::uint8_t kExramReadable = 2;
constexpr std::uint8_t kExramWritable = 2;
constexpr std::uint32_t kRamPages = 4;
constexpr std::uint32_t kNoChip = std::numeric_limits<std::uint32_t>::max();

class Mmc5 : public Mapper {
public:
    explicit Mmc5(BoardGeometry geometry)
    {
        const std::uint32_t battery = geometry.ram_size - geometry.work_ram_size;
        if (battery) {
            chips_[0] = {geometry.work_ram_size, battery};
            chips_[1] = {0, geometry.work_ram_size};
        } else {
            chips_[0] = {0, geometry.work_ram_size};
        }
    }

    void power_on(PowerOnState& state) override
    {
        prg_mode_ = state.byte() & 3;
        chr_mode_ = state.byte() & 3;
        protect1_ = state.byte();
        protect2_ = state.byte();
        exram_mode_ = state.byte() & 3;
        ram_bank_ = state.byte();
        for (std::uint8_t& bank : prg_)
            bank = state.byte();
        const std::uint32_t upper = (state.byte() & 3u) << 8;
        for (std::uint32_t& bank : chr_a_)
            bank = upper | state.byte();
        for (std::uint32_t& bank : chr_b_)
            bank = upper | state.byte();
        chr_upper_ = state.byte() & 3u;
        set_b_last_ = state.byte() & 1;
        multiplicand_ = state.byte();
        multiplier_ = state.byte();
        for (std::uint8_t& byte : exram_)
            byte = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kRegistersBase && address < kRegistersEnd;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address >= kExram) {
            if (exram_mode_ == kExramWritable)
                exram_[address - kExram] = value;
            return;
        }
        switch (address) {
        case kPrgMode:
            prg_mode_ = value & 3;
            return;
        case kChrMode:
            chr_mode_ = value & 3;
            return;
        case kProtect1:
            protect1_ = value;
            return;
        case kProtect2:
            protect2_ = value;
            return;
        case kExramMode:
            exram_mode_ = value & 3;
            return;
        case kRamBank:
            ram_bank_ = value;
            return;
        case kChrUpper:
            chr_upper_ = value & 3u;
            return;
        case kMultiplicand:
            multiplicand_ = value;
            return;
        case kMultiplier:
            multiplier_ = value;
            return;
        default:
            break;
        }
        if (address >= kPrgBanks && address < kPrgBanks + 4) {
            prg_[address - kPrgBanks] = value;
        } else if (address >= kChrA && address < kChrB) {
            chr_a_[address - kChrA] = (chr_upper_ << 8) | value;
            set_b_last_ = false;
        } else if (address >= kChrB && address < kChrUpper) {
            chr_b_[address - kChrB] = (chr_upper_ << 8) | value;
            set_b_last_ = true;
        }
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        const unsigned product = unsigned{multiplicand_} * multiplier_;
        if (address == kMultiplicand)
            return static_cast<std::uint8_t>(product);
        if (address == kMultiplier)
            return static_cast<std::uint8_t>(product >> 8);
        if (address >= kExram && address < kExram + kExramSize && exram_mode_ >= kExramReadable)
            return exram_[address - kExram];
        return std::nullopt;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const Window w = window(address);
        const std::uint32_t bank = (prg_[w.reg] & ~kRomBit) & ~(w.size / kPrgBank8k - 1);
        return bank * kPrgBank8k + (address & (w.size - 1));
    }

    bool maps_ram_into_rom_space() const override { return true; }
    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address >= kCpuRamBase && address < kCpuRamEnd)
            return in_chip(ram_bank_, address);
        if (address < kCpuRegisterBase)
            return std::nullopt;
        const Window w = window(address);
        // 0x5117 always selects ROM; the other windows take RAM with bit 7 clear.
        if (w.reg == 3 || (prg_[w.reg] & kRomBit))
            return std::nullopt;
        const std::uint32_t page = (prg_[w.reg] & ~(w.size / kPrgBank8k - 1)) | ((address & (w.size - 1)) / kPrgBank8k);
        const std::optional<std::uint32_t> offset = in_chip(page, address);
        return offset ? offset : std::optional<std::uint32_t>(kNoChip);
    }

    bool ram_writable() const override { return (protect1_ & 3) == kProtect1Open && (protect2_ & 3) == kProtect2Open; }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t size = kChrBank8k >> chr_mode_;
        const std::uint32_t slot = address / size;
        std::uint32_t bank = 0;
        if (set_b_last_) {
            // Set B covers 4 KiB and shows it in both pattern tables.
            const std::uint32_t slots_b = std::max<std::uint32_t>(1, kChrBank4k / size);
            bank = chr_b_[(slot % slots_b + 1) * (4 / slots_b) - 1];
        } else {
            // Set A: the last register of each group of 8 >> mode serves a slot.
            bank = chr_a_[(slot + 1) * (8u >> chr_mode_) - 1];
        }
        return bank * size + (address & (size - 1));
    }

private:
    struct Window {
        int reg;
        std::uint32_t size;
    };
    struct Chip {
        std::uint32_t base = 0;
        std::uint32_t size = 0;
    };

    // The bank register and window size that serve a CPU address in 0x8000-0xFFFF.
    Window window(std::uint16_t address) const
    {
        const unsigned quarter = (address - kCpuRegisterBase) / kPrgBank8k;
        switch (prg_mode_) {
        case 0:
            return {3, kPrgBank32k};
        case 1:
            return quarter < 2 ? Window{1, kPrgBank16k} : Window{3, kPrgBank16k};
        case 2:
            return quarter < 2 ? Window{1, kPrgBank16k} : Window{static_cast<int>(quarter), kPrgBank8k};
        default:
            return {static_cast<int>(quarter), kPrgBank8k};
        }
    }

    std::optional<std::uint32_t> in_chip(std::uint32_t bank, std::uint16_t address) const
    {
        const Chip& chip = chips_[(bank >> 2) & 1];
        if (chip.size == 0)
            return std::nullopt;
        return chip.base + ((bank % kRamPages) * kPrgBank8k) % chip.size + (address & (kPrgBank8k - 1));
    }

    std::array<Chip, 2> chips_{};
    std::uint8_t prg_mode_ = 3;
    std::uint8_t chr_mode_ = 0;
    std::uint8_t protect1_ = 0;
    std::uint8_t protect2_ = 0;
    std::uint8_t exram_mode_ = 0;
    std::uint8_t ram_bank_ = 0;
    std::array<std::uint8_t, 4> prg_{};
    std::array<std::uint32_t, 8> chr_a_{};
    std::array<std::uint32_t, 4> chr_b_{};
    std::uint32_t chr_upper_ = 0;
    bool set_b_last_ = false;
    std::uint8_t multiplicand_ = 0;
    std::uint8_t multiplier_ = 0;
    std::array<std::uint8_t, kExramSize> exram_{};
};

}  // namespace

std::unique_ptr<Mapper> make_mmc5(BoardGeometry geometry)
{
    return std::make_unique<Mmc5>(geometry);
}

}  // namespace ziriri::devsim
