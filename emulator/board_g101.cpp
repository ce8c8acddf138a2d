// Irem G-101 (mapper 32): registers decoded with the address mask 0xF007.
// 0x8000: 8 KiB PRG bank at 0x8000 (PRG mode 0) or 0xC000 (mode 1);
// 0x9000: bit 1 PRG mode, bit 0 mirroring; 0xA000: 8 KiB PRG bank at 0xA000;
// 0xB000-0xB007: 1 KiB CHR banks. The second-last 8 KiB bank fills the slot
// the mode leaves (0xC000 in mode 0, 0x8000 in mode 1); the last bank is fixed
// at 0xE000. Every register powers on undefined.
// Submapper 1 (Major League): CIRAM A10 is tied for one-screen mirroring and
// the 0x9000 register is not wired, so the PRG mode stays 0. (kevtris's
// submapper list names only the mirroring; the nesdev page also the mode.)
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterMask = 0xF007;
constexpr std::uint16_t kPrg0 = 0x8000;
constexpr std::uint16_t kMode = 0x9000;
constexpr std::uint16_t kPrg1 = 0xA000;
constexpr std::uint16_t kChrFirst = 0xB000;
constexpr std::uint16_t kChrLast = 0xB007;
constexpr std::uint8_t kPrgBankBits = 0x1F;
constexpr std::uint8_t kModeSwap = 0x02;
constexpr int kMajorLeague = 1;

class G101 : public Mapper {
public:
    explicit G101(BoardGeometry geometry)
        : last_bank_(geometry.prg_size / kPrgBank8k - 1), major_league_(geometry.submapper == kMajorLeague)
    {
    }
    void power_on(PowerOnState& state) override
    {
        prg0_ = state.byte() & kPrgBankBits;
        prg1_ = state.byte() & kPrgBankBits;
        mode_ = major_league_ ? 0 : state.byte();
        for (std::uint8_t& bank : chr_)
            bank = state.byte();
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t reg = address & kRegisterMask;
        if (reg == kPrg0)
            prg0_ = value & kPrgBankBits;
        else if (reg == kMode && !major_league_)
            mode_ = value;
        else if (reg == kPrg1)
            prg1_ = value & kPrgBankBits;
        else if (reg >= kChrFirst && reg <= kChrLast)
            chr_[reg - kChrFirst] = value;
    }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t second_last = last_bank_ - 1;
        const bool swapped = mode_ & kModeSwap;
        std::uint32_t bank = last_bank_;
        switch ((address - kCpuRegisterBase) / kPrgBank8k) {
        case 0:
            bank = swapped ? second_last : prg0_;
            break;
        case 1:
            bank = prg1_;
            break;
        case 2:
            bank = swapped ? prg0_ : second_last;
            break;
        default:
            break;
        }
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

private:
    std::uint32_t last_bank_;
    bool major_league_;
    std::uint32_t prg0_ = 0;
    std::uint32_t prg1_ = 0;
    std::uint8_t mode_ = 0;
    std::uint8_t chr_[8] = {};
};

}  // namespace

std::unique_ptr<Mapper> make_g101(BoardGeometry geometry)
{
    return std::make_unique<G101>(geometry);
}

}  // namespace ziriri::devsim
