// AxROM (mapper 7): a 32 KiB PRG bank in bits 0-2, one-screen mirroring in bit 4
// (the mirroring stays inside the console, so only the bank matters here).
// A 74HC161 latch: no defined power-on value, and bus conflicts on the boards
// that do not gate the ROM's output during writes (AMROM, AN1ROM).
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kBankBits = 0x07;

class Axrom : public Mapper {
public:
    void power_on(PowerOnState& state) override { bank_ = state.byte() & kBankBits; }
    void write_register(std::uint16_t, std::uint8_t value) override { bank_ = value & kBankBits; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return bank_ * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint32_t bank_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_axrom(BoardGeometry)
{
    return std::make_unique<Axrom>();
}

}  // namespace ziriri::devsim
