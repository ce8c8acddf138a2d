// Bandai FCG boards (mappers 16 and 159): eight 1 KiB CHR registers (x0-x7),
// a 16 KiB PRG register at $8000 (x8, low four bits), the last 16 KiB fixed
// at $C000; mirroring and the IRQ counter (x9-xC) stay outside the buses.
// The register address decodes A0-A3 only. Where the chip answers depends on
// which chip the board carries, named by the NES 2.0 submapper of mapper 16:
//   4: FCG-1/2, registers at $6000-$7FFF, no EEPROM;
//   5: LZ93D50, registers at $8000-$FFFF, a 24C02 EEPROM when the header
//      names a battery;
//   0 (iNES headers): both ranges answer, the EEPROM as on 5.
// Mapper 159 is the LZ93D50 with an X24C01 (128 bytes).
// The EEPROM hangs on the LZ93D50: $xxxD bit 5 drives SCL, bit 6 SDA, and
// bit 7 set releases SDA so the chip can drive it; a read anywhere in
// $6000-$7FFF shows the SDA line on bit 4, open bus on the other bits.
// Nothing of the chip is defined at power-on.
#include <array>
#include <memory>

#include "emulator/mapper.h"
#include "emulator/serial_eeprom.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterBits = 0x000F;
constexpr int kPrgRegister = 8;
constexpr int kEepromRegister = 0xD;
constexpr std::uint8_t kPrgBankBits = 0x0F;
constexpr std::uint8_t kScl = 0x20;
constexpr std::uint8_t kSda = 0x40;
constexpr std::uint8_t kSdaRelease = 0x80;
constexpr std::uint8_t kSdaReadBit = 0x10;
constexpr int kSubmapperFcg = 4;
constexpr int kSubmapperLz93d50 = 5;

class BandaiFcg : public Mapper {
public:
    BandaiFcg(BoardGeometry geometry, std::optional<EepromKind> eeprom)
        : kind_(eeprom.value_or(EepromKind::C24C02)),
          prg_banks_(geometry.prg_size / kPrgBank16k),
          low_range_(geometry.submapper != kSubmapperLz93d50 && !eeprom_only(eeprom)),
          high_range_(geometry.submapper != kSubmapperFcg || eeprom_only(eeprom))
    {
        if (eeprom && high_range_)
            eeprom_.emplace(*eeprom);
    }

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : chr_)
            r = state.byte();
        prg_ = state.byte();
        control_ = state.byte();
        if (eeprom_) {
            eeprom_->power_on();
            drive_eeprom();
        }
    }

    bool decodes_write(std::uint16_t address) const override
    {
        if (address >= kCpuRegisterBase)
            return high_range_;
        return low_range_ && address >= kCpuRamBase;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const int reg = address & kRegisterBits;
        if (reg < kPrgRegister)
            chr_[reg] = value;
        else if (reg == kPrgRegister)
            prg_ = value;
        else if (reg == kEepromRegister && address >= kCpuRegisterBase) {
            control_ = value;
            drive_eeprom();
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank =
            address < kCpuRegisterBase + kPrgBank16k ? (prg_ & kPrgBankBits) % prg_banks_ : prg_banks_ - 1;
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if (!attached_ || address < kCpuRamBase || address >= kCpuRamEnd)
            return std::nullopt;
        const std::uint8_t open = open_bus(address);
        const bool line = !(control_ & kSdaRelease) ? (control_ & kSda) && eeprom_->output() : eeprom_->output();
        return static_cast<std::uint8_t>((open & ~kSdaReadBit) | (line ? kSdaReadBit : 0));
    }

    std::uint32_t own_nvram_size() const override { return eeprom_ ? SerialEeprom::size_of(kind_) : 0; }

    void attach_nvram(std::vector<std::uint8_t>* bytes) override
    {
        if (!eeprom_)
            return;
        eeprom_->attach(bytes);
        attached_ = true;
    }

    void fault_nth_store(long long n) override
    {
        if (eeprom_)
            eeprom_->fault_nth_store(n);
    }

private:
    static bool eeprom_only(std::optional<EepromKind> eeprom) { return eeprom == EepromKind::X24C01; }

    void drive_eeprom()
    {
        if (!eeprom_)
            return;
        const bool sda = (control_ & kSdaRelease) || (control_ & kSda);
        eeprom_->drive(control_ & kScl, sda);
    }

    EepromKind kind_;
    std::uint32_t prg_banks_;
    bool low_range_;
    bool high_range_;
    bool attached_ = false;
    std::optional<SerialEeprom> eeprom_;
    std::array<std::uint8_t, 8> chr_{};
    std::uint8_t prg_ = 0;
    std::uint8_t control_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_bandai_fcg(BoardGeometry geometry)
{
    return std::make_unique<BandaiFcg>(geometry, EepromKind::C24C02);
}

std::unique_ptr<Mapper> make_bandai_24c01(BoardGeometry geometry)
{
    return std::make_unique<BandaiFcg>(geometry, EepromKind::X24C01);
}

}  // namespace ziriri::devsim
