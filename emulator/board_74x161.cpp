// Bandai/Taito 74*161/161/32 boards: one latch at 0x8000-0xFFFF selects a
// 16 KiB PRG bank at 0x8000 and an 8 KiB CHR bank; the last PRG bank stays
// at 0xC000. Mapper 70: bits 4-7 PRG, bits 0-3 CHR, mirroring by solder pad.
// Mapper 152: bits 4-6 PRG, bits 0-3 CHR, bit 7 one-screen nametable select.
// The latch powers on undefined and has bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;

class Latch161 : public Mapper {
public:
    Latch161(BoardGeometry geometry, std::uint8_t prg_bits)
        : last_bank_(geometry.prg_size / kPrgBank16k - 1), prg_bits_(prg_bits)
    {
    }
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : (latch_ >> 4) & prg_bits_;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return (latch_ & 0x0Fu) * kChrBank8k + address;
    }

private:
    std::uint32_t last_bank_;
    std::uint8_t prg_bits_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_74x161_fixed_mirroring(BoardGeometry geometry)
{
    return std::make_unique<Latch161>(geometry, 0x0F);
}

std::unique_ptr<Mapper> make_74x161_one_screen(BoardGeometry geometry)
{
    return std::make_unique<Latch161>(geometry, 0x07);
}

}  // namespace ziriri::devsim
