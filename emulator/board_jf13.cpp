// Jaleco JF-13 (mapper 86): a register at 0x6000-0x6FFF, bits 4-5 = 32 KiB PRG
// bank, bits 0-1 and 6 = 8 KiB CHR bank (bit 6 is CHR A15). 0x7000-0x7FFF
// drives the speech chip. The decoder does not look at M2, so the register
// also answers at 0xE000-0xEFFF, where the ROM meets the write on the bus.
// No bank is fixed; the register powers on undefined. No PRG RAM.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kSpeechBase = 0x7000;
constexpr std::uint16_t kRegisterMirror = 0xE000;
constexpr std::uint16_t kRegisterMirrorEnd = 0xF000;

class Jf13 : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool decodes_write(std::uint16_t address) const override
    {
        return (address >= kCpuRamBase && address < kCpuRamEnd) ||
               (address >= kRegisterMirror && address < kRegisterMirrorEnd);
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address >= kSpeechBase && address < kCpuRamEnd)
            return;  // speech: no effect on the buses
        latch_ = value;
    }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 4) & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = (latch_ & 3u) | ((latch_ >> 4) & 4u);
        return bank * kChrBank8k + address;
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_jf13(BoardGeometry)
{
    return std::make_unique<Jf13>();
}

}  // namespace ziriri::devsim
