// GK multicarts. Both latch the data of writes at 0x8000-0xFFFF; the
// documentation names no bus conflicts and no power-on values (random here).
//
// GK-A (mapper 57): two registers, chosen by A11 (mask 0x8800).
//   0x8000: bit 7 CHR mode (0 CNROM, 1 NROM), bit 6 CHR A16, bits 0-1 CHR
//           A13-A14 in the CNROM mode;
//   0x8800: bits 5-7 the 16 KiB PRG bank, bit 4 PRG mode (0: that bank at
//           0x8000 and 0xC000, 1: the 32 KiB bank it lies in), bit 3
//           mirroring, bit 2 CHR A15, bits 0-1 CHR A13-A14 in the NROM mode.
//
// GK-B (mapper 58): an address latch, the data bus unused. A0-A2 PRG
// A14-A16, A3-A5 CHR A13-A15, A6 PRG mode (0: NROM-256, CPU A14 on PRG A14;
// 1: NROM-128), A7 mirroring.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kGkaSelect = 0x0800;
constexpr std::uint8_t kGkaNromChr = 0x80;
constexpr std::uint8_t kGkaChrA16 = 0x40;
constexpr std::uint8_t kGkaChrLow = 0x03;
constexpr std::uint8_t kGka32k = 0x10;
constexpr std::uint8_t kGkaChrA15 = 0x04;
constexpr unsigned kGkaPrgShift = 5;

class Gka : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        registers_[(address & kGkaSelect) ? 1 : 0] = value;
    }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = registers_[1] >> kGkaPrgShift;
        if (registers_[1] & kGka32k)
            return (bank >> 1) * kPrgBank32k + (address - kCpuRegisterBase);
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint8_t low = (registers_[0] & kGkaNromChr) ? registers_[1] : registers_[0];
        const std::uint32_t bank = (low & kGkaChrLow) | ((registers_[1] & kGkaChrA15) ? 4u : 0u) |
                                   ((registers_[0] & kGkaChrA16) ? 8u : 0u);
        return bank * kChrBank8k + address;
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::array<std::uint8_t, 2> registers_{};
};

constexpr std::uint16_t kGkbPrgLines = 0x0007;
constexpr unsigned kGkbChrShift = 3;
constexpr std::uint16_t kGkbChrLines = 0x0007;
constexpr std::uint16_t kGkbNrom128 = 0x0040;
constexpr std::uint16_t kCpuA14 = 0x4000;

class Gkb : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = static_cast<std::uint16_t>(state.byte()); }
    void write_register(std::uint16_t address, std::uint8_t) override { latch_ = address; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        std::uint32_t bank = latch_ & kGkbPrgLines;
        if (!(latch_ & kGkbNrom128))
            bank = (bank & ~1u) | ((address & kCpuA14) ? 1u : 0u);
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return ((latch_ >> kGkbChrShift) & kGkbChrLines) * kChrBank8k + address;
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint16_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_gka(BoardGeometry)
{
    return std::make_unique<Gka>();
}

std::unique_ptr<Mapper> make_gkb(BoardGeometry)
{
    return std::make_unique<Gkb>();
}

}  // namespace ziriri::devsim
