// Irem H3001 (mapper 65): 8 KiB PRG registers at 0x8000 and 0xA000, eight
// 1 KiB CHR registers at 0xB000-0xB007, the last PRG bank fixed at 0xE000.
// Bit 7 of 0x9000 moves the 0x8000 register's bank to 0xC000 and puts bank
// 0x3E (the second-last) at 0x8000, as the MMC3's PRG mode does. Sources
// differ: an older description has a third PRG register at 0xC000 and no
// layout bit; the model follows the newer one, where 0xC000 holds bank 0x3E.
// The PRG registers power on as 0 and 1 (games rely on it); the layout bit
// and the CHR registers are undefined.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kPrgFirst = 0x8000;
constexpr std::uint16_t kLayout = 0x9000;
constexpr std::uint16_t kPrgSecond = 0xA000;
constexpr std::uint16_t kChrGroup = 0xB000;
constexpr std::uint16_t kGroupMask = 0xF000;
constexpr std::uint16_t kChrLines = 0x0007;
constexpr std::uint8_t kSwapBit = 0x80;
constexpr std::uint32_t kFixedSecondLast = 0x3E;

class H3001 : public Mapper {
public:
    explicit H3001(BoardGeometry geometry) : banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        prg_ = {0, 1};
        layout_ = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kGroupMask) {
        case kPrgFirst:
            prg_[0] = value;
            break;
        case kPrgSecond:
            prg_[1] = value;
            break;
        case kChrGroup:
            chr_[address & kChrLines] = value;
            break;
        case kLayout & kGroupMask:
            if (address == kLayout)
                layout_ = value;
            break;
        default:
            // Mirroring and the IRQ counter live outside the cartridge buses.
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const unsigned slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const bool swapped = layout_ & kSwapBit;
        std::uint32_t bank = banks_ - 1;
        if (slot == 0)
            bank = swapped ? kFixedSecondLast : prg_[0];
        else if (slot == 1)
            bank = prg_[1];
        else if (slot == 2)
            bank = swapped ? prg_[0] : kFixedSecondLast;
        return (bank % banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

private:
    std::uint32_t banks_;
    std::array<std::uint8_t, 2> prg_{};
    std::uint8_t layout_ = 0;
    std::array<std::uint8_t, 8> chr_{};
};

}  // namespace

std::unique_ptr<Mapper> make_h3001(BoardGeometry geometry)
{
    return std::make_unique<H3001>(geometry);
}

}  // namespace ziriri::devsim
