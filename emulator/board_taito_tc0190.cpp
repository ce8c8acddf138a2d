// Taito TC0190 (mapper 33) and TC0690 (mapper 48): PRG 8 KiB banks at $8000
// ($8000, bits 0-5) and $A000 ($8001), the last two 8 KiB fixed at $C000
// and $E000; CHR 2 KiB banks at PPU $0000/$0800 ($8002/$8003, counted in
// 2 KiB) and 1 KiB banks at $1000-$1C00 ($A000-$A003). The chips decode
// A13-A14 and A0-A1. Bit 6 of $8000 is the TC0190's mirroring; the TC0690
// moves mirroring to $E000 and adds an IRQ at $C000-$C003, outside the buses.
// Nothing is defined at power-on.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kDecodedLines = 0xE003;
constexpr std::uint8_t kPrgBankBits = 0x3F;

class TaitoTc0190 : public Mapper {
public:
    explicit TaitoTc0190(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t a = address & kDecodedLines;
        if (a >= 0x8000 && a <= 0x8003)
            registers_[a & 3] = value;
        else if (a >= 0xA000 && a <= 0xA003)
            registers_[4 + (a & 3)] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank = slot < 2 ? (registers_[slot] & kPrgBankBits) % prg_banks_ : prg_banks_ - 4 + slot;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (address < kChrBank4k)
            return registers_[2 + address / kChrBank2k] * kChrBank2k + (address & (kChrBank2k - 1));
        return registers_[4 + (address - kChrBank4k) / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    // $8000, $8001, $8002, $8003, $A000-$A003.
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_taito_tc0190(BoardGeometry geometry)
{
    return std::make_unique<TaitoTc0190>(geometry);
}

}  // namespace ziriri::devsim
