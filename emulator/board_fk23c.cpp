// 8025 / FK23C enhanced MMC3 multicarts (mapper 176): an MMC3 clone decoded
// under mask 0xE003 (0x8002/0x8003 reach nothing) and outer registers at
// 0x5xx0-0x5xx3. Which one address bit of A4-A11 the outer registers also
// need set is a solder pad on the board (pad n: A(4+n)); nothing on the
// buses tells it, so the model takes it from the power-on state: writes at
// 0x5FF0-0x5FF3 reach the registers on every board.
//   0x5xx0 mode: bits 0-2 PRG mode (0-2 MMC3 with a 2 MiB / 256 / 128 KiB
//          outer bank, 3 NROM-128, 4 NROM-256, 5 UNROM), bit 4 outer CHR bank
//          128 KiB (CNROM: 16 KiB), bit 5 NROM instead of CNROM, bit 6 CHR
//          A10-A12 from the PPU (CNROM/NROM CHR) instead of the MMC3.
//   0x5xx1 PRG base A20-A14, 0x5xx2 CHR base A20-A13,
//   0x5xx3 bit 1 extended MMC3 mode (submapper 1): twelve registers, eight
//          PRG bits, no fixed bank.
// In UNROM and CNROM modes a write at 0x8000-0xFFFF also sets the inner bank
// latch. The FK23C/FK23CA (submapper 1) takes eight PRG bits from the MMC3 in
// mode 0; other boards take six, with base bits A19-A20 above them, and have
// neither the extended mode nor the CNROM latch. The outer registers and the MMC3's bank registers have
// stated power-on values; the bank select, RAM enable and latch do not.
#include <array>

#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr int kSubmapperFk23c = 1;
constexpr std::uint16_t kOuterBase = 0x5000;
constexpr std::uint16_t kOuterFixedMask = 0xF003;
constexpr std::uint16_t kPadBit0 = 0x0010;
constexpr std::uint16_t kOuterRegisterBits = 0x0003;
constexpr int kPadSettings = 8;

// Mode register.
constexpr std::uint8_t kPrgModeBits = 0x07;
constexpr std::uint8_t kChrOuter128k = 0x10;
constexpr std::uint8_t kChrNrom = 0x20;
constexpr std::uint8_t kChrFromPpu = 0x40;
constexpr std::uint8_t kExtendedBit = 0x02;
constexpr std::uint8_t kPrgBaseBits = 0x7F;

enum PrgMode { kMmc3Full = 0, kMmc3_256k = 1, kMmc3_128k = 2, kNrom128 = 3, kNrom256 = 4, kUnrom = 5 };
constexpr std::uint32_t kUnromFixedBank = 7;

constexpr std::array<std::uint8_t, 12> kRegisterPowerOn = {0x00, 0x02, 0x04, 0x05, 0x06, 0x07,
                                                           0x00, 0x01, 0xFE, 0xFF, 0xFF, 0xFF};

std::uint32_t low_bits(std::uint32_t count)
{
    return (1u << count) - 1;
}

class Fk23c : public Mapper {
public:
    // Submapper 0 cannot be told from an iNES header, which names none: both
    // make the FK23C. Submappers 2-5 are taken as the six-bit board.
    explicit Fk23c(BoardGeometry geometry)
        : fk23c_(geometry.submapper <= kSubmapperFk23c), core_(Mmc3Core::kWideMask)
    {
    }

    void power_on(PowerOnState& state) override
    {
        core_.power_on(state);
        core_.set_registers(kRegisterPowerOn);
        core_.set_extended(false);
        outer_.fill(0);
        latch_ = state.byte();
        pad_ = kPadBit0 << (state.byte() % kPadSettings);
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase || is_outer(address);
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address < kCpuRegisterBase) {
            outer_[address & kOuterRegisterBits] = value;
            core_.set_extended(extended());
            return;
        }
        core_.write(address, value);
        latch_ = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t base = (outer_[1] & kPrgBaseBits) << 1;  // in 8 KiB banks
        const std::uint32_t cpu_a13 = (address >> 13) & 1u;
        std::uint32_t bank = 0;
        switch (extended() ? kMmc3Full : outer_[0] & kPrgModeBits) {
        case kMmc3Full:
            bank = inner_prg(address, fk23c_ ? 8 : 6, base);
            break;
        case kMmc3_256k:
            bank = inner_prg(address, 5, base);
            break;
        case kMmc3_128k:
            bank = inner_prg(address, 4, base);
            break;
        case kNrom128:
            bank = base | cpu_a13;
            break;
        case kUnrom: {
            const std::uint32_t inner = address < 0xC000 ? latch_ & kUnromFixedBank : kUnromFixedBank;
            bank = (base & ~low_bits(4)) | (inner << 1) | cpu_a13;
            break;
        }
        default:  // NROM-256 (modes 6-7 are never used)
            bank = (base & ~low_bits(2)) | ((address >> 13) & 3u);
            break;
        }
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t base = std::uint32_t{outer_[2]} << 3;  // in 1 KiB banks
        const std::uint32_t ppu = (address / kChrBank1k) & low_bits(3);
        std::uint32_t bank = 0;
        if (!(outer_[0] & kChrFromPpu)) {
            const std::uint32_t width = outer_[0] & kChrOuter128k ? 7 : 8;
            bank = (base & ~low_bits(width)) | (core_.chr_bank(address) & low_bits(width));
        } else if (!(outer_[0] & kChrNrom) && fk23c_) {
            const std::uint32_t latch_bits = outer_[0] & kChrOuter128k ? 1 : 2;
            const std::uint32_t width = 3 + latch_bits;
            bank = (base & ~low_bits(width)) | ((latch_ & low_bits(latch_bits)) << 3) | ppu;
        } else {
            bank = base | ppu;
        }
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return core_.ram_enabled(); }
    bool ram_writable() const override { return core_.ram_writable(); }

private:
    bool is_outer(std::uint16_t address) const
    {
        return (address & ((kOuterFixedMask & ~kOuterRegisterBits) | pad_)) == (kOuterBase | pad_);
    }
    bool extended() const { return fk23c_ && (outer_[3] & kExtendedBit); }

    std::uint32_t inner_prg(std::uint16_t address, std::uint32_t width, std::uint32_t base) const
    {
        return (base & ~low_bits(width)) | (core_.prg_bank(address) & low_bits(width));
    }

    bool fk23c_;
    Mmc3Core core_;
    std::array<std::uint8_t, 4> outer_{};
    std::uint8_t latch_ = 0;
    std::uint16_t pad_ = kPadBit0;
};

}  // namespace

std::unique_ptr<Mapper> make_fk23c(BoardGeometry geometry)
{
    return std::make_unique<Fk23c>(geometry);
}

}  // namespace ziriri::devsim
