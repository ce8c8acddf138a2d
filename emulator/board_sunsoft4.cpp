// Sunsoft-4 (mapper 68): CHR 2 KiB banks at PPU $0000/$0800/$1000/$1800
// ($8000/$9000/$A000/$B000), nametable ROM banks ($C000/$D000) and mirroring
// ($E000) outside the CHR window, PRG 16 KiB bank at $8000 ($F000, bits 0-3)
// with the last 16 KiB fixed at $C000; bit 4 of $F000 enables the 8 KiB RAM
// at $6000. The chip decodes A12-A14. Nothing is defined at power-on.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kPrgBankBits = 0x0F;
constexpr std::uint8_t kRamEnable = 0x10;
constexpr int kPrgRegister = 7;

class Sunsoft4 : public Mapper {
public:
    explicit Sunsoft4(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank16k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        registers_[(address >> 12) & 7] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address < kCpuRegisterBase + kPrgBank16k
                                       ? (registers_[kPrgRegister] & kPrgBankBits) % prg_banks_
                                       : prg_banks_ - 1;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return registers_[address / kChrBank2k] * kChrBank2k + (address & (kChrBank2k - 1));
    }

    bool ram_readable() const override { return registers_[kPrgRegister] & kRamEnable; }

private:
    std::uint32_t prg_banks_;
    // $8000, $9000, ... $F000.
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_sunsoft4(BoardGeometry geometry)
{
    return std::make_unique<Sunsoft4>(geometry);
}

}  // namespace ziriri::devsim
