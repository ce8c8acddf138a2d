// BxROM with work RAM (mapper 241): a latch at 0x8000-0xFFFF selects the
// 32 KiB PRG bank, 8 KiB of (battery) RAM at 0x6000-0x7FFF always on,
// CHR-RAM unbanked. The latch's width is not documented: every bit reaches the
// chip's address lines, so a smaller chip simply wraps. No bus conflicts: the
// page has the board emulated without them, as hacked images ignore them. The
// speech chip some educational cartridges carry at 0x5000-0x5FFF is not on the
// buses a dump reads. No bank is fixed; the latch powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class BxromWram : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return latch_ * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_bxrom_wram(BoardGeometry)
{
    return std::make_unique<BxromWram>();
}

}  // namespace ziriri::devsim
