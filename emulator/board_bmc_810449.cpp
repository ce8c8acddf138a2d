// The address-latch multicarts of mapper 227 (810449-C-A1, N120-72 and the
// Chinese RPG board FW-01). Any write at 0x8000-0xFFFF latches its address:
//   A0 S: PRG A14 from CPU A14 instead of p;  A1 mirroring;  A2 p, A3-A4 PP:
//   the inner bank PRG A14-A16;  A5-A6, A8: PRG A17-A19;  A7 O: 0 = at
//   0xC000 PRG A16-A14 are A9 (L) three times (UNROM-like, fixed bank 0 or
//   7), 1 = the inner bank there too (NROM);  A10 m: PRG A0-A3 from four
//   solder pads (submapper 1 only).
// The latch powers on cleared. On multicarts (no battery, or submappers 1
// and 2) O = 1 also protects the 8 KiB CHR-RAM from writes. Submapper 2:
// fixed bank 0 is also outer bank 0. The FW-01 (a battery and submapper 0)
// carries 8 KiB of WRAM and lacks the UNROM-like modes: O counts as set. The
// solder pads are taken from the power-on state.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kA14FromCpu = 0x0001;
constexpr std::uint16_t kNromModes = 0x0080;
constexpr std::uint16_t kFixedLast = 0x0200;
constexpr std::uint16_t kSolderPadRead = 0x0400;
constexpr std::uint16_t kCpuA14 = 0x4000;
constexpr std::uint32_t kSevens = 7;
constexpr std::uint32_t kPadBits = 0x0F;
constexpr std::uint32_t kOuter128k = 0x20000;
constexpr int kPadSubmapper = 1;
constexpr int kOuterZeroSubmapper = 2;

class Bmc810449 : public Mapper {
public:
    explicit Bmc810449(BoardGeometry geometry)
        : submapper_(geometry.submapper),
          fw01_(geometry.submapper == 0 && geometry.ram_size > 0)
    {
    }

    void power_on(PowerOnState& state) override
    {
        latch_ = 0;
        pads_ = state.byte() & kPadBits;
    }
    void write_register(std::uint16_t address, std::uint8_t) override { latch_ = address; }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t upper = (address & kCpuA14) ? 1 : 0;
        std::uint32_t outer = ((latch_ >> 5) & 3u) | (((latch_ >> 8) & 1u) << 2);
        std::uint32_t inner = (((latch_ >> 3) & 3u) << 1) | ((latch_ & kA14FromCpu) ? upper : (latch_ >> 2) & 1u);
        if (upper && !nrom_modes()) {
            inner = (latch_ & kFixedLast) ? kSevens : 0;
            if (submapper_ == kOuterZeroSubmapper && !(latch_ & kFixedLast))
                outer = 0;
        }
        std::uint32_t offset = outer * kOuter128k + inner * kPrgBank16k + (address & (kPrgBank16k - 1));
        if (submapper_ == kPadSubmapper && (latch_ & kSolderPadRead))
            offset = (offset & ~kPadBits) | pads_;
        return offset;
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool chr_ram_writable() const override { return fw01_ || !(latch_ & kNromModes); }

private:
    bool nrom_modes() const { return fw01_ || (latch_ & kNromModes); }

    int submapper_;
    bool fw01_;
    std::uint16_t latch_ = 0;
    std::uint32_t pads_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_bmc_810449(BoardGeometry geometry)
{
    return std::make_unique<Bmc810449>(geometry);
}

}  // namespace ziriri::devsim
