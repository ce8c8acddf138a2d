// Sunsoft-3 (mapper 67): registers at $8800, $9800, $A800, $B800 (2 KiB CHR
// banks at PPU $0000/$0800/$1000/$1800, counted in 2 KiB) and $F800 (16 KiB
// PRG bank at $8000, bits 0-3); the last 16 KiB is fixed at $C000. The chip
// decodes A11-A14: writes with A11 clear do not reach the bank registers.
// The IRQ ($C800, $D800) and mirroring ($E800) stay outside the buses.
// Nothing is defined at power-on.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterLine = 0x0800;
constexpr std::uint8_t kPrgBankBits = 0x0F;
constexpr int kPrgRegister = 7;

class Sunsoft3 : public Mapper {
public:
    explicit Sunsoft3(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank16k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase && (address & kRegisterLine);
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

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    // $8800, $9800, ... $F800.
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_sunsoft3(BoardGeometry geometry)
{
    return std::make_unique<Sunsoft3>(geometry);
}

}  // namespace ziriri::devsim
