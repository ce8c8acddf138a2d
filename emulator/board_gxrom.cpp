// GxROM (mapper 66, GNROM/MHROM): one latch at 0x8000-0xFFFF, bits 4-5 select a
// 32 KiB PRG bank, bits 0-1 an 8 KiB CHR bank. No bank is fixed: the latch
// powers on undefined, and a write meets the ROM on the data bus (bus conflicts).
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class Gxrom : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 4) & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ & 3u) * kChrBank8k + address; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_gxrom(BoardGeometry)
{
    return std::make_unique<Gxrom>();
}

}  // namespace ziriri::devsim
