// Sunsoft-1 (mapper 184): one register at $6000-$7FFF; bits 0-2 select the
// 4 KiB CHR bank at PPU $0000, bits 4-5 the one at $1000, whose bank number
// always has bit 2 set (the chip drives that line high). PRG is not banked.
// The register is undefined at power-on.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kLowBankBits = 0x07;
constexpr std::uint8_t kHighBankBits = 0x03;
constexpr std::uint8_t kHighBankForced = 0x04;

class Sunsoft1 : public Mapper {
public:
    explicit Sunsoft1(BoardGeometry geometry) : prg_size_(geometry.prg_size) {}

    void power_on(PowerOnState& state) override { register_ = state.byte(); }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRamBase && address < kCpuRamEnd;
    }

    void write_register(std::uint16_t, std::uint8_t value) override { register_ = value; }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (address - kCpuRegisterBase) % prg_size_;
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = address < kChrBank4k ? register_ & kLowBankBits
                                                        : kHighBankForced | ((register_ >> 4) & kHighBankBits);
        return bank * kChrBank4k + (address & (kChrBank4k - 1));
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_size_;
    std::uint8_t register_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_sunsoft1(BoardGeometry geometry)
{
    return std::make_unique<Sunsoft1>(geometry);
}

}  // namespace ziriri::devsim
