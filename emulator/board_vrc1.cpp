// Konami VRC1 (mapper 75): three 8 KiB PRG banks and two 4 KiB CHR banks
// whose fifth bit sits in the mirroring register. One register a $1000 group.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kGroupMask = 0xF000;
constexpr std::uint16_t kPrg0 = 0x8000;
constexpr std::uint16_t kControl = 0x9000;
constexpr std::uint16_t kPrg1 = 0xA000;
constexpr std::uint16_t kPrg2 = 0xC000;
constexpr std::uint16_t kChr0 = 0xE000;
constexpr std::uint16_t kChr1 = 0xF000;
constexpr std::uint8_t kNibble = 0x0F;
// $9000: bit 0 mirroring, bits 1 and 2 the high CHR bits of $E000 and $F000.
constexpr int kChrHighShift = 1;

class Vrc1 : public Mapper {
public:
    explicit Vrc1(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : prg_)
            r = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
        control_ = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kGroupMask) {
        case kPrg0:
            prg_[0] = value;
            break;
        case kPrg1:
            prg_[1] = value;
            break;
        case kPrg2:
            prg_[2] = value;
            break;
        case kControl:
            control_ = value;
            break;
        case kChr0:
            chr_[0] = value;
            break;
        case kChr1:
            chr_[1] = value;
            break;
        default:
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank = slot < 3 ? prg_[slot] & kNibble : prg_banks_ - 1;
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const int half = address / kChrBank4k;
        const std::uint32_t high = (control_ >> (kChrHighShift + half)) & 1;
        const std::uint32_t bank = (chr_[half] & kNibble) | (high << 4);
        return bank * kChrBank4k + (address & (kChrBank4k - 1));
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    std::array<std::uint8_t, 3> prg_{};
    std::array<std::uint8_t, 2> chr_{};
    std::uint8_t control_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_vrc1(BoardGeometry geometry)
{
    return std::make_unique<Vrc1>(geometry);
}

}  // namespace ziriri::devsim
