// Jaleco J87 (mapper 87): fixed 16/32 KiB PRG and an 8 KiB CHR bank chosen by a
// register at 0x6000-0x7FFF whose two bits are wired swapped (bit 0 = CHR A14,
// bit 1 = CHR A13). The register sits below the ROM, so there are no bus
// conflicts and no PRG RAM. The register powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class J87 : public Mapper {
public:
    void power_on(PowerOnState& state) override { latch_ = state.byte(); }
    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRamBase && address < kCpuRamEnd;
    }
    void write_register(std::uint16_t, std::uint8_t value) override { latch_ = value; }
    std::uint32_t prg_offset(std::uint16_t address) const override { return address - kCpuRegisterBase; }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = ((latch_ & 1u) << 1) | ((latch_ >> 1) & 1u);
        return bank * kChrBank8k + address;
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint8_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_j87(BoardGeometry)
{
    return std::make_unique<J87>();
}

}  // namespace ziriri::devsim
