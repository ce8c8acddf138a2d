// Sunsoft-2 (mappers 89 and 93): one latch at $8000-$FFFF. Bits 4-6 select
// the 16 KiB PRG bank at $8000; the last 16 KiB is fixed at $C000.
// Mapper 89 (Sunsoft-3 board): bits 0-2 and 7 select the 8 KiB CHR ROM bank
// (bit 7 the highest), bit 3 the one-screen nametable.
// Mapper 93 (Sunsoft-3R board): 8 KiB CHR-RAM, enabled by bit 0.
// The chip behaves as discrete logic: a write meets the ROM on the data bus
// (nesdev's mapper 93 page said "no bus conflicts" in its 2012 revisions and
// "bus conflicts" from 2015 on; the stricter model is used for both numbers).
// The latch is undefined at power-on.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kPrgBits = 0x07;
constexpr int kPrgShift = 4;
constexpr std::uint8_t kChrLowBits = 0x07;
constexpr std::uint8_t kChrHighBit = 0x80;
constexpr std::uint8_t kChrRamEnable = 0x01;

class Sunsoft2 : public Mapper {
public:
    Sunsoft2(BoardGeometry geometry, bool chr_rom) : prg_banks_(geometry.prg_size / kPrgBank16k), chr_rom_(chr_rom) {}

    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool bus_conflicts() const override { return true; }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address < kCpuRegisterBase + kPrgBank16k
                                       ? ((latch_ >> kPrgShift) & kPrgBits) % prg_banks_
                                       : prg_banks_ - 1;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }

    // CHR-RAM disabled on mapper 93 is not modelled for reads: the bank is 0.
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (!chr_rom_)
            return address;
        const std::uint32_t bank = (latch_ & kChrLowBits) | ((latch_ & kChrHighBit) ? 8 : 0);
        return bank * kChrBank8k + address;
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    bool chr_rom_;
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_sunsoft2_chr(BoardGeometry geometry)
{
    return std::make_unique<Sunsoft2>(geometry, true);
}

std::unique_ptr<Mapper> make_sunsoft2(BoardGeometry geometry)
{
    return std::make_unique<Sunsoft2>(geometry, false);
}

}  // namespace ziriri::devsim
