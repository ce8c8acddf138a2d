// AVE NINA-03/06 (mapper 79): a register decoded at 0x4100-0x5FFF where
// A8 = 1 (address mask 0xE100 = 0x4100): bit 3 = 32 KiB PRG bank, bits 0-2 =
// 8 KiB CHR bank. No bank is fixed; the register powers on undefined. The
// register is not in ROM space, so there are no bus conflicts.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kDecodeMask = 0xE100;
constexpr std::uint16_t kDecodeMatch = 0x4100;

class Nina03 : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool decodes_write(std::uint16_t address) const override { return (address & kDecodeMask) == kDecodeMatch; }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return ((latch_ >> 3) & 1u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return (latch_ & 7u) * kChrBank8k + address; }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_nina03(BoardGeometry)
{
    return std::make_unique<Nina03>();
}

}  // namespace ziriri::devsim
