// UNROM 512 (mapper 30): a 16 KiB PRG bank at 0x8000 (bits 0-4 of the latch),
// the last bank fixed at 0xC000, 32 KiB of CHR-RAM in 8 KiB banks (bits 5-6)
// and a one-screen select (bit 7, inside the console). Wired as a mask-ROM
// board the latch answers at 0x8000-0xFFFF with bus conflicts. Wired to flash
// itself, the latch answers at 0xC000-0xFFFF without conflicts and a write at
// 0x8000-0xBFFF reaches the flash chip in the bank the latch selects, so the
// chip's A14, which the SST39SF040 decodes in its command addresses, is
// latch bit 0. The latch powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;
constexpr std::uint8_t kPrgBits = 0x1F;
constexpr std::uint8_t kChrBits = 0x60;
constexpr unsigned kChrShift = 5;

class Unrom512 : public Mapper {
public:
    Unrom512(BoardGeometry geometry, bool self_flashing)
        : last_bank_(geometry.prg_size / kPrgBank16k - 1), self_flashing_(self_flashing)
    {
    }
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    bool bus_conflicts() const override { return !self_flashing_; }
    bool decodes_write(std::uint16_t address) const override
    {
        return address >= (self_flashing_ ? kFixedHalf : kCpuRegisterBase);
    }
    bool flash_writable_at(std::uint16_t address) const override { return address < kFixedHalf; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : latch_ & kPrgBits;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return ((latch_ & kChrBits) >> kChrShift) * kChrBank8k + address;
    }

private:
    std::uint32_t last_bank_;
    bool self_flashing_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_unrom512(BoardGeometry geometry)
{
    return std::make_unique<Unrom512>(geometry, false);
}

std::unique_ptr<Mapper> make_unrom512_flash(BoardGeometry geometry)
{
    return std::make_unique<Unrom512>(geometry, true);
}

}  // namespace ziriri::devsim
