// Taito X1-017 (mapper 82): registers at $7EF0-$7EFF. $7EF0/$7EF1: 2 KiB CHR
// banks (a 1 KiB bank number, bit 0 ignored), $7EF2-$7EF5: 1 KiB banks; bit
// 1 of $7EF6 swaps the 2 KiB half ($0000) with the 1 KiB half ($1000).
// $7EFA/$7EFB/$7EFC: 8 KiB PRG banks at $8000/$A000/$C000, the bank number
// in bits 2-7 (nesdev's mapper 82 layout; mapper 552 is the same chip with
// the bank lines in their true order); the last 8 KiB is fixed at $E000.
// 5 KiB of RAM inside the chip at $6000-$73FF in three parts, each answering
// only while its key is written: $7EF7 = $CA for $6000-$67FF, $7EF8 = $69 for
// $6800-$6FFF, $7EF9 = $84 for $7000-$73FF. Pull-downs in the chip make every
// other read in $6000-$7FFF, a locked part included, return 0.
// Nothing is defined at power-on. Mirroring and the IRQ stay outside the buses.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterFirst = 0x7EF0;
constexpr std::uint16_t kRegisterEnd = 0x7F00;
constexpr std::uint32_t kInternalRam = 5 * 1024;
constexpr int kChrModeRegister = 6;
constexpr std::uint8_t kChrSwap = 0x02;
constexpr int kFirstKeyRegister = 7;
constexpr int kFirstPrgRegister = 10;
constexpr int kPrgShift = 2;

struct RamPart {
    std::uint16_t first;
    std::uint16_t end;
    std::uint8_t key;
};
constexpr RamPart kParts[] = {{0x6000, 0x6800, 0xCA}, {0x6800, 0x7000, 0x69}, {0x7000, 0x7400, 0x84}};

class TaitoX1017 : public Mapper {
public:
    explicit TaitoX1017(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kRegisterFirst && address < kRegisterEnd;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        registers_[address - kRegisterFirst] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank =
            slot < 3 ? (registers_[kFirstPrgRegister + slot] >> kPrgShift) % prg_banks_ : prg_banks_ - 1;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint16_t a = (registers_[kChrModeRegister] & kChrSwap) ? address ^ kChrBank4k : address;
        if (a < kChrBank4k)
            return (registers_[a / kChrBank2k] & ~1u) * kChrBank1k + (a & (kChrBank2k - 1));
        return registers_[2 + (a - kChrBank4k) / kChrBank1k] * kChrBank1k + (a & (kChrBank1k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        for (int part = 0; part < 3; ++part) {
            const RamPart& p = kParts[part];
            if (address >= p.first && address < p.end)
                return registers_[kFirstKeyRegister + part] == p.key
                           ? std::optional<std::uint32_t>(address - kCpuRamBase)
                           : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if (address >= kCpuRamBase && address < kCpuRamEnd && !ram_offset(address))
            return 0;
        return std::nullopt;
    }

    std::uint32_t own_nvram_size() const override { return kInternalRam; }

private:
    std::uint32_t prg_banks_;
    std::array<std::uint8_t, 16> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_taito_x1017(BoardGeometry geometry)
{
    return std::make_unique<TaitoX1017>(geometry);
}

}  // namespace ziriri::devsim
