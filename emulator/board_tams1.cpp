// Irem TAM-S1 (mapper 97): the last 16 KiB bank is fixed at 0x8000 and the
// register picks the bank at 0xC000 (bits 0-3); bits 6-7 select the
// mirroring, which lives outside the cartridge buses. The register is inside
// Irem's chip, so there are no bus conflicts; it powers on undefined, and
// with it the reset vector's window.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kSwitchedHalf = 0xC000;
constexpr std::uint8_t kBankBits = 0x0F;

class TamS1 : public Mapper {
public:
    explicit TamS1(BoardGeometry geometry) : last_bank_(geometry.prg_size / kPrgBank16k - 1) {}
    void power_on(PowerOnState& state) override { register_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { register_ = value; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kSwitchedHalf ? register_ & kBankBits : last_bank_;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint32_t last_bank_;
    std::uint8_t register_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_tams1(BoardGeometry geometry)
{
    return std::make_unique<TamS1>(geometry);
}

}  // namespace ziriri::devsim
