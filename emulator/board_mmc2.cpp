// PxROM / MMC2 (mapper 9) and FxROM / MMC4 (mapper 10).
// 0xA000: PRG bank at 0x8000, 8 KiB on the MMC2 (the last three 8 KiB banks
// fixed behind it), 16 KiB on the MMC4 (the last 16 KiB fixed at 0xC000).
// 0xB000 / 0xC000: the 4 KiB CHR bank at PPU 0x0000 while latch 0 holds FD / FE;
// 0xD000 / 0xE000: likewise at PPU 0x1000 for latch 1; 0xF000 mirroring.
// The PPU sets the latches by reading: after a read of 0x0FD8 (MMC4: 0x0FD8-
// 0x0FDF) latch 0 holds FD, of 0x0FE8 (0x0FE8-0x0FEF) FE; 0x1FD8-0x1FDF and
// 0x1FE8-0x1FEF do the same for latch 1. The byte read still comes from the
// old bank. Registers and latches power on undefined.
// The MMC4 boards carry 8 KiB of PRG RAM at 0x6000 with no enable of their own.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kPrgRegister = 0xA000;
constexpr std::uint16_t kChrFd0 = 0xB000;
constexpr std::uint16_t kChrFe0 = 0xC000;
constexpr std::uint16_t kChrFd1 = 0xD000;
constexpr std::uint16_t kChrFe1 = 0xE000;
constexpr std::uint16_t kMirroring = 0xF000;
constexpr std::uint16_t kFd = 0x0FD8;
constexpr std::uint16_t kFe = 0x0FE8;
constexpr std::uint8_t kPrgBits = 0x0F;
constexpr std::uint8_t kChrBits = 0x1F;

class Mmc2 : public Mapper {
public:
    Mmc2(BoardGeometry geometry, bool mmc4)
        : mmc4_(mmc4), prg_banks_(geometry.prg_size / (mmc4 ? kPrgBank16k : kPrgBank8k))
    {
    }

    void power_on(PowerOnState& state) override
    {
        prg_ = state.byte() & kPrgBits;
        for (std::uint8_t& bank : chr_)
            bank = state.byte() & kChrBits;
        latch_[0] = state.byte() & 1;
        latch_[1] = state.byte() & 1;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & 0xF000) {
        case kPrgRegister:
            prg_ = value & kPrgBits;
            break;
        case kChrFd0:
        case kChrFe0:
        case kChrFd1:
        case kChrFe1:
            chr_[((address & 0xF000) - kChrFd0) >> 12] = value & kChrBits;
            break;
        case kMirroring:
        default:
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t size = mmc4_ ? kPrgBank16k : kPrgBank8k;
        const std::uint32_t slot = (address - kCpuRegisterBase) / size;
        const std::uint32_t slots = kPrgBank32k / size;
        // The first slot switches; the others hold the last banks in order.
        const std::uint32_t bank = slot == 0 ? prg_ : prg_banks_ - slots + slot;
        return bank * size + (address & (size - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const int half = address >= kChrBank4k ? 1 : 0;
        // chr_: FD/0000, FE/0000, FD/1000, FE/1000; latch 1 = FE.
        const std::uint32_t bank = chr_[half * 2 + latch_[half]];
        return bank * kChrBank4k + (address & (kChrBank4k - 1));
    }

    void chr_read_done(std::uint16_t address) override
    {
        const int half = address >= kChrBank4k ? 1 : 0;
        const std::uint16_t low = address & (kChrBank4k - 1);
        // MMC2 watches single addresses in the first pattern table, ranges in the second.
        const std::uint16_t spread = (half == 1 || mmc4_) ? 7 : 0;
        if (low >= kFd && low <= kFd + spread)
            latch_[half] = 0;
        else if (low >= kFe && low <= kFe + spread)
            latch_[half] = 1;
    }

private:
    bool mmc4_;
    std::uint32_t prg_banks_;
    std::uint32_t prg_ = 0;
    std::uint8_t chr_[4] = {};
    std::uint8_t latch_[2] = {};
};

}  // namespace

std::unique_ptr<Mapper> make_mmc2(BoardGeometry geometry)
{
    return std::make_unique<Mmc2>(geometry, false);
}

std::unique_ptr<Mapper> make_mmc4(BoardGeometry geometry)
{
    return std::make_unique<Mmc2>(geometry, true);
}

}  // namespace ziriri::devsim
