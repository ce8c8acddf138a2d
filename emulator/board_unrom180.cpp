// UNROM with an AND gate in place of the OR gate (mapper 180, Crazy Climber):
// the first 16 KiB bank is fixed at 0x8000 and the latch picks the bank at
// 0xC000, so the reset vector's window is undefined at power-on. A discrete
// latch: bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kSwitchedHalf = 0xC000;
constexpr std::uint8_t kBankBits = 0x07;

class Unrom180 : public Mapper {
public:
    explicit Unrom180(BoardGeometry) {}
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kSwitchedHalf ? latch_ & kBankBits : 0;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_unrom180(BoardGeometry geometry)
{
    return std::make_unique<Unrom180>(geometry);
}

}  // namespace ziriri::devsim
