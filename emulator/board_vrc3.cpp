// Konami VRC3 (mapper 73): a 16 KiB PRG bank at 0x8000 selected through
// 0xF000-0xFFFF (bits 0-2), the last bank fixed at 0xC000, 8 KiB of work RAM
// at 0x6000 that is always enabled, CHR-RAM. The bank register powers on
// undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kFixedHalf = 0xC000;
constexpr std::uint16_t kPrgSelect = 0xF000;
constexpr std::uint8_t kBankBits = 0x07;

class Vrc3 : public Mapper {
public:
    explicit Vrc3(BoardGeometry geometry) : last_bank_(geometry.prg_size / kPrgBank16k - 1) {}
    void power_on(PowerOnState& state) override { bank_ = state.byte(); }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        // 0x8000-0xEFFF hold the IRQ counter, outside the cartridge buses.
        if (address >= kPrgSelect)
            bank_ = value;
    }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address >= kFixedHalf ? last_bank_ : bank_ & kBankBits;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }

private:
    std::uint32_t last_bank_;
    std::uint8_t bank_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_vrc3(BoardGeometry geometry)
{
    return std::make_unique<Vrc3>(geometry);
}

}  // namespace ziriri::devsim
