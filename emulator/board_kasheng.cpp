// Kasheng A9711 / A9713 (mapper 121): an MMC3 clone (registers under mask
// 0xE001) with a protection beside it.
//   0x8003 (mask 0xE003): also reaches the MMC3 as 0x8000. Bits 0-5 pick a
//     protection index: 0x26, 0x28, 0x2A put the last 0x8001 value, its low
//     six bits reversed, as the 8 KiB bank at 0xE000, 0xC000, 0xA000 and
//     keep following later 0x8001 writes; 0x2C does so at 0xE000 once, and
//     only for a non-zero value; 0x20, 0x29, 0x2B, 0x3C, 0x3F at 0xE000
//     once; 0x2F keeps what was set; every other index ends the overrides and
//     the MMC3 banks show again.
//   0x8001 (mask 0xE003): reaches the MMC3 too, and is the value above.
//   0x5000-0x5FFF (mask 0xF000): a write's bits 0-1 index the array 0x83,
//     0x83, 0x42, 0x00, which reads return there.
//   0x5180 (mask 0xF180), A9713 only: bit 7 selects the 256 KiB half of PRG
//     and CHR.
// The A9711 (up to 256 KiB PRG) takes CHR A18 from PPU A12 itself, whatever
// the MMC3 does: with 512 KiB of CHR the right pattern table shows the upper
// half. The A9713 (512 KiB PRG) is told apart by its PRG size. Every register,
// the protection state and the outer bit are undefined at power-on.
#include <array>

#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kProtectionMask = 0xE003;
constexpr std::uint16_t kProtectionLatch = 0x8001;
constexpr std::uint16_t kProtectionIndex = 0x8003;
constexpr std::uint16_t kMmc3Select = 0x8000;
constexpr std::uint16_t kArrayMask = 0xF000;
constexpr std::uint16_t kArray = 0x5000;
constexpr std::uint16_t kOuterMask = 0xF180;
constexpr std::uint16_t kOuter = 0x5180;
constexpr std::uint8_t kOuterBit = 0x80;
constexpr std::uint8_t kIndexBits = 0x3F;
constexpr std::array<std::uint8_t, 4> kArrayBytes = {0x83, 0x83, 0x42, 0x00};
constexpr std::uint32_t kA9713Prg = 512 * 1024;
constexpr std::uint32_t kInnerPrg = 0x1F;
constexpr std::uint32_t kInnerChr = 0xFF;
constexpr std::uint16_t kPpuA12 = 0x1000;

// The windows the protection can take over: 0xA000, 0xC000, 0xE000.
enum Window : std::size_t { kWindowA = 0, kWindowC = 1, kWindowE = 2, kNoWindow = 3 };

std::uint8_t reversed_low6(std::uint8_t value)
{
    std::uint8_t low = 0;
    for (int bit = 0; bit < 6; ++bit)
        if (value & (1u << bit))
            low |= static_cast<std::uint8_t>(1u << (5 - bit));
    return static_cast<std::uint8_t>((value & ~kIndexBits) | low);
}

class Kasheng : public Mapper {
public:
    explicit Kasheng(bool a9713) : a9713_(a9713) {}

    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        index_ = state.byte() & kIndexBits;
        latch_ = state.byte();
        for (std::size_t w = 0; w < overrides_.size(); ++w) {
            const std::uint8_t set = state.byte();
            overrides_[w] = state.byte();
            active_[w] = set & 1;
        }
        array_index_ = state.byte() & 3u;
        outer_ = state.byte() & kOuterBit;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kProtectionMask) {
        case kProtectionIndex:
            mmc3_.write(kMmc3Select, value);
            select_index(value & kIndexBits);
            return;
        case kProtectionLatch:
            mmc3_.write(address, value);
            latch_ = value;
            if (const std::size_t w = following(); w != kNoWindow)
                take(w);
            return;
        default:
            mmc3_.write(address, value);
            return;
        }
    }

    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & kArrayMask) != kArray)
            return;
        array_index_ = value & 3u;
        if (a9713_ && (address & kOuterMask) == kOuter)
            outer_ = value & kOuterBit;
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if ((address & kArrayMask) != kArray)
            return std::nullopt;
        return kArrayBytes[array_index_];
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::size_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        std::uint32_t bank = mmc3_.prg_bank(address);
        if (slot >= 1 && active_[slot - 1])
            bank = overrides_[slot - 1];
        if (a9713_)
            bank = (bank & kInnerPrg) | (outer_ ? kInnerPrg + 1 : 0);
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        std::uint32_t bank = mmc3_.chr_bank(address) & kInnerChr;
        if (a9713_ ? outer_ != 0 : (address & kPpuA12) != 0)
            bank += kInnerChr + 1;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    // The window later 0x8001 writes keep going to, under the current index.
    std::size_t following() const
    {
        switch (index_) {
        case 0x26:
            return kWindowE;
        case 0x28:
            return kWindowC;
        case 0x2A:
            return kWindowA;
        default:
            return kNoWindow;
        }
    }

    void take(std::size_t window)
    {
        overrides_[window] = reversed_low6(latch_);
        active_[window] = true;
    }

    void select_index(std::uint8_t index)
    {
        index_ = index;
        switch (index) {
        case 0x26:
        case 0x28:
        case 0x2A:
            take(following());
            return;
        case 0x2C:
            if (reversed_low6(latch_) != 0)
                take(kWindowE);
            return;
        case 0x20:
        case 0x29:
        case 0x2B:
        case 0x3C:
        case 0x3F:
            take(kWindowE);
            return;
        case 0x2F:
            return;
        default:
            active_.fill(false);
            return;
        }
    }

    bool a9713_;
    Mmc3Core mmc3_;
    std::uint8_t index_ = 0;
    std::uint8_t latch_ = 0;
    std::array<std::uint8_t, 3> overrides_{};
    std::array<bool, 3> active_{};
    std::size_t array_index_ = 0;
    std::uint8_t outer_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_kasheng(BoardGeometry geometry)
{
    return std::make_unique<Kasheng>(geometry.prg_size >= kA9713Prg);
}

}  // namespace ziriri::devsim
