// The Waixing/Nanjing chipset of mapper 178 (FS305, NJ0430 and the GameStar
// computers): four registers at 0x4800-0x4803.
//   0x4800 bits 1-2 PRG mode: 0 NROM-256 (A14 from the CPU), 1 UNROM (A16-A14
//          all ones at 0xC000), 2 NROM-128, 3 UNROM with A14 of the fixed
//          bank from 0x4801 bit 0; bit 0 mirroring.
//   0x4801 bits 0-2 PRG A14-A16;  0x4802 PRG A17 and up;  0x4803 the 8 KiB
//          page of the PRG RAM at 0x6000, which has no enable.
// The FS305 wires PRG A14 to CPU A14 whatever the mode says; which wiring a
// cartridge has is taken from the power-on state. Whether a new bank takes
// effect on any register write or only once 0x4801 is written is left open
// by the documentation: that too comes from the power-on state, with the
// registers themselves.
// Submapper 3 carries two solder pads that pick the multicart's menu: after a
// write with bit 0 set at 0x6801 every PRG read answers them on D0-D1 (the
// other bits left to the bus) until a write with bit 0 clear. Whether that
// switch is on at power-on is not documented; the pads differ by cartridge.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kMode = 0x4800;
constexpr std::uint16_t kLowBank = 0x4801;
constexpr std::uint16_t kHighBank = 0x4802;
constexpr std::uint16_t kRamBank = 0x4803;
constexpr std::uint8_t kModeShift = 1;
constexpr std::uint8_t kModeBits = 0x03;
constexpr std::uint8_t kLowBits = 0x07;
constexpr std::uint16_t kCpuA14 = 0x4000;
constexpr int kPrgA17Shift = 17;
constexpr int kPadSubmapper = 3;
constexpr std::uint16_t kPadSwitch = 0x6801;
constexpr std::uint8_t kPadBits = 0x03;
constexpr std::uint8_t kPadSwitchBit = 0x01;

enum PrgMode : std::uint8_t { kNrom256 = 0, kUnrom = 1, kNrom128 = 2, kUnromOddFixed = 3 };

struct Banks {
    std::uint8_t mode = 0;
    std::uint8_t low = 0;
    std::uint8_t high = 0;
};

class WaixingFs305 : public Mapper {
public:
    explicit WaixingFs305(BoardGeometry geometry) : has_pads_(geometry.submapper == kPadSubmapper) {}

    void power_on(PowerOnState& state) override
    {
        pending_ = {state.byte(), state.byte(), state.byte()};
        live_ = pending_;
        ram_bank_ = state.byte();
        const std::uint8_t wiring = state.byte();
        a14_from_cpu_ = wiring & 1;
        commit_on_low_ = wiring & 2;
        const std::uint8_t pads = state.byte();
        pads_ = pads & kPadBits;
        pads_shown_ = has_pads_ && ((pads >> 7) & kPadSwitchBit);
    }

    void write_register(std::uint16_t, std::uint8_t) override {}
    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if (address == kPadSwitch && has_pads_)
            pads_shown_ = value & kPadSwitchBit;
        switch (address) {
        case kMode:
            pending_.mode = value;
            break;
        case kLowBank:
            pending_.low = value;
            break;
        case kHighBank:
            pending_.high = value;
            break;
        case kRamBank:
            ram_bank_ = value;
            return;
        default:
            return;
        }
        if (!commit_on_low_ || address == kLowBank)
            live_ = pending_;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const bool upper = address & kCpuA14;
        const std::uint32_t low = live_.low & kLowBits;
        std::uint32_t inner = low;
        switch ((live_.mode >> kModeShift) & kModeBits) {
        case kNrom256:
            inner = (low & ~1u) | (upper ? 1u : 0u);
            break;
        case kUnrom:
            inner = upper ? kLowBits : low;
            break;
        case kNrom128:
            break;
        case kUnromOddFixed:
            inner = upper ? (0x06u | (low & 1u)) : low;
            break;
        }
        if (a14_from_cpu_)
            inner = (inner & ~1u) | (upper ? 1u : 0u);
        return (static_cast<std::uint32_t>(live_.high) << kPrgA17Shift) + inner * kPrgBank16k +
               (address & (kPrgBank16k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    std::optional<std::uint8_t> read_over_rom(std::uint16_t address) override
    {
        if (!pads_shown_)
            return std::nullopt;
        return static_cast<std::uint8_t>((open_bus(address) & ~kPadBits) | pads_);
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd)
            return std::nullopt;
        return ram_bank_ * kPrgBank8k + (address - kCpuRamBase);
    }

private:
    Banks pending_;
    Banks live_;
    std::uint8_t ram_bank_ = 0;
    bool a14_from_cpu_ = false;
    bool commit_on_low_ = false;
    bool has_pads_;
    std::uint8_t pads_ = 0;
    bool pads_shown_ = false;
};

}  // namespace

std::unique_ptr<Mapper> make_waixing_fs305(BoardGeometry geometry)
{
    return std::make_unique<WaixingFs305>(geometry);
}

}  // namespace ziriri::devsim
