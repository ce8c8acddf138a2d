// Konami VRC6 (mappers 24 and 26): a 16 KiB PRG bank at 0x8000, an 8 KiB bank
// at 0xC000, the last 8 KiB fixed at 0xE000, eight CHR registers and 8 KiB of
// RAM at 0x6000 enabled by bit 7 of 0xB003. Mapper 26 (VRC6b) has the chip's
// A0 and A1 pins wired to CPU A1 and A0, so registers 1 and 2 of each group
// trade addresses. Everything powers on undefined.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kGroupMask = 0xF000;
constexpr std::uint16_t kPrg16Group = 0x8000;
constexpr std::uint16_t kControlGroup = 0xB000;
constexpr std::uint16_t kPrg8Group = 0xC000;
constexpr std::uint16_t kChrLowGroup = 0xD000;
constexpr std::uint16_t kChrHighGroup = 0xE000;
constexpr unsigned kControlRegister = 3;
constexpr std::uint8_t kPrg16Bits = 0x0F;
constexpr std::uint8_t kPrg8Bits = 0x1F;
// Control: bits 0-1 the CHR layout, bit 7 the RAM enable.
constexpr std::uint8_t kChrLayoutBits = 0x03;
constexpr std::uint8_t kRamEnable = 0x80;

class Vrc6 : public Mapper {
public:
    Vrc6(BoardGeometry geometry, bool swapped) : prg_size_(geometry.prg_size), swapped_(swapped) {}

    void power_on(PowerOnState& state) override
    {
        prg16_ = state.byte();
        prg8_ = state.byte();
        control_ = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        unsigned line = address & 3;
        if (swapped_)
            line = ((line & 1) << 1) | (line >> 1);
        switch (address & kGroupMask) {
        case kPrg16Group:
            prg16_ = value;
            break;
        case kControlGroup:
            if (line == kControlRegister)
                control_ = value;
            break;
        case kPrg8Group:
            prg8_ = value;
            break;
        case kChrLowGroup:
            chr_[line] = value;
            break;
        case kChrHighGroup:
            chr_[4 + line] = value;
            break;
        default:
            // Sound and the IRQ counter live outside the cartridge buses.
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        if (address < 0xC000)
            return (prg16_ & kPrg16Bits) * kPrgBank16k + (address & (kPrgBank16k - 1));
        if (address < 0xE000)
            return (prg8_ & kPrg8Bits) * kPrgBank8k + (address & (kPrgBank8k - 1));
        return prg_size_ - kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    // Layout 0: eight 1 KiB banks. Layout 1: four 2 KiB banks from R0-R3.
    // Layouts 2 and 3: R0-R3 as 1 KiB banks below 0x1000, R4 and R5 as 2 KiB
    // banks above. In a 2 KiB bank, PPU A10 stands in for the register's bit 0.
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t a10 = (address >> 10) & 1;
        std::uint32_t bank = 0;
        switch (control_ & kChrLayoutBits) {
        case 0:
            bank = chr_[address / kChrBank1k];
            break;
        case 1:
            bank = (chr_[address / kChrBank2k] & ~1u) | a10;
            break;
        default:
            bank = address < kChrBank4k ? chr_[address / kChrBank1k]
                                         : (chr_[4 + (address - kChrBank4k) / kChrBank2k] & ~1u) | a10;
            break;
        }
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return control_ & kRamEnable; }

private:
    std::uint32_t prg_size_;
    bool swapped_;
    std::uint8_t prg16_ = 0;
    std::uint8_t prg8_ = 0;
    std::uint8_t control_ = 0;
    std::array<std::uint8_t, 8> chr_{};
};

}  // namespace

std::unique_ptr<Mapper> make_vrc6a(BoardGeometry geometry)
{
    return std::make_unique<Vrc6>(geometry, false);
}

std::unique_ptr<Mapper> make_vrc6b(BoardGeometry geometry)
{
    return std::make_unique<Vrc6>(geometry, true);
}

}  // namespace ziriri::devsim
