// Waixing FS303 (mapper 195): an MMC3 clone and a GAL that puts some 1 KiB CHR
// banks on an 8 KiB CHR-RAM instead of the CHR-ROM. The GAL listens to PPU
// writes: the MMC3 bank number of a write to a ROM bank numbered 0x80 or more
// becomes its setting (0x80 at power-on). Bits 6, 3 and 1 pick the banks the
// RAM answers for, bit 6 being the 2 KiB sizes; bit 4 keeps every bank on the
// ROM. Only CHR A10-A12 reach the RAM, so windows that differ above them share
// its bytes. The God Slayer board adds 4 KiB of work RAM at 0x5000, told apart
// by a NES 2.0 header with 4 KiB of volatile PRG-RAM; nothing says the MMC3's
// RAM bits reach it, so it always answers. The MMC3 registers power on undefined.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint32_t kGalPowerOn = 0x80;
// Writes to banks below 0x80 never reach the GAL (every RAM window lies there).
constexpr std::uint32_t kGalEnable = 0x80;
constexpr std::uint32_t kGalRomOnly = 0x10;
constexpr std::uint32_t kGalWindowBits = 0x4A;
constexpr std::uint32_t kChrRamSize = 8 * 1024;
constexpr std::uint32_t kChrRamBankBits = 0x07;

struct RamWindow {
    std::uint32_t setting;  // the setting's bits 6, 3 and 1
    std::uint32_t first;
    std::uint32_t banks;  // 0: the ROM everywhere
};

constexpr RamWindow kWindows[] = {
    {0x00, 0x28, 4}, {0x02, 0x00, 4}, {0x08, 0x4C, 4}, {0x0A, 0x64, 4},
    {0x40, 0x46, 2}, {0x42, 0x7C, 2}, {0x48, 0x0A, 2}, {0x4A, 0x00, 0},
};

constexpr std::uint16_t kWorkRamBase = 0x5000;
constexpr std::uint32_t kWorkRamSize = 4 * 1024;

class WaixingFs303 : public Mapper {
public:
    explicit WaixingFs303(BoardGeometry geometry)
        : ram_at_5000_(geometry.work_ram_size == kWorkRamSize ? kWorkRamSize : 0),
          ram_at_6000_(geometry.ram_size - ram_at_5000_)
    {
    }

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
        if (chr_ram_at(address))
            return (bank & kChrRamBankBits) * kChrBank1k + within;
        return bank * kChrBank1k + within;
    }
    std::uint32_t extra_chr_ram_size() const override { return kChrRamSize; }
    bool chr_ram_at(std::uint16_t address) const override
    {
        if (gal_ & kGalRomOnly)
            return false;
        const std::uint32_t bank = mmc3_.chr_bank(address);
        for (const RamWindow& w : kWindows)
            if (w.setting == (gal_ & kGalWindowBits))
                return bank >= w.first && bank < w.first + w.banks;
        return false;
    }
    void ppu_written(std::uint16_t address) override
    {
        const std::uint32_t bank = mmc3_.chr_bank(address);
        if (bank & kGalEnable)
            gal_ = bank;
    }
    // The 0x5000 RAM sits in front of the 0x6000 RAM in the cartridge's bytes.
    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address >= kWorkRamBase && address < kCpuRamBase)
            return ram_at_5000_ ? std::optional<std::uint32_t>(address - kWorkRamBase) : std::nullopt;
        if (address < kCpuRamBase || address >= kCpuRamEnd || !mmc3_.ram_enabled() || !ram_at_6000_)
            return std::nullopt;
        return ram_at_5000_ + (address - kCpuRamBase) % ram_at_6000_;
    }
    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable_at(std::uint16_t address) const override
    {
        return address < kCpuRamBase || mmc3_.ram_writable();
    }

private:
    Mmc3Core mmc3_;
    std::uint32_t ram_at_5000_;
    std::uint32_t ram_at_6000_;
    std::uint32_t gal_ = kGalPowerOn;
};

}  // namespace

std::unique_ptr<Mapper> make_waixing_fs303(BoardGeometry geometry)
{
    return std::make_unique<WaixingFs303>(geometry);
}

}  // namespace ziriri::devsim
