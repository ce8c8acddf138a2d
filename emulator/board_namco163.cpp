// Namco 129/163 (mapper 19): 1 KiB CHR banks, three 8 KiB PRG banks, 8 KiB of
// WRAM behind a write protect, and 128 bytes of RAM inside the chip reached
// through an address port and a data port. Every register is $800 wide.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterMask = 0xF800;
constexpr std::uint16_t kDataPort = 0x4800;
constexpr std::uint16_t kIrqLow = 0x5000;
constexpr std::uint16_t kIrqHigh = 0x5800;
constexpr std::uint16_t kChrFirst = 0x8000;
constexpr std::uint16_t kNametableFirst = 0xC000;
constexpr std::uint16_t kPrg0 = 0xE000;
constexpr std::uint16_t kPrg1 = 0xE800;
constexpr std::uint16_t kPrg2 = 0xF000;
constexpr std::uint16_t kPort = 0xF800;
constexpr std::uint8_t kPrgBankBits = 0x3F;
// $E800 bits 6 and 7: CHR values $E0-$FF read the CHR chip, not the console's
// nametable RAM, in the low and the high pattern table.
constexpr std::uint8_t kLowChrRomOnly = 0x40;
constexpr std::uint8_t kHighChrRomOnly = 0x80;
constexpr std::uint8_t kNametableValues = 0xE0;
// $F800: bit 7 steps the chip RAM address after each data port access,
// bits 0-6 are that address. The same bits guard the WRAM: writes need 4 in
// the high nibble, and bits 0-3 protect one 2 KiB quarter each.
constexpr std::uint8_t kAutoIncrement = 0x80;
constexpr std::uint8_t kChipAddressBits = 0x7F;
constexpr std::uint8_t kWriteKey = 0x40;
constexpr std::uint16_t kQuarter = 0x800;
constexpr std::uint32_t kChipRamSize = 128;

class Namco163 : public Mapper {
public:
    explicit Namco163(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : chr_)
            r = state.byte();
        for (std::uint8_t& r : prg_)
            r = state.byte();
        port_ = state.byte();
        irq_low_ = state.byte();
        irq_high_ = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase || (address >= kIrqLow && address < kCpuRamBase);
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t reg = address & kRegisterMask;
        if (reg == kIrqLow)
            irq_low_ = value;
        else if (reg == kIrqHigh)
            irq_high_ = value;
        else if (reg < kNametableFirst)
            chr_[(reg - kChrFirst) / kQuarter] = value;
        else if (reg == kPrg0 || reg == kPrg1 || reg == kPrg2)
            prg_[(reg - kPrg0) / kQuarter] = value;
        else if (reg == kPort)
            port_ = value;
        // $C000-$DFFF choose the nametables: nothing a reader sees.
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        const std::uint16_t reg = address & kRegisterMask;
        if (reg == kIrqLow)
            return irq_low_;
        if (reg == kIrqHigh)
            return irq_high_;
        return std::nullopt;
    }

    std::uint32_t chip_ram_size() const override { return kChipRamSize; }

    std::optional<std::uint32_t> chip_ram_access(std::uint16_t address, bool) override
    {
        if ((address & kRegisterMask) != kDataPort)
            return std::nullopt;
        const std::uint32_t at = port_ & kChipAddressBits;
        if (port_ & kAutoIncrement)
            port_ = static_cast<std::uint8_t>(kAutoIncrement | ((at + 1) & kChipAddressBits));
        return at;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank = slot < 3 ? prg_[slot] & kPrgBankBits : prg_banks_ - 1;
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool chr_driven(std::uint16_t address) const override
    {
        const std::uint8_t rom_only = address < kChrBank4k ? kLowChrRomOnly : kHighChrRomOnly;
        return chr_[address / kChrBank1k] < kNametableValues || (prg_[1] & rom_only);
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd)
            return std::nullopt;
        return address - kCpuRamBase;
    }

    bool ram_writable_at(std::uint16_t address) const override
    {
        const int quarter = (address - kCpuRamBase) / kQuarter;
        return (port_ & 0xF0) == kWriteKey && !(port_ & (1 << quarter));
    }

private:
    std::uint32_t prg_banks_;
    std::array<std::uint8_t, 8> chr_{};
    std::array<std::uint8_t, 3> prg_{};
    std::uint8_t port_ = 0;
    std::uint8_t irq_low_ = 0;
    std::uint8_t irq_high_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_namco163(BoardGeometry geometry)
{
    return std::make_unique<Namco163>(geometry);
}

}  // namespace ziriri::devsim
