// Realtec 8213 and similar multicarts (mapper 52): an MMC3 clone behind one
// outer register at 0x6000-0x7FFF, on top of any PRG RAM there. The register
// takes a write only while the MMC3's RAM interface is enabled and writable
// (`$A001`) and until its lock bit (7) is set:
//   bits 0-1 PRG A17-A18, bit 2 PRG and CHR A19, bit 3 PRG A17 from bit 0
//   (128 KiB blocks) instead of the MMC3 (256 KiB), bits 4-5 CHR A17-A18,
//   bit 6 CHR A17 from bit 4 (128 KiB) instead of the MMC3 (256 KiB).
// The register is 0 after reset (power-on included); the lock holds until the
// next reset, which the reader cannot give. The MMC3's registers power on
// undefined.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kPrgA17 = 0x01;
constexpr std::uint8_t kPrgA18 = 0x02;
constexpr std::uint8_t kA19 = 0x04;
constexpr std::uint8_t kPrgSmallBlock = 0x08;
constexpr std::uint8_t kChrA17 = 0x10;
constexpr std::uint8_t kChrA18 = 0x20;
constexpr std::uint8_t kChrSmallBlock = 0x40;
constexpr std::uint8_t kLock = 0x80;
constexpr std::uint32_t kPrgInner128k = 0x0F;
constexpr std::uint32_t kPrgInner256k = 0x1F;
constexpr std::uint32_t kChrInner128k = 0x7F;
constexpr std::uint32_t kChrInner256k = 0xFF;

class Realtec8213 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        outer_ = 0;
    }
    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }
    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd)
            return;
        if (!mmc3_.ram_writable() || (outer_ & kLock))
            return;
        outer_ = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t inner = mmc3_.prg_bank(address);
        std::uint32_t bank = (outer_ & kPrgSmallBlock)
                                 ? (inner & kPrgInner128k) | ((outer_ & kPrgA17) ? 0x10u : 0u)
                                 : inner & kPrgInner256k;
        if (outer_ & kPrgA18)
            bank |= 0x20;
        if (outer_ & kA19)
            bank |= 0x40;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t inner = mmc3_.chr_bank(address);
        std::uint32_t bank = (outer_ & kChrSmallBlock)
                                 ? (inner & kChrInner128k) | ((outer_ & kChrA17) ? 0x80u : 0u)
                                 : inner & kChrInner256k;
        if (outer_ & kChrA18)
            bank |= 0x100;
        if (outer_ & kA19)
            bank |= 0x200;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    Mmc3Core mmc3_;
    std::uint8_t outer_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_realtec8213(BoardGeometry)
{
    return std::make_unique<Realtec8213>();
}

}  // namespace ziriri::devsim
