// Jaleco JF-11/JF-14 (mapper 140): a register at 0x6000-0x7FFF, bits 4-5 =
// 32 KiB PRG bank, bits 0-3 = 8 KiB CHR bank. No bank is fixed; the register
// powers on undefined. It sits below the ROM: no bus conflicts, no PRG RAM.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class Jf11 : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRamBase && address < kCpuRamEnd;
    }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 4) & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ & 0x0Fu) * kChrBank8k + address; }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_jf11(BoardGeometry)
{
    return std::make_unique<Jf11>();
}

}  // namespace ziriri::devsim
