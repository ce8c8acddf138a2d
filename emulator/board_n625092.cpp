// NTDEC N625092 multicarts (mapper 221): two registers that latch the address
// of a write (the data bus plays no part).
//   0x8000-0xBFFF: A0 mirroring, A1 0 = NROM-128 / 1 = the mode of A8 (0
//                  NROM-256, 1 UNROM with inner bank 7 at 0xC000), A2-A4 PRG
//                  A17-A19, A9 PRG A20.
//   0xC000-0xFFFF: A0-A2 the inner 16 KiB bank (shifted right once in
//                  NROM-256), A3 protects the 8 KiB CHR-RAM from writes.
// Neither register has a documented power-on state: both are random.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kInnerRegister = 0xC000;
constexpr std::uint16_t kOtherModes = 0x0002;
constexpr std::uint16_t kUnrom = 0x0100;
constexpr std::uint16_t kInnerBits = 0x0007;
constexpr std::uint16_t kChrProtect = 0x0008;
constexpr std::uint16_t kCpuA14 = 0x4000;
constexpr std::uint32_t kUnromFixed = 7;
constexpr std::uint32_t kOuter128k = 0x20000;

class N625092 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mode_ = static_cast<std::uint16_t>(state.byte() | (state.byte() << 8));
        inner_ = static_cast<std::uint16_t>(state.byte() | (state.byte() << 8));
    }
    void write_register(std::uint16_t address, std::uint8_t) override
    {
        if (address >= kInnerRegister)
            inner_ = address;
        else
            mode_ = address;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t outer = ((mode_ >> 2) & 7u) | (((mode_ >> 9) & 1u) << 3);
        const std::uint32_t upper = (address & kCpuA14) ? 1 : 0;
        const std::uint32_t inner = inner_ & kInnerBits;
        std::uint32_t bank = inner;
        if ((mode_ & kOtherModes) && !(mode_ & kUnrom))
            bank = (inner & ~1u) | upper;
        else if (mode_ & kOtherModes)
            bank = upper ? kUnromFixed : inner;
        return outer * kOuter128k + bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool chr_ram_writable() const override { return !(inner_ & kChrProtect); }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint16_t mode_ = 0;
    std::uint16_t inner_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_n625092(BoardGeometry)
{
    return std::make_unique<N625092>();
}

}  // namespace ziriri::devsim
