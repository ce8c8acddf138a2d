// NROM (mapper 0): no registers; 16 KiB PRG appears twice.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

class Nrom : public Mapper {
public:
    void power_on(PowerOnState&) override {}
    void write_register(std::uint16_t, std::uint8_t) override {}
    std::uint32_t prg_offset(std::uint16_t address) const override { return address - kCpuRegisterBase; }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
};

}  // namespace

std::unique_ptr<Mapper> make_nrom(BoardGeometry)
{
    return std::make_unique<Nrom>();
}

}  // namespace ziriri::devsim
