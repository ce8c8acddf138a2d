// Jaleco JF-17 (mapper 72) and JF-19 (mapper 92): a 74161 takes the top four
// data bits of every write to 0x8000-0xFFFF; its bit 7 and bit 6 outputs clock
// two 74174s, which load the low four data bits when their clock goes from 0
// to 1: bit 7 the 16 KiB PRG bank, bit 6 the 8 KiB CHR bank. Bits 4-5 drive
// the speech chip. JF-17 switches 0x8000 and keeps the last bank at 0xC000;
// JF-19 keeps the first bank at 0x8000 and switches 0xC000. All three latches
// power on undefined; every write meets the ROM on the bus (bus conflicts).
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kUpperHalf = 0xC000;
constexpr std::uint8_t kPrgClock = 0x80;
constexpr std::uint8_t kChrClock = 0x40;
constexpr std::uint8_t kBankBits = 0x0F;

class Jf17 : public Mapper {
public:
    Jf17(BoardGeometry geometry, bool switch_upper)
        : last_bank_(geometry.prg_size / kPrgBank16k - 1), switch_upper_(switch_upper)
    {
    }
    void power_on(PowerOnState& state) override
    {
        control_ = state.byte();
        prg_ = state.byte() & kBankBits;
        chr_ = state.byte() & kBankBits;
    }
    void write_register(std::uint16_t, std::uint8_t value) override
    {
        const std::uint8_t rising = static_cast<std::uint8_t>(value & ~control_);
        if (rising & kPrgClock)
            prg_ = value & kBankBits;
        if (rising & kChrClock)
            chr_ = value & kBankBits;
        control_ = value;
    }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const bool upper = address >= kUpperHalf;
        std::uint32_t bank = 0;
        if (switch_upper_)
            bank = upper ? prg_ : 0;
        else
            bank = upper ? last_bank_ : prg_;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return chr_ * kChrBank8k + address; }

private:
    std::uint32_t last_bank_;
    bool switch_upper_;
    std::uint8_t control_ = 0;
    std::uint32_t prg_ = 0;
    std::uint32_t chr_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_jf17(BoardGeometry geometry)
{
    return std::make_unique<Jf17>(geometry, false);
}

std::unique_ptr<Mapper> make_jf19(BoardGeometry geometry)
{
    return std::make_unique<Jf17>(geometry, true);
}

}  // namespace ziriri::devsim
