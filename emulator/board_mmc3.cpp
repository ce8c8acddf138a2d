// TxROM / MMC3 (mapper 4): eight bank registers behind a select/data pair.
// The same number covers HKROM with the MMC6 (NES 2.0 submapper 1; an iNES
// header or submapper 0 means MMC3), whose 1 KiB of RAM sits inside the chip,
// mapper 118, TxSROM, where CHR A17 drives CIRAM A10 instead of the CHR
// chip, and mapper 119, TQROM, where bit 6 of a CHR bank picks an 8 KiB
// CHR-RAM instead of the 64 KiB CHR-ROM.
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
// All eight bits: oversize clone boards wire bits 6-7 to PRG A19-A20 (a real
// MMC3 has no such pins, and a chip of 512 KiB or less never sees them).
constexpr std::uint32_t kPrgBankBits = 0xFF;
constexpr std::uint32_t kChrBankBits = 0xFF;
// TxSROM: bit 7 of a CHR bank goes to the nametables, not the CHR chip.
constexpr std::uint32_t kTxsromChrBankBits = 0x7F;
// TQROM: bit 6 of a CHR bank selects the RAM; bits 0-5 reach the ROM, bits
// 0-2 the RAM.
constexpr std::uint32_t kTqromRamBit = 0x40;
constexpr std::uint32_t kTqromChrBankBits = 0x3F;
constexpr std::uint32_t kTqromRamSize = 8 * 1024;

// MMC6: bank select bit 5 enables the RAM; while it is clear $A001 reads as
// 0 and ignores writes. $A001 then holds read and write enables for the two
// 512-byte halves: bit 7 read and bit 6 write for $7200-$73FF, bit 5 read and
// bit 4 write for $7000-$71FF. The 1 KiB repeats over $7000-$7FFF.
constexpr int kMmc6Submapper = 1;
constexpr std::uint8_t kMmc6RamOn = 0x20;
constexpr std::uint8_t kMmc6HighRead = 0x80;
constexpr std::uint8_t kMmc6HighWrite = 0x40;
constexpr std::uint8_t kMmc6LowRead = 0x20;
constexpr std::uint8_t kMmc6LowWrite = 0x10;
constexpr std::uint16_t kMmc6RamBase = 0x7000;
constexpr std::uint32_t kMmc6RamSize = 0x400;
constexpr std::uint32_t kMmc6HalfBit = 0x200;

enum class Chip { Mmc3, Mmc6, Txsrom, Tqrom };

class Mmc3 : public Mapper {
public:
    Mmc3(BoardGeometry geometry, Chip chip)
        : prg_banks_(geometry.prg_size / kPrgBank8k), chip_(chip),
          chr_bank_bits_(chip == Chip::Txsrom ? kTxsromChrBankBits
                         : chip == Chip::Tqrom ? kTqromChrBankBits
                                               : kChrBankBits)
    {
    }

    // Nothing of the MMC3 is defined at power-on except the fixed last bank.
    void power_on(PowerOnState& state) override
    {
        select_ = state.byte();
        ram_protect_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
        if (chip_ == Chip::Mmc6 && !(select_ & kMmc6RamOn))
            ram_protect_ = 0;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kRegisterPairMask) {
        case kBankSelect:
            select_ = value;
            if (chip_ == Chip::Mmc6 && !(value & kMmc6RamOn))
                ram_protect_ = 0;
            break;
        case kBankData:
            registers_[select_ & kRegisterBits] = value;
            break;
        case kRamProtect:
            if (chip_ != Chip::Mmc6 || (select_ & kMmc6RamOn))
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
        const std::uint32_t bank = chr_bank(address) & chr_bank_bits_;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::uint32_t extra_chr_ram_size() const override { return chip_ == Chip::Tqrom ? kTqromRamSize : 0; }
    bool chr_ram_at(std::uint16_t address) const override
    {
        return chip_ == Chip::Tqrom && (chr_bank(address) & kTqromRamBit);
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (chip_ != Chip::Mmc6)
            return Mapper::ram_offset(address);
        if (address < kMmc6RamBase || address >= kCpuRamEnd || !mmc6_half_readable(address))
            return std::nullopt;
        return (address - kMmc6RamBase) % kMmc6RamSize;
    }

    // MMC6: with one half readable, the other reads 0 instead of open bus.
    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if (chip_ != Chip::Mmc6 || address < kMmc6RamBase || address >= kCpuRamEnd)
            return std::nullopt;
        if ((ram_protect_ & (kMmc6HighRead | kMmc6LowRead)) && !mmc6_half_readable(address))
            return 0;
        return std::nullopt;
    }

    bool ram_readable() const override { return ram_protect_ & kRamEnable; }
    bool ram_writable() const override { return ram_readable() && !(ram_protect_ & kRamWriteProtect); }
    // MMC6: a half takes writes only while it is readable too.
    bool ram_writable_at(std::uint16_t address) const override
    {
        if (chip_ != Chip::Mmc6)
            return ram_writable();
        const bool high = (address - kMmc6RamBase) & kMmc6HalfBit;
        return mmc6_half_readable(address) && (ram_protect_ & (high ? kMmc6HighWrite : kMmc6LowWrite));
    }
    std::uint32_t internal_ram_size() const override { return chip_ == Chip::Mmc6 ? kMmc6RamSize : 0; }

private:
    // The 1 KiB bank number a PPU address reaches, before the board's wiring
    // drops bits: R0/R1 are 2 KiB banks whose lowest bit is the address's A10.
    std::uint32_t chr_bank(std::uint16_t address) const
    {
        const std::uint16_t a = (select_ & kChrInvertBit) ? address ^ kChrBank4k : address;
        if (a < kChrBank4k)
            return (registers_[a / kChrBank2k] & ~1u) | ((a / kChrBank1k) & 1u);
        return registers_[2 + (a - kChrBank4k) / kChrBank1k];
    }

    bool mmc6_half_readable(std::uint16_t address) const
    {
        const bool high = (address - kMmc6RamBase) & kMmc6HalfBit;
        return ram_protect_ & (high ? kMmc6HighRead : kMmc6LowRead);
    }

    std::uint32_t prg_banks_;
    Chip chip_;
    std::uint32_t chr_bank_bits_;
    std::uint8_t select_ = 0;
    std::uint8_t ram_protect_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_mmc3(BoardGeometry geometry)
{
    return std::make_unique<Mmc3>(geometry, geometry.submapper == kMmc6Submapper ? Chip::Mmc6 : Chip::Mmc3);
}

std::unique_ptr<Mapper> make_txsrom(BoardGeometry geometry)
{
    return std::make_unique<Mmc3>(geometry, Chip::Txsrom);
}

std::unique_ptr<Mapper> make_tqrom(BoardGeometry geometry)
{
    return std::make_unique<Mmc3>(geometry, Chip::Tqrom);
}

}  // namespace ziriri::devsim
