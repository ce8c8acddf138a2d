// Color Dreams (mapper 11): a 74LS377 latch at 0x8000-0xFFFF, bits 0-1 = 32 KiB
// PRG bank, bits 4-7 = 8 KiB CHR bank (bits 2-3 drive the lockout defeat).
// No bank is fixed; the latch powers on undefined and has bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class ColorDreams : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (latch_ & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ >> 4) * kChrBank8k + address; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_color_dreams(BoardGeometry)
{
    return std::make_unique<ColorDreams>();
}

}  // namespace ziriri::devsim
