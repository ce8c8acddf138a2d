// Irem Holy Diver / Jaleco JF-16 Cosmo Carrier (mapper 78): CNROM and UNROM
// put together. One latch at 0x8000-0xFFFF: bits 0-2 = 16 KiB PRG bank at
// 0x8000 (the last bank stays at 0xC000), bits 4-7 = 8 KiB CHR bank, bit 3
// mirroring (one-screen select on submapper 1, H/V on submapper 3). The latch
// powers on undefined and has bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;

class Irem78 : public Mapper {
public:
    explicit Irem78(BoardGeometry geometry) : last_bank_(geometry.prg_size / kPrgBank16k - 1) {}
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : latch_ & 7u;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ >> 4) * kChrBank8k + address; }

private:
    std::uint32_t last_bank_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_irem_78(BoardGeometry geometry)
{
    return std::make_unique<Irem78>(geometry);
}

}  // namespace ziriri::devsim
