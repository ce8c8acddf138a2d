// T-262 multicarts (mapper 265): a write at 0x8000-0xFFFF latches both its
// address and its data.
//   address: A0 N puts CPU A14 on PRG A14 (NROM-256 with P);  A1 mirroring;
//            A5-A6, A8-A9 PRG A17-A20;  A7 P: 0 UNROM (inner bank 7 fixed at
//            0xC000), 1 the inner bank at both halves;  A13 locks the address
//            bits against later writes.
//   data:    bits 0-2 the inner 16 KiB bank, changeable under the lock too.
// The documentation gives no power-on state: the latches are random, except
// the lock, which powers on open: a board that came up locked would never
// let its menu pick a game.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kA14FromCpu = 0x0001;
constexpr std::uint16_t kNrom = 0x0080;
constexpr std::uint16_t kLock = 0x2000;
constexpr std::uint16_t kCpuA14 = 0x4000;
constexpr std::uint8_t kInnerBits = 0x07;
constexpr std::uint32_t kUnromFixed = 7;
constexpr std::uint32_t kOuter128k = 0x20000;

class T262 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        address_ = static_cast<std::uint16_t>((state.byte() | (state.byte() << 8)) & ~kLock);
        inner_ = state.byte() & kInnerBits;
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (!(address_ & kLock))
            address_ = address;
        inner_ = value & kInnerBits;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t outer = ((address_ >> 5) & 3u) | (((address_ >> 8) & 3u) << 2);
        const std::uint32_t upper = (address & kCpuA14) ? 1 : 0;
        std::uint32_t bank = (address_ & kNrom) || !upper ? inner_ : kUnromFixed;
        if (address_ & kA14FromCpu)
            bank = (bank & ~1u) | upper;
        return outer * kOuter128k + bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint16_t address_ = 0;
    std::uint8_t inner_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_t262(BoardGeometry)
{
    return std::make_unique<T262>();
}

}  // namespace ziriri::devsim
