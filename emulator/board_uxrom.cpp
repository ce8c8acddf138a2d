// UxROM (mapper 2): a 16 KiB bank at 0x8000, the last bank fixed at 0xC000.
// The latch meets the ROM on the data bus (bus conflicts) and powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;

class Uxrom : public Mapper {
public:
    explicit Uxrom(BoardGeometry geometry) : last_bank_(geometry.prg_size / kPrgBank16k - 1) {}
    void power_on(PowerOnState& state) override { bank_ = state.byte(); }
    void write_register(std::uint16_t, std::uint8_t value) override { bank_ = value; }
    bool bus_conflicts() const override { return true; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : bank_;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint32_t last_bank_;
    std::uint32_t bank_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_uxrom(BoardGeometry geometry)
{
    return std::make_unique<Uxrom>(geometry);
}

}  // namespace ziriri::devsim
