// Waixing's MMC3-clone boards.
// FS303 (mapper 195): a GAL watches PPU writes to CHR-ROM banks; the MMC3 bank
// number of such a write (bit 7 set) configures which 1 KiB banks come from an
// 8 KiB CHR-RAM (CHR A10-A12 only) instead of the ROM: bits 6, 3 and 1 pick
// 0x28-0x2B, 0x00-0x03, 0x4C-0x4F, 0x64-0x67 (4 KiB) or 0x46-0x47, 0x7C-0x7D,
// 0x0A-0x0B (2 KiB), or none; bit 4 set means none. It powers on at 0x80.
// FS309 (mapper 199 with CHR-RAM): 8 KiB of CHR-RAM the CHR registers do not
// bank, all eight PRG bits (1 MiB), and of the 32 KiB battery RAM 12 KiB at
// 0x5000-0x7FFF under the MMC3's RAM bits; the layout of those 12 KiB is not
// documented: the model puts the first 8 KiB at 0x6000 and the next 4 KiB at
// 0x5000. Mapper 199 images with CHR-ROM are the FK23C duplicate.
// The MMC3 registers power on undefined.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint32_t kGalPowerOn = 0x80;
constexpr std::uint32_t kGalMarker = 0x80;
constexpr std::uint32_t kGalRomOnly = 0x10;
constexpr std::uint32_t kGalSelectBits = 0x4A;
constexpr std::uint32_t kRamBankBits = 0x07;
constexpr std::uint32_t kFs303ChrRam = 8 * 1024;

struct RamWindow {
    std::uint32_t select;
    std::uint32_t first;
    std::uint32_t count;  // 0: none
};

constexpr RamWindow kWindows[] = {
    {0x00, 0x28, 4}, {0x02, 0x00, 4}, {0x08, 0x4C, 4}, {0x0A, 0x64, 4},
    {0x40, 0x46, 2}, {0x42, 0x7C, 2}, {0x48, 0x0A, 2}, {0x4A, 0x00, 0},
};

class WaixingFs303 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        gal_ = kGalPowerOn;
    }
    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return mmc3_.prg_bank(address) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = mmc3_.chr_bank(address);
        const std::uint32_t within = address & (kChrBank1k - 1);
        return chr_ram_at(address) ? (bank & kRamBankBits) * kChrBank1k + within : bank * kChrBank1k + within;
    }
    std::uint32_t extra_chr_ram_size() const override { return kFs303ChrRam; }
    bool chr_ram_at(std::uint16_t address) const override
    {
        if (gal_ & kGalRomOnly)
            return false;
        const std::uint32_t bank = mmc3_.chr_bank(address);
        for (const RamWindow& w : kWindows)
            if (w.select == (gal_ & kGalSelectBits))
                return bank >= w.first && bank < w.first + w.count;
        return false;
    }
    void ppu_written(std::uint16_t address) override
    {
        const std::uint32_t bank = mmc3_.chr_bank(address);
        if (!chr_ram_at(address) && (bank & kGalMarker))
            gal_ = bank;
    }
    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    Mmc3Core mmc3_;
    std::uint32_t gal_ = kGalPowerOn;
};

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

std::unique_ptr<Mapper> make_waixing_fs303(BoardGeometry)
{
    return std::make_unique<WaixingFs303>();
}

std::unique_ptr<Mapper> make_waixing_199(BoardGeometry geometry)
{
    if (!geometry.chr_is_ram)
        return make_fk23c(geometry);
    return std::make_unique<WaixingFs309>();
}

}  // namespace ziriri::devsim
