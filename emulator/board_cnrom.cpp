// CNROM (mapper 3): fixed PRG, an 8 KiB CHR bank chosen by any write to 0x8000-0xFFFF.
// The latch meets the ROM on the data bus (bus conflicts) and powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class Cnrom : public Mapper {
public:
    void power_on(PowerOnState& state) override { bank_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { bank_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override { return address - kCpuRegisterBase; }
    std::uint32_t chr_offset(std::uint16_t address) const override { return bank_ * kChrBank8k + address; }

private:
    std::uint32_t bank_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_cnrom(BoardGeometry)
{
    return std::make_unique<Cnrom>();
}

}  // namespace ziriri::devsim
