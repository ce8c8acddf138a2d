// Waixing F003 (mapper 245): an MMC3 clone with 8 KiB of battery RAM and
// 8 KiB of unbanked CHR-RAM (on PPU A10-A12 directly). The MMC3's PPU A12
// input is tied low and its CHR A11 output drives PRG A19: bit 1 of the CHR
// register the PPU address would select (R0/R1 by PPU A11, or with bank
// select bit 7 R2-R5 by PPU A10-A11) picks the 512 KiB half for all of
// 0x8000-0xFFFF. So the half follows the PPU address lines, which keep the
// last address put out on them (random at power-on). The MMC3 registers
// power on undefined.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint32_t kMmc3PrgBits = 0x3F;
constexpr std::uint32_t kChrA11 = 0x02;
constexpr int kPrgA19Shift = 6;
constexpr std::uint16_t kPpuA10A11 = 0x0C00;

class WaixingF003 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        ppu_address_ = static_cast<std::uint16_t>(state.byte() << 8);
    }
    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }
    void ppu_cycle(std::uint16_t address) override { ppu_address_ = address; }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t a19 = (mmc3_.chr_bank(ppu_address_ & kPpuA10A11) & kChrA11) ? 1 : 0;
        const std::uint32_t bank = (mmc3_.prg_bank(address) & kMmc3PrgBits) | (a19 << kPrgA19Shift);
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    Mmc3Core mmc3_;
    std::uint16_t ppu_address_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_waixing_f003(BoardGeometry)
{
    return std::make_unique<WaixingF003>();
}

}  // namespace ziriri::devsim
