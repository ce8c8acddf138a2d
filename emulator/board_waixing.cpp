// Waixing FS309 (mapper 199 with CHR-RAM) and its CHR-ROM namesake.
// FS309: 8 KiB of CHR-RAM the CHR registers do not
// bank, all eight PRG bits (1 MiB), and of the 32 KiB battery RAM 12 KiB at
// 0x5000-0x7FFF under the MMC3's RAM bits; the layout of those 12 KiB is not
// documented: the model puts the first 8 KiB at 0x6000 and the next 4 KiB at
// 0x5000. Mapper 199 images with CHR-ROM are the FK23C duplicate.
// The MMC3 registers power on undefined.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kLowWindow = 0x5000;
constexpr std::uint32_t kLowWindowOffset = 0x2000;

class WaixingFs309 : public Mapper {
public:
    void power_on(PowerOnState& state) override { mmc3_.power_on(state); }
    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return mmc3_.prg_bank(address) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (!mmc3_.ram_enabled() || address < kLowWindow || address >= kCpuRamEnd)
            return std::nullopt;
        if (address < kCpuRamBase)
            return kLowWindowOffset + (address - kLowWindow);
        return address - kCpuRamBase;
    }
    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    Mmc3Core mmc3_;
};

}  // namespace

std::unique_ptr<Mapper> make_waixing_199(BoardGeometry geometry)
{
    if (!geometry.chr_is_ram)
        return make_fk23c(geometry);
    return std::make_unique<WaixingFs309>();
}

}  // namespace ziriri::devsim
