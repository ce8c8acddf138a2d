// Sachen SA-008-A / Tengen 800008 (mapper 148): a latch in ROM space, bit 3 =
// 32 KiB PRG bank, bits 0-2 = 8 KiB CHR bank, with bus conflicts. Tengen's
// board decodes all of 0x8000-0xFFFF; Sachen's decodes only 0x8000-0x9FFF
// (address mask 0xE000). NES 2.0 defines no submapper for this number; the
// emulator reads submapper 1 as the Sachen wiring, anything else as Tengen's.
// No bank is fixed; the latch powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr int kSachenSubmapper = 1;
constexpr std::uint16_t kSachenMask = 0xE000;

class Sa008 : public Mapper {
public:
    explicit Sa008(BoardGeometry geometry) : sachen_(geometry.submapper == kSachenSubmapper) {}
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool decodes_write(std::uint16_t address) const override
    {
        return sachen_ ? (address & kSachenMask) == kCpuRegisterBase : address >= kCpuRegisterBase;
    }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 3) & 1u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ & 7u) * kChrBank8k + address; }

private:
    bool sachen_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_sa008(BoardGeometry geometry)
{
    return std::make_unique<Sa008>(geometry);
}

}  // namespace ziriri::devsim
