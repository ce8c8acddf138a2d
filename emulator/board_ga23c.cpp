// GA23C multicarts (mapper 45): an MMC3 clone behind four outer registers
// written in turn at 0x6000 (mask 0xF001; the fifth write goes to the first
// again), on top of the work RAM, whatever the MMC3's RAM bits say:
//   #0 CHR-OR A10-A17;  #1 PRG-OR A13-A18, bits 6-7 PRG A19-A20;
//   #2 bits 0-3 how many CHR bits the MMC3 gives ($F: 8, $E: 7 ... $8: 1,
//      $7-$0: none), bits 4-5 CHR A18-A19, bits 6-7 CHR A20-A21 and PRG A21-A22;
//   #3 bits 0-5 PRG-AND, inverted, bit 6 locks the four registers.
// A write to 0x6001 (mask 0xF001) resets them as a soft reset does: all clear,
// unlocked, the next write going to #0. The chip comes out of power-on in that
// state (the menu relies on it); the MMC3 registers power on undefined.
#include <array>

#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kOuterMask = 0xF001;
constexpr std::uint16_t kOuterData = 0x6000;
constexpr std::uint16_t kOuterReset = 0x6001;
constexpr std::uint8_t kPrgOrBits = 0x3F;
constexpr std::uint8_t kPrgAndBits = 0x3F;
constexpr std::uint8_t kLockBit = 0x40;
constexpr std::uint8_t kChrCountBits = 0x0F;
constexpr std::uint8_t kChrAllBits = 0x0F;
constexpr std::uint8_t kChrFewestBits = 0x08;

class Ga23c : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        reset_outer();
    }

    // The 0x6000 registers never keep a write from the RAM beneath them.
    bool decodes_write(std::uint16_t address) const override { return address >= kCpuRegisterBase; }
    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }
    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kOuterMask) {
        case kOuterData:
            if (outer_[3] & kLockBit)
                return;
            outer_[next_] = value;
            next_ = (next_ + 1) % outer_.size();
            break;
        case kOuterReset:
            reset_outer();
            break;
        default:
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t inner = mmc3_.prg_bank(address) & ~outer_[3] & kPrgAndBits;
        const std::uint32_t bank = inner | (outer_[1] & kPrgOrBits) | ((outer_[1] >> 6) << 6) |
                                   (static_cast<std::uint32_t>(outer_[2] >> 6) << 8);
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t count = outer_[2] & kChrCountBits;
        const std::uint32_t mask = count < kChrFewestBits ? 0 : 0xFFu >> (kChrAllBits - count);
        const std::uint32_t bank = (mmc3_.chr_bank(address) & mask) | outer_[0] |
                                   (static_cast<std::uint32_t>((outer_[2] >> 4) & 3u) << 8) |
                                   (static_cast<std::uint32_t>(outer_[2] >> 6) << 10);
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    void reset_outer()
    {
        outer_.fill(0);
        next_ = 0;
    }

    Mmc3Core mmc3_;
    std::array<std::uint8_t, 4> outer_{};
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_ga23c(BoardGeometry)
{
    return std::make_unique<Ga23c>();
}

}  // namespace ziriri::devsim
