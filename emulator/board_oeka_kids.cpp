// Bandai Oeka Kids (mapper 96): a discrete latch at 0x8000-0xFFFF with bus
// conflicts, bits 0-1 the 32 KiB PRG bank, bit 2 the 16 KiB half of the
// 32 KiB CHR-RAM. Within the half, PPU 0x0000-0x0FFF shows the 4 KiB bank a
// second latch took from PPU A8-A9 on the last nametable fetch, and
// 0x1000-0x1FFF the half's last bank. Both latches power on undefined, so no
// window is fixed.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kPrgBits = 0x03;
constexpr std::uint8_t kChrHalfBit = 0x04;
constexpr std::uint32_t kBanksPerHalf = 4;

class OekaKids : public Mapper {
public:
    explicit OekaKids(BoardGeometry) {}
    void power_on(PowerOnState& state) override
    {
        latch_ = state.byte();
        inner_ = state.byte() % kBanksPerHalf;
    }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (latch_ & kPrgBits) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t half = (latch_ & kChrHalfBit) ? kBanksPerHalf : 0;
        const std::uint32_t bank = address < kChrBank4k ? inner_ : kBanksPerHalf - 1;
        return (half + bank) * kChrBank4k + (address & (kChrBank4k - 1));
    }

private:
    std::uint8_t latch_ = 0;
    std::uint32_t inner_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_oeka_kids(BoardGeometry geometry)
{
    return std::make_unique<OekaKids>(geometry);
}

}  // namespace ziriri::devsim
