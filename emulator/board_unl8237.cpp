// Sugar Softec's MMC3 clone with scrambled registers (mapper 215; submapper 0
// UNL-8237, 1 UNL-8237A). Three registers under mask 0xF007:
//   0x5000 bit 7 replaces the MMC3's PRG banks with bits 0-3 (a 16 KiB bank at
//          both halves; bit 5 puts CPU A14 on its bit 0), bit 6 takes PRG A17
//          and CHR A17 from 0x5001 bits 4 and 5 instead of the MMC3. Power-up 0.
//   0x5001 the outer banks: 8237 PRG A18-A19 = bits 0-1, CHR A18-A19 = bits
//          2-3; 8237A PRG A18-A20 = bits 0, 1, 3, CHR A18-A20 = bits 1-3.
//          Power-up: bits 0-3 set, the rest undefined.
//   0x5007 bits 0-2 the scrambling of the MMC3's register addresses and of
//          bits 0-2 written to its bank select. Power-up 0.
// The MMC3 registers power on undefined.
#include <array>

#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterMask = 0xF007;
constexpr std::uint16_t kModeRegister = 0x5000;
constexpr std::uint16_t kOuterRegister = 0x5001;
constexpr std::uint16_t kScrambleRegister = 0x5007;
constexpr std::uint8_t kOuterPowerUp = 0x0F;
constexpr std::uint8_t kOuterLowBits = 0x0F;
constexpr std::uint8_t kNromOverride = 0x80;
constexpr std::uint8_t kOuter128k = 0x40;
constexpr std::uint8_t kNrom256 = 0x20;
constexpr std::uint8_t kNromBankBits = 0x0F;
constexpr std::uint8_t kScrambleBits = 0x07;
constexpr std::uint8_t kSelectScrambled = 0x07;
constexpr std::uint32_t kMmc3PrgBits = 0x1F;  // 256 KiB outer banks
constexpr std::uint32_t kMmc3ChrBits = 0xFF;
constexpr int kOuterShift = 18;
constexpr int kA8237A = 1;

// The real register behind each written one (0x8000, 0x8001, 0xA000, 0xA001,
// 0xC000, 0xC001, 0xE000, 0xE001), and the real bank select bits 0-2 behind
// the written ones, for each scrambling mode.
constexpr std::array<std::uint16_t, 8> kPlainAddresses = {0x8000, 0x8001, 0xA000, 0xA001,
                                                          0xC000, 0xC001, 0xE000, 0xE001};
constexpr std::array<std::array<std::uint16_t, 8>, 8> kAddresses = {{
    kPlainAddresses,
    {0xA001, 0xA000, 0x8000, 0xC000, 0x8001, 0xC001, 0xE000, 0xE001},
    kPlainAddresses,
    {0xC001, 0x8000, 0x8001, 0xA000, 0xA001, 0xE001, 0xE000, 0xC000},
    {0xA001, 0x8001, 0x8000, 0xC000, 0xA000, 0xC001, 0xE000, 0xE001},
    kPlainAddresses,
    kPlainAddresses,
    kPlainAddresses,
}};
constexpr std::array<std::uint8_t, 8> kPlainSelect = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<std::array<std::uint8_t, 8>, 8> kSelects = {{
    kPlainSelect,
    {0, 2, 6, 1, 7, 3, 4, 5},
    {0, 5, 4, 1, 7, 2, 6, 3},
    {0, 6, 3, 7, 5, 2, 4, 1},
    {0, 2, 5, 3, 6, 1, 7, 4},
    kPlainSelect,
    kPlainSelect,
    kPlainSelect,
}};
constexpr std::uint16_t kBankSelect = 0x8000;

class Unl8237 : public Mapper {
public:
    explicit Unl8237(BoardGeometry geometry) : a_(geometry.submapper == kA8237A) {}

    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        mode_ = 0;
        outer_ = static_cast<std::uint8_t>(kOuterPowerUp | (state.byte() & ~kOuterLowBits));
        scramble_ = 0;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::size_t column = ((address - kCpuRegisterBase) >> 13) * 2 + (address & 1u);
        const std::uint16_t real = kAddresses[scramble_][column];
        if (real == kBankSelect)
            value = static_cast<std::uint8_t>((value & ~kSelectScrambled) |
                                              kSelects[scramble_][value & kSelectScrambled]);
        mmc3_.write(real, value);
    }
    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kRegisterMask) {
        case kModeRegister:
            mode_ = value;
            break;
        case kOuterRegister:
            outer_ = value;
            break;
        case kScrambleRegister:
            scramble_ = value & kScrambleBits;
            break;
        default:
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t outer = a_ ? (outer_ & 3u) | ((outer_ >> 1) & 4u) : outer_ & 3u;
        const std::uint32_t base = outer << kOuterShift;
        const std::uint32_t a17 = (mode_ & kOuter128k) ? ((outer_ >> 4) & 1u) << 17 : 0;
        const std::uint32_t a17_mask = (mode_ & kOuter128k) ? ~(1u << 17) : ~0u;
        std::uint32_t inner = 0;
        if (mode_ & kNromOverride) {
            std::uint32_t bank = mode_ & kNromBankBits;
            if (mode_ & kNrom256)
                bank = (bank & ~1u) | ((address >> 14) & 1u);
            inner = bank * kPrgBank16k + (address & (kPrgBank16k - 1));
        }
        else
            inner = (mmc3_.prg_bank(address) & kMmc3PrgBits) * kPrgBank8k + (address & (kPrgBank8k - 1));
        return base | (inner & a17_mask) | a17;
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t outer = a_ ? (outer_ >> 1) & 7u : (outer_ >> 2) & 3u;
        std::uint32_t bank = mmc3_.chr_bank(address) & kMmc3ChrBits;
        if (mode_ & kOuter128k)
            bank = (bank & 0x7Fu) | (((outer_ >> 5) & 1u) << 7);
        return (outer << kOuterShift) | (bank * kChrBank1k) | (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    bool a_;
    Mmc3Core mmc3_;
    std::uint8_t mode_ = 0;
    std::uint8_t outer_ = kOuterPowerUp;
    std::uint8_t scramble_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_unl8237(BoardGeometry geometry)
{
    return std::make_unique<Unl8237>(geometry);
}

}  // namespace ziriri::devsim
