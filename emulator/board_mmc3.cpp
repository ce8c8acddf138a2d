// TxROM / MMC3 (mapper 4): eight bank registers behind a select/data pair.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

// Register pairs, chosen by address bits 13-14 and bit 0.
constexpr std::uint16_t kRegisterPairMask = 0xE001;
constexpr std::uint16_t kBankSelect = 0x8000;
constexpr std::uint16_t kBankData = 0x8001;
constexpr std::uint16_t kRamProtect = 0xA001;
// Bank select: bits 0-2 register, bit 6 PRG mode, bit 7 CHR A12 inversion.
constexpr std::uint8_t kRegisterBits = 0x07;
constexpr std::uint8_t kPrgModeBit = 0x40;
constexpr std::uint8_t kChrInvertBit = 0x80;
// RAM protect: bit 7 enable, bit 6 deny writes.
constexpr std::uint8_t kRamEnable = 0x80;
constexpr std::uint8_t kRamWriteProtect = 0x40;
constexpr std::uint32_t kPrgBankBits = 0x3F;

class Mmc3 : public Mapper {
public:
    explicit Mmc3(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    // Nothing of the MMC3 is defined at power-on except the fixed last bank.
    void power_on(PowerOnState& state) override
    {
        select_ = state.byte();
        ram_protect_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kRegisterPairMask) {
        case kBankSelect:
            select_ = value;
            break;
        case kBankData:
            registers_[select_ & kRegisterBits] = value;
            break;
        case kRamProtect:
            ram_protect_ = value;
            break;
        default:
            // Mirroring and the IRQ counter live outside the cartridge buses.
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t second_last = prg_banks_ - 2;
        const bool swapped = select_ & kPrgModeBit;
        std::uint32_t bank = 0;
        switch (slot) {
        case 0:
            bank = swapped ? second_last : registers_[6] & kPrgBankBits;
            break;
        case 1:
            bank = registers_[7] & kPrgBankBits;
            break;
        case 2:
            bank = swapped ? registers_[6] & kPrgBankBits : second_last;
            break;
        default:
            bank = prg_banks_ - 1;
            break;
        }
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint16_t a = (select_ & kChrInvertBit) ? address ^ kChrBank4k : address;
        if (a < kChrBank4k) {
            const std::uint32_t bank = registers_[a / kChrBank2k] & ~1u;
            return bank * kChrBank1k + (a & (kChrBank2k - 1));
        }
        const std::uint32_t bank = registers_[2 + (a - kChrBank4k) / kChrBank1k];
        return bank * kChrBank1k + (a & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return ram_protect_ & kRamEnable; }
    bool ram_writable() const override { return ram_readable() && !(ram_protect_ & kRamWriteProtect); }

private:
    std::uint32_t prg_banks_;
    std::uint8_t select_ = 0;
    std::uint8_t ram_protect_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry)
{
    return std::make_unique<Mmc3>(geometry);
}

}  // namespace ziriri::devsim
