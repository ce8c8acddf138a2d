// Bandai LZ93D50 with 8 KiB of battery RAM (mapper 153, Famicom Jump II):
// registers at 0x8000-0xFFFF decoded by A0-A3. 0x8008 selects the 16 KiB
// bank at 0x8000 within a 256 KiB half, the last bank of that half sits at
// 0xC000; bit 0 of the CHR registers 0x8000-0x8003 drives PRG A18. Which of
// the four reaches the pin depends on the PPU address (A10-A11) the chip
// sees, so unless all four hold the same bit the half is undefined: the model
// takes the register the PPU address left at power-on. 0x800D bit 5 enables
// the RAM. Everything powers on undefined. CHR-RAM, not banked.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterLines = 0x000F;
constexpr unsigned kPrgBankRegister = 0x8;
constexpr unsigned kRamControl = 0xD;
constexpr std::uint8_t kInnerBits = 0x0F;
constexpr std::uint8_t kRamEnable = 0x20;
constexpr std::uint32_t kHalf = 256 * 1024;
constexpr std::uint16_t kFixedHalf = 0xC000;

class FamicomJump2 : public Mapper {
public:
    explicit FamicomJump2(BoardGeometry geometry) : prg_size_(geometry.prg_size) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : outer_)
            r = state.byte();
        inner_ = state.byte();
        ram_control_ = state.byte();
        ppu_register_ = state.byte() & 3;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const unsigned line = address & kRegisterLines;
        if (line < outer_.size())
            outer_[line] = value;
        else if (line == kPrgBankRegister)
            inner_ = value;
        else if (line == kRamControl)
            ram_control_ = value;
        // The rest: mirroring and the IRQ counter, outside the cartridge buses.
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t half = (outer_[ppu_register_] & 1) * kHalf;
        const std::uint32_t inner = address >= kFixedHalf ? kInnerBits : inner_ & kInnerBits;
        return (half + inner * kPrgBank16k + (address & (kPrgBank16k - 1))) % prg_size_;
    }

    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool ram_readable() const override { return ram_control_ & kRamEnable; }

private:
    std::uint32_t prg_size_;
    std::array<std::uint8_t, 4> outer_{};
    std::uint8_t inner_ = 0;
    std::uint8_t ram_control_ = 0;
    unsigned ppu_register_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_fjump2(BoardGeometry geometry)
{
    return std::make_unique<FamicomJump2>(geometry);
}

}  // namespace ziriri::devsim
