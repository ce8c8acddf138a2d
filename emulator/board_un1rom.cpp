// UN1ROM (mapper 94): UxROM with the latch outputs moved up two bits, so
// data bits 2-4 pick the 16 KiB bank at 0x8000; the last bank is fixed at
// 0xC000. A discrete latch: bus conflicts, undefined at power-on.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;
constexpr unsigned kBankShift = 2;
constexpr std::uint8_t kBankBits = 0x07;

class Un1rom : public Mapper {
public:
    explicit Un1rom(BoardGeometry geometry) : last_bank_(geometry.prg_size / kPrgBank16k - 1) {}
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : (latch_ >> kBankShift) & kBankBits;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint32_t last_bank_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_un1rom(BoardGeometry geometry)
{
    return std::make_unique<Un1rom>(geometry);
}

}  // namespace ziriri::devsim
