// CNROM with CHR copy protection (mapper 185): fixed PRG and one 8 KiB CHR chip
// whose two chip-select inputs take latch bits 0-1. The chip drives the bus
// only for the one value it was made for; every other value leaves the PPU bus
// floating. NES 2.0 submappers 4-7 name that value (0-3); without one the board
// answers to 3, the value most of these games use. Latch bits 4-5 only feed
// the security diodes. The latch powers on undefined and has bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr int kFirstSubmapper = 4;
constexpr int kLastSubmapper = 7;
constexpr std::uint8_t kDefaultEnable = 3;
constexpr std::uint8_t kChipSelectBits = 3;

class CnromProtected : public Mapper {
public:
    explicit CnromProtected(BoardGeometry geometry)
        : enable_(geometry.submapper >= kFirstSubmapper && geometry.submapper <= kLastSubmapper
                      ? static_cast<std::uint8_t>(geometry.submapper - kFirstSubmapper)
                      : kDefaultEnable)
    {
    }
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override { return address - kCpuRegisterBase; }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool chr_enabled() const override { return (latch_ & kChipSelectBits) == enable_; }

private:
    std::uint8_t enable_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_cnrom_protected(BoardGeometry geometry)
{
    return std::make_unique<CnromProtected>(geometry);
}

}  // namespace ziriri::devsim
