// AA6023 / SMD132 / SMD133 multicarts (mapper 268, submappers 0-3): an MMC3
// clone with eight-bit bank registers and six outer registers under mask
// 0xF007 at 0x6000 (submapper 0), 0x5000 (1, 3) or 0x7000 (2), the solder pad
// the submapper names. At 0x6000/0x7000 they sit on top of the work RAM and
// take every write whatever the MMC3's RAM bits say; the RAM takes it too.
//   #0 ABCC DEEE: EEE PRG A19-A17 offset, D alternate CHR A17, CC PRG A24-A23
//      (CHR A19-A18 on CHR-ROM boards), B PRG A17 from the offset, A CHR A17
//      from D.
//   #1 GHIJ KKLx (submappers 0/1): J PRG A20, KK PRG A22-A21 offset, L GNROM
//      32 KiB banks; G PRG A18 from the offset, H PRG A19 from the MMC3, I PRG
//      A20 from the MMC3. Submappers 2/3: GHIL JKKx, J A20, KK A21-A22, L set
//      for 16 KiB banks.
//   #2 STTT MMMM: MMMM GNROM CHR A16-A13, TTT ANDed with its upper three
//      bits, S locks S and T.
//   #3 NPZP QQR.: bit 4 GNROM mode (PRG A16-A15 = QQ, A14 = R in 16 KiB
//      banks, else CPU A14; CHR A16-A13 = MMMM), N locks every outer register
//      but #2, in MMC3 mode only.
// Every outer register clears at reset, which power-on includes; a lock holds
// until a reset, which the reader cannot give. The MMC3 registers power on
// undefined.
#include <array>

#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kOuterMask = 0xF007;
constexpr std::uint16_t kOuterAt6000 = 0x6000;
constexpr std::uint16_t kOuterAt5000 = 0x5000;
constexpr std::uint16_t kOuterAt7000 = 0x7000;
constexpr std::uint16_t kOuterCount = 6;
constexpr std::uint16_t kRegisterSelect = 0x0007;
constexpr int kSubmapperAt5000 = 1;
constexpr int kSubmapperAt7000 = 2;
constexpr int kSubmapperLaterAt5000 = 3;

// #0
constexpr std::uint8_t kChrA17FromD = 0x80;
constexpr std::uint8_t kPrgA17FromOffset = 0x40;
constexpr std::uint8_t kAltChrA17 = 0x08;
// #1
constexpr std::uint8_t kPrgA18FromOffset = 0x80;
constexpr std::uint8_t kPrgA19FromMmc3 = 0x40;
constexpr std::uint8_t kPrgA20FromMmc3 = 0x20;
// #2
constexpr std::uint8_t kChrMaskLock = 0x80;
constexpr std::uint8_t kChrMaskBits = 0x70;
// #3
constexpr std::uint8_t kLockout = 0x80;
constexpr std::uint8_t kGnromMode = 0x10;

std::uint32_t bit(std::uint32_t value, int n)
{
    return (value >> n) & 1u;
}

class Aa6023 : public Mapper {
public:
    explicit Aa6023(BoardGeometry geometry)
        : later_(geometry.submapper == kSubmapperAt7000 || geometry.submapper == kSubmapperLaterAt5000),
          chr_rom_(!geometry.chr_is_ram)
    {
        switch (geometry.submapper) {
        case kSubmapperAt5000:
        case kSubmapperLaterAt5000:
            base_ = kOuterAt5000;
            break;
        case kSubmapperAt7000:
            base_ = kOuterAt7000;
            break;
        default:
            base_ = kOuterAt6000;
            break;
        }
    }

    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        outer_.fill(0);
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase || (base_ == kOuterAt5000 && is_outer(address));
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address >= kCpuRegisterBase)
            mmc3_.write(address, value);
        else
            write_outer(address & kRegisterSelect, value);
    }

    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if (is_outer(address))
            write_outer(address & kRegisterSelect, value);
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t m = mmc3_.prg_bank(address);
        const std::uint8_t r0 = outer_[0];
        const std::uint8_t r1 = outer_[1];
        const std::uint8_t r3 = outer_[3];
        std::uint32_t low = m & 0x0Fu;  // A16-A13
        if (r3 & kGnromMode) {
            const std::uint32_t a14 = thirty_two_k_banks() ? bit(address, 14) : bit(r3, 1);
            low = (((r3 >> 2) & 3u) << 2) | (a14 << 1) | bit(address, 13);
        }
        const std::uint32_t a17 = r0 & kPrgA17FromOffset ? bit(r0, 0) : bit(m, 4);
        const std::uint32_t a18 = r1 & kPrgA18FromOffset ? bit(r0, 1) : bit(m, 5);
        const std::uint32_t a19 = r1 & kPrgA19FromMmc3 ? bit(m, 6) : bit(r0, 2);
        std::uint32_t a20_offset = 0;
        std::uint32_t a21_22 = 0;
        if (later_) {
            a20_offset = bit(r1, 3);
            a21_22 = bit(r1, 2) | (bit(r1, 1) << 1);
        } else {
            a20_offset = bit(r1, 4);
            a21_22 = bit(r1, 2) | (bit(r1, 3) << 1);
        }
        const std::uint32_t a20 = r1 & kPrgA20FromMmc3 ? bit(m, 7) : a20_offset;
        const std::uint32_t a23_24 = (r0 >> 4) & 3u;
        const std::uint32_t bank = low | (a17 << 4) | (a18 << 5) | (a19 << 6) | (a20 << 7) | (a21_22 << 8) |
                                   (a23_24 << 10);
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint8_t r0 = outer_[0];
        const std::uint8_t r2 = outer_[2];
        const std::uint32_t c = mmc3_.chr_bank(address);
        std::uint32_t low = c & 0x7Fu;  // A16-A10
        if (outer_[3] & kGnromMode) {
            const std::uint32_t mmmm = (r2 & 0x01u) | ((r2 & 0x0Eu) & ((r2 & kChrMaskBits) >> 3));
            low = (mmmm << 3) | ((address / kChrBank1k) & 7u);
        }
        const std::uint32_t a17 = r0 & kChrA17FromD ? bit(r0, 3) : bit(c, 7);
        std::uint32_t bank = low | (a17 << 7);
        if (chr_rom_)
            bank |= ((r0 >> 4) & 3u) << 8;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    bool is_outer(std::uint16_t address) const
    {
        return (address & kOuterMask & ~kRegisterSelect) == base_ && (address & kRegisterSelect) < kOuterCount;
    }

    // L: set for 32 KiB banks on the first revision, for 16 KiB on the later one.
    bool thirty_two_k_banks() const
    {
        return later_ ? !(outer_[1] & 0x10) : (outer_[1] & 0x02) != 0;
    }

    void write_outer(std::uint16_t index, std::uint8_t value)
    {
        const bool locked = (outer_[3] & kLockout) && !(outer_[3] & kGnromMode);
        if (index == 2) {
            if (outer_[2] & kChrMaskLock)
                value = static_cast<std::uint8_t>((outer_[2] & (kChrMaskLock | kChrMaskBits)) |
                                                  (value & ~(kChrMaskLock | kChrMaskBits)));
            outer_[2] = value;
            return;
        }
        if (!locked)
            outer_[index] = value;
    }

    bool later_;
    bool chr_rom_;
    std::uint16_t base_ = kOuterAt6000;
    Mmc3Core mmc3_;
    std::array<std::uint8_t, kOuterCount> outer_{};
};

}  // namespace

std::unique_ptr<Mapper> make_aa6023(BoardGeometry geometry)
{
    return std::make_unique<Aa6023>(geometry);
}

}  // namespace ziriri::devsim
