// Irem LROG017 (mapper 77, Napoleon Senki): a discrete latch at 0x8000-0xFFFF
// with bus conflicts, bits 0-3 the 32 KiB PRG bank, bits 4-7 the 2 KiB
// CHR-ROM bank at PPU 0x0000. An 8 KiB RAM supplies CHR-RAM at 0x0800-0x1FFF
// and, through the nametable lines, four-screen mirroring; the model holds
// the CHR-RAM part (the nametables live outside the cartridge buses here).
// The latch powers on undefined, so no window is fixed.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kPrgBits = 0x0F;
constexpr unsigned kChrShift = 4;
constexpr std::uint32_t kChrRamSize = 8 * 1024;

class Napoleon : public Mapper {
public:
    explicit Napoleon(BoardGeometry) {}
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (latch_ & kPrgBits) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    // ROM offsets below 0x0800; RAM offsets (the PPU address itself) above.
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (chr_ram_at(address))
            return address;
        return (latch_ >> kChrShift) * kChrBank2k + address;
    }
    std::uint32_t extra_chr_ram_size() const override { return kChrRamSize; }
    bool chr_ram_at(std::uint16_t address) const override { return address >= kChrBank2k; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_napoleon(BoardGeometry geometry)
{
    return std::make_unique<Napoleon>(geometry);
}

}  // namespace ziriri::devsim
