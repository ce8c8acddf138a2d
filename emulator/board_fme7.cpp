// Sunsoft FME-7, 5A, 5B (mapper 69): a command register at $8000-$9FFF picks
// one of sixteen internal registers, a write to $A000-$BFFF sets it. 0-7: CHR
// 1 KiB banks; 9-B: PRG 8 KiB banks at $8000/$A000/$C000 (bits 0-5); the
// last 8 KiB is fixed at $E000. 8 maps $6000-$7FFF: bits 0-5 a ROM bank,
// bit 6 RAM instead of ROM, bit 7 enables the RAM. Nothing is defined at power-on.
// Mirroring, the IRQ counter and 5B audio ($C000-$FFFF) stay outside the buses.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kParameterBase = 0xA000;
constexpr std::uint16_t kAudioBase = 0xC000;
constexpr std::uint8_t kCommandBits = 0x0F;
constexpr int kRamRegister = 8;
constexpr int kFirstPrgRegister = 9;
constexpr std::uint8_t kPrgBankBits = 0x3F;
constexpr std::uint8_t kRamSelect = 0x40;
constexpr std::uint8_t kRamEnable = 0x80;

class Fme7 : public Mapper {
public:
    explicit Fme7(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        command_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase && address < kAudioBase;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address < kParameterBase)
            command_ = value;
        else
            registers_[command_ & kCommandBits] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank =
            slot < 3 ? (registers_[kFirstPrgRegister + slot] & kPrgBankBits) % prg_banks_ : prg_banks_ - 1;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return registers_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    // A ROM bank at $6000 (bit 6 clear) is not modelled: the bus stays open there.
    bool ram_readable() const override
    {
        const std::uint8_t r = registers_[kRamRegister];
        return (r & kRamSelect) && (r & kRamEnable);
    }

private:
    std::uint32_t prg_banks_;
    std::uint8_t command_ = 0;
    std::array<std::uint8_t, 16> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_fme7(BoardGeometry geometry)
{
    return std::make_unique<Fme7>(geometry);
}

}  // namespace ziriri::devsim
