// J.Y. Company JY830623C / YY840238C (mapper 91, submapper 0) and EJ-006-1
// (submapper 1). Registers at 0x6000-0x7FFF (mask 0xF003 on submapper 0,
// 0xF007 on 1), no PRG RAM behind them:
//   0x6000-0x6003  2 KiB CHR banks at PPU 0x0000/0x0800/0x1000/0x1800;
//   0x7000-0x7001  8 KiB PRG banks at 0x8000/0xA000;
// the others are mirroring (submapper 1) and the IRQ counter. 0xC000-0xFFFF
// holds the last 16 KiB. Submapper 0 adds an outer bank register written at
// 0x8000-0x9FFF whose address lines carry the value (which other lines it
// decodes is not known): A0 CHR A19 (512 KiB blocks), A1-A2 PRG A17-A18
// (128 KiB blocks, the fixed 16 KiB being the block's last). Every register
// is undefined at power-on, the outer one included.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kMaskSub0 = 0xF003;
constexpr std::uint16_t kMaskSub1 = 0xF007;
constexpr std::uint16_t kChrBanks = 0x6000;
constexpr std::uint16_t kPrgBanks = 0x7000;
constexpr std::uint16_t kOuterEnd = 0xA000;
constexpr std::uint16_t kOuterChrA19 = 0x0001;
constexpr unsigned kOuterPrgShift = 1;
constexpr std::uint16_t kOuterPrgLines = 0x0003;
constexpr std::uint32_t kInnerPrg = 0x0F;
constexpr std::uint32_t kFixedFirst = 0x0E;
constexpr std::uint32_t kChrBlockBanks = 0x100;

class Jy830623c : public Mapper {
public:
    explicit Jy830623c(bool outer) : outer_wired_(outer), mask_(outer ? kMaskSub0 : kMaskSub1) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : chr_)
            r = state.byte();
        for (std::uint8_t& r : prg_)
            r = state.byte();
        outer_ = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRamBase && (address < kCpuRamEnd || (outer_wired_ && address < kOuterEnd));
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address >= kCpuRegisterBase) {
            outer_ = static_cast<std::uint8_t>(address);
            return;
        }
        const std::uint16_t decoded = address & mask_;
        if (decoded >= kChrBanks && decoded < kChrBanks + chr_.size())
            chr_[decoded - kChrBanks] = value;
        else if (decoded >= kPrgBanks && decoded < kPrgBanks + prg_.size())
            prg_[decoded - kPrgBanks] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        std::uint32_t bank = slot < 2 ? prg_[slot] : kFixedFirst + (slot - 2);
        if (outer_wired_)
            bank = (bank & kInnerPrg) | (((outer_ >> kOuterPrgShift) & kOuterPrgLines) << 4);
        else if (slot >= 2)
            bank = 0xFE + (slot - 2);  // the chip's last two banks, wherever it ends
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        std::uint32_t bank = chr_[address / kChrBank2k];
        if (outer_wired_ && (outer_ & kOuterChrA19))
            bank += kChrBlockBanks;
        return bank * kChrBank2k + (address & (kChrBank2k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    bool outer_wired_;
    std::uint16_t mask_;
    std::array<std::uint8_t, 4> chr_{};
    std::array<std::uint8_t, 2> prg_{};
    std::uint8_t outer_ = 0;
};

constexpr int kSubmapperEj006 = 1;

}  // namespace

std::unique_ptr<Mapper> make_jy830623c(BoardGeometry geometry)
{
    return std::make_unique<Jy830623c>(geometry.submapper != kSubmapperEj006);
}

}  // namespace ziriri::devsim
