// GxROM (mapper 66, GNROM/MHROM): one latch at 0x8000-0xFFFF, bits 4-5 select a
// 32 KiB PRG bank, bits 0-1 an 8 KiB CHR bank. No bank is fixed: the latch
// powers on undefined, and a write meets the ROM on the data bus (bus conflicts).
// Chips past 128 KiB PRG or 32 KiB CHR mean the oversize board (an 8-bit
// latch): bits 4-7 PRG, bits 0-3 CHR (nesdev wiki, GxROM: capacities, Variants).
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class Gxrom : public Mapper {
public:
    explicit Gxrom(BoardGeometry geometry)
        : bits_(geometry.prg_size > 4 * kPrgBank32k || geometry.chr_size > 4 * kChrBank8k ? 0x0Fu : 0x03u)
    {
    }
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 4) & bits_) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ & bits_) * kChrBank8k + address; }

private:
    std::uint32_t bits_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_gxrom(BoardGeometry geometry)
{
    return std::make_unique<Gxrom>(geometry);
}

}  // namespace ziriri::devsim
