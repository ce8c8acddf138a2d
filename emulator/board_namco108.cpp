// Namco 108 / DxROM (mapper 206): the MMC3's bank registers without its mode
// bits, RAM, IRQ or mirroring. Eight registers behind a select/data pair at
// $8000/$8001; writes at $A000-$FFFF reach nothing.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterPairMask = 0xE001;
constexpr std::uint16_t kBankSelect = 0x8000;
constexpr std::uint16_t kBankData = 0x8001;
constexpr std::uint8_t kRegisterBits = 0x07;
// The chip has six CHR and four PRG bank lines (64 KiB CHR, 128 KiB PRG).
constexpr std::uint8_t kChrBankBits = 0x3F;
constexpr std::uint8_t kPrgBankBits = 0x0F;

class Namco108 : public Mapper {
public:
    explicit Namco108(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        select_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & kRegisterPairMask) == kBankSelect)
            select_ = value;
        else if ((address & kRegisterPairMask) == kBankData)
            registers_[select_ & kRegisterBits] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        std::uint32_t bank = prg_banks_ - 4 + slot;  // $C000 and $E000: the last two
        if (slot < 2)
            bank = registers_[6 + slot] & kPrgBankBits;
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (address < kChrBank4k) {
            const std::uint32_t bank = registers_[address / kChrBank2k] & kChrBankBits & ~1u;
            return bank * kChrBank1k + (address & (kChrBank2k - 1));
        }
        const std::uint32_t bank = registers_[2 + (address - kChrBank4k) / kChrBank1k] & kChrBankBits;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    std::uint8_t select_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_namco108(BoardGeometry geometry)
{
    return std::make_unique<Namco108>(geometry);
}

}  // namespace ziriri::devsim
