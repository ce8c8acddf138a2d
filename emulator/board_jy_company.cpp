// J.Y. Company ASIC, mapper 90 wiring (ROM nametables and extended mirroring
// held off by a jumper). Registers (write):
//   0x8000-0x8003 (mask 0xF803) PRG banks, 7 bits; 0x9000-0x9007 /
//   0xA000-0xA007 (mask 0xF807) CHR bank LSB / MSB; 0xD000 mode (bits 0-1 PRG
//   32/16/8/8-reversed KiB, bit 2 last bank switchable through 0x8003, bits
//   3-4 CHR 8/4/2/1 KiB); 0xD003 outer bank (bits 1-2 PRG A19-A20, bit 0 CHR
//   A18 unless bit 5 widens the CHR mask to 512 KiB, bits 3-4 CHR A19-A20,
//   bit 7 MMC4-like CHR latch in 4 KiB mode). Registers decoded with A11 set
//   (0x8800...) reach nothing.
// Reads: the jumper at exactly 0x5000/0x5400/0x5C00 (bits 6-7, the rest open
// bus), the multiplier at 0x5800/0x5801 and the accumulator and test register
// at 0x5802/0x5803 (mask 0xF803). Every register and the jumper setting
// power on undefined; the PRG bank inside the 512 KiB outer bank is masked
// there, and the fixed last bank is the outer bank's last.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kNarrowMask = 0xF803;
constexpr std::uint16_t kChrMask = 0xF807;
constexpr std::uint16_t kPrgBanks = 0x8000;
constexpr std::uint16_t kChrLow = 0x9000;
constexpr std::uint16_t kChrHigh = 0xA000;
constexpr std::uint16_t kMode = 0xD000;
constexpr std::uint16_t kOuter = 0xD003;
constexpr std::uint16_t kMultiplyA = 0x5800;
constexpr std::uint16_t kMultiplyB = 0x5801;
constexpr std::uint16_t kAccumulate = 0x5802;
constexpr std::uint16_t kTest = 0x5803;
constexpr std::uint16_t kJumpers[] = {0x5000, 0x5400, 0x5C00};
constexpr std::uint8_t kJumperBits = 0xC0;

constexpr std::uint8_t kPrgModeBits = 0x03;
constexpr std::uint8_t kLastSwitchable = 0x04;
constexpr std::uint8_t kChrModeShift = 3;
constexpr std::uint8_t kPrgBankBits = 0x7F;
constexpr std::uint8_t kOuterChrA18 = 0x01;
constexpr std::uint8_t kOuterChrWide = 0x20;
constexpr std::uint8_t kOuterMmc4 = 0x80;
constexpr std::uint32_t kOuterPrgSize = 512 * 1024;
constexpr std::uint32_t kOuterChrSize = 256 * 1024;

enum PrgMode { k32k = 0, k16k = 1, k8k = 2, k8kReversed = 3 };
enum ChrMode { kChr8k = 0, kChr4k = 1, kChr2k = 2, kChr1k = 3 };

std::uint32_t reversed7(std::uint32_t value)
{
    std::uint32_t out = 0;
    for (int i = 0; i < 7; ++i)
        out |= ((value >> i) & 1u) << (6 - i);
    return out;
}

class JyCompany : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : prg_)
            r = state.byte();
        for (std::uint16_t& r : chr_)
            r = static_cast<std::uint16_t>(state.byte() | (state.byte() << 8));
        mode_ = state.byte();
        outer_ = state.byte();
        latch_ = state.byte() & 1;
        jumpers_ = state.byte() & kJumperBits;
        multiplicand_ = state.byte();
        multiplier_ = state.byte();
        accumulator_ = state.byte();
        test_ = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase || (address & kNarrowMask & ~3u) == kMultiplyA;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t narrow = address & kNarrowMask;
        switch (narrow & ~3u) {
        case kPrgBanks:
            prg_[narrow & 3u] = value;
            return;
        case kMode:
            if (narrow == kMode)
                mode_ = value;
            else if (narrow == kOuter)
                outer_ = value;
            return;  // mirroring and CHR-RAM protection are off the dump's buses
        case kMultiplyA:
            write_arithmetic(narrow, value);
            return;
        default:
            break;
        }
        const std::uint16_t chr = address & kChrMask;
        if ((chr & ~7u) == kChrLow)
            chr_[chr & 7u] = static_cast<std::uint16_t>((chr_[chr & 7u] & 0xFF00) | value);
        else if ((chr & ~7u) == kChrHigh)
            chr_[chr & 7u] = static_cast<std::uint16_t>((chr_[chr & 7u] & 0x00FF) | (value << 8));
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        const auto open = static_cast<std::uint8_t>(address >> 8);
        for (const std::uint16_t jumper : kJumpers)
            if (address == jumper)
                return static_cast<std::uint8_t>((open & ~kJumperBits) | jumpers_);
        switch (address & kNarrowMask) {
        case kMultiplyA:
            return static_cast<std::uint8_t>(product());
        case kMultiplyB:
            return static_cast<std::uint8_t>(product() >> 8);
        case kAccumulate:
            return accumulator_;
        case kTest:
            return test_;
        default:
            return std::nullopt;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const bool last_fixed = !(mode_ & kLastSwitchable);
        std::uint32_t bank8k = 0;
        switch (mode_ & kPrgModeBits) {
        case k32k: {
            const std::uint32_t bank = last_fixed ? 0xFFu : prg_[3];
            bank8k = (bank << 2) | slot;
            break;
        }
        case k16k: {
            const std::uint32_t bank = slot < 2 ? prg_[1] : (last_fixed ? 0xFFu : prg_[3]);
            bank8k = (bank << 1) | (slot & 1u);
            break;
        }
        default: {
            std::uint32_t bank = slot == 3 && last_fixed ? kPrgBankBits : prg_[slot] & kPrgBankBits;
            if ((mode_ & kPrgModeBits) == k8kReversed && !(slot == 3 && last_fixed))
                bank = reversed7(bank);
            bank8k = bank;
            break;
        }
        }
        const std::uint32_t inner = (bank8k * kPrgBank8k) % kOuterPrgSize;
        const std::uint32_t outer = (outer_ >> 1) & 3u;
        return outer * kOuterPrgSize + inner + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        std::uint32_t unit = kChrBank8k;
        std::uint32_t reg = 0;
        switch ((mode_ >> kChrModeShift) & 3u) {
        case kChr8k:
            break;
        case kChr4k:
            unit = kChrBank4k;
            reg = address < kChrBank4k ? 0 : 4;
            if (outer_ & kOuterMmc4)
                reg += latch_ ? 2 : 0;
            break;
        case kChr2k:
            unit = kChrBank2k;
            reg = (address / kChrBank2k) * 2;
            break;
        default:
            unit = kChrBank1k;
            reg = address / kChrBank1k;
            break;
        }
        const std::uint32_t size = outer_ & kOuterChrWide ? 2 * kOuterChrSize : kOuterChrSize;
        const std::uint32_t inner = (chr_[reg] * unit + (address & (unit - 1))) % size;
        std::uint32_t outer = ((outer_ >> 3) & 3u) * 2 * kOuterChrSize;
        if (!(outer_ & kOuterChrWide) && (outer_ & kOuterChrA18))
            outer += kOuterChrSize;
        return outer + inner;
    }

    // The MMC4-like latch: the PPU's fetch of a tile's last row switches it.
    void chr_read_done(std::uint16_t address) override
    {
        const std::uint16_t within = address & 0x0FF8;
        if (within == 0x0FD8)
            latch_ = 0;
        else if (within == 0x0FE8)
            latch_ = 1;
    }

private:
    void write_arithmetic(std::uint16_t address, std::uint8_t value)
    {
        switch (address) {
        case kMultiplyA:
            multiplicand_ = value;
            break;
        case kMultiplyB:
            multiplier_ = value;
            break;
        case kAccumulate:
            accumulator_ = static_cast<std::uint8_t>(accumulator_ + value);
            break;
        default:
            accumulator_ = 0;
            test_ = value;
            break;
        }
    }
    // The reader's reads come long after the eight cycles the product takes.
    std::uint32_t product() const { return std::uint32_t{multiplicand_} * multiplier_; }

    std::array<std::uint8_t, 4> prg_{};
    std::array<std::uint16_t, 8> chr_{};
    std::uint8_t mode_ = 0;
    std::uint8_t outer_ = 0;
    std::uint8_t latch_ = 0;
    std::uint8_t jumpers_ = 0;
    std::uint8_t multiplicand_ = 0;
    std::uint8_t multiplier_ = 0;
    std::uint8_t accumulator_ = 0;
    std::uint8_t test_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_jy_company_90(BoardGeometry)
{
    return std::make_unique<JyCompany>();
}

}  // namespace ziriri::devsim
