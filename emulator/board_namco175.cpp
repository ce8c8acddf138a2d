// Namco 175 and 340 (mapper 210): the Namco 163's CHR and PRG banks without
// its chip RAM, IRQ or nametable selection. The 175 has a RAM enable at
// $C000 and soldered mirroring; the 340 has no RAM and takes mirroring in
// bits 6-7 of $E000. NES 2.0 submapper 1 is the 175, 2 the 340; without a
// submapper the board is a 175 when the header names RAM, else a 340.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterMask = 0xF800;
constexpr std::uint16_t kChrFirst = 0x8000;
constexpr std::uint16_t kRamEnable = 0xC000;
constexpr std::uint16_t kPrg0 = 0xE000;
constexpr std::uint16_t kPrg2 = 0xF000;
constexpr std::uint16_t kRegisterStep = 0x800;
constexpr std::uint8_t kPrgBankBits = 0x3F;
constexpr std::uint8_t kRamEnableBit = 0x01;
constexpr int kSubmapper175 = 1;
constexpr int kSubmapper340 = 2;

class Namco175 : public Mapper {
public:
    explicit Namco175(BoardGeometry geometry)
        : prg_banks_(geometry.prg_size / kPrgBank8k),
          has_ram_enable_(geometry.submapper == kSubmapper175 ||
                          (geometry.submapper != kSubmapper340 && geometry.ram_size > 0))
    {
    }

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : chr_)
            r = state.byte();
        for (std::uint8_t& r : prg_)
            r = state.byte();
        ram_enable_ = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t reg = address & kRegisterMask;
        if (reg < kRamEnable)
            chr_[(reg - kChrFirst) / kRegisterStep] = value;
        else if (reg == kRamEnable && has_ram_enable_)
            ram_enable_ = value;
        else if (reg >= kPrg0 && reg <= kPrg2)
            prg_[(reg - kPrg0) / kRegisterStep] = value;
        // The 340's mirroring bits in $E000 reach nothing a reader sees.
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

    bool ram_readable() const override { return has_ram_enable_ && (ram_enable_ & kRamEnableBit); }

private:
    std::uint32_t prg_banks_;
    bool has_ram_enable_;
    std::array<std::uint8_t, 8> chr_{};
    std::array<std::uint8_t, 3> prg_{};
    std::uint8_t ram_enable_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_namco175(BoardGeometry geometry)
{
    return std::make_unique<Namco175>(geometry);
}

}  // namespace ziriri::devsim
