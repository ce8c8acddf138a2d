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
// Two boards add 8 KiB of unbanked CHR-RAM beside the CHR-ROM:
//   submapper 13: the RAM answers while PRG A17 and A18 are both high. PRG
//     A17 from the MMC3 follows the CPU address on the bus, taken here as the
//     last one the board saw at 0x8000-0xFFFF;
//   submapper 14 (AB892): bits 1-2 are PRG and CHR A18-A19 and bit 5 puts the
//     RAM on the PPU bus instead of the ROM.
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

constexpr int kSubmapperRamByPrg = 13;
constexpr int kSubmapperAb892 = 14;
constexpr std::uint8_t kAb892ChrRam = 0x20;
constexpr std::uint32_t kPrgA17Bank = 0x10;
constexpr std::uint32_t kChrRamSize = 8 * 1024;

class Realtec8213 : public Mapper {
public:
    explicit Realtec8213(int submapper) : submapper_(submapper) {}

    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        outer_ = 0;
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        cpu_address_ = address;
        mmc3_.write(address, value);
    }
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
        cpu_address_ = address;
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
        if (chr_ram_at(address))
            return address;
        const std::uint32_t inner = mmc3_.chr_bank(address);
        std::uint32_t bank = (outer_ & kChrSmallBlock)
                                 ? (inner & kChrInner128k) | ((outer_ & kChrA17) ? 0x80u : 0u)
                                 : inner & kChrInner256k;
        if (outer_ & (submapper_ == kSubmapperAb892 ? kPrgA18 : kChrA18))
            bank |= 0x100;
        if (outer_ & kA19)
            bank |= 0x200;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::uint32_t extra_chr_ram_size() const override
    {
        return submapper_ == kSubmapperRamByPrg || submapper_ == kSubmapperAb892 ? kChrRamSize : 0;
    }
    bool chr_ram_at(std::uint16_t) const override
    {
        if (submapper_ == kSubmapperAb892)
            return outer_ & kAb892ChrRam;
        if (submapper_ == kSubmapperRamByPrg)
            return (outer_ & kPrgA18) && prg_a17();
        return false;
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    bool prg_a17() const
    {
        if (outer_ & kPrgSmallBlock)
            return outer_ & kPrgA17;
        return mmc3_.prg_bank(cpu_address_) & kPrgA17Bank;
    }

    int submapper_;
    Mmc3Core mmc3_;
    std::uint8_t outer_ = 0;
    // The CPU address the MMC3's PRG outputs follow.
    mutable std::uint16_t cpu_address_ = kCpuRegisterBase;
};

}  // namespace

std::unique_ptr<Mapper> make_realtec8213(BoardGeometry geometry)
{
    return std::make_unique<Realtec8213>(geometry.submapper);
}

}  // namespace ziriri::devsim
