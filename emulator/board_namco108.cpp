// Namco 108 / DxROM (mapper 206): the MMC3's bank registers without its mode
// bits, RAM, IRQ or mirroring. Eight registers behind a select/data pair at
// $8000/$8001; writes at $A000-$FFFF reach nothing. Other Namco boards wire
// the same chip's CHR lines otherwise (mappers 76, 88, 95, 154).
// Submapper 1 (Namco 3407, 3417, 3451): 32 KiB of PRG on CPU A13/A14 straight,
// so R6/R7 reach nothing and $8000-$FFFF is the ROM as it stands.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterPairMask = 0xE001;
constexpr std::uint16_t kBankSelect = 0x8000;
constexpr std::uint16_t kBankData = 0x8001;
constexpr std::uint8_t kRegisterBits = 0x07;
// The chip has six CHR and four PRG bank lines (64 KiB CHR, 128 KiB PRG).
constexpr std::uint8_t kChrBankBits = 0x3F;
constexpr std::uint8_t kPrgBankBits = 0x0F;
// CHR bank 64 and up: the second 64 KiB, which 88 and 154 show at PPU $1000-$1FFF.
constexpr std::uint32_t kChrUpperHalf = 0x40;
// Mapper 95 puts CHR A15 on the nametable select, so 32 KiB is all the CHR it reaches.
constexpr std::uint8_t kCiramChrBits = 0x1F;

constexpr int kSubmapperFixedPrg = 1;

enum class ChrWiring {
    Plain,          // 206
    A16FromPpuA12,  // 88, 154: the right pattern table from the second 64 KiB
    A15ToCiram,     // 95
    Banks2k,        // 76: R2-R5 select 2 KiB banks over the whole pattern space
};
class Namco108 : public Mapper {
public:
    Namco108(BoardGeometry geometry, ChrWiring wiring)
        : prg_banks_(geometry.prg_size / kPrgBank8k),
          fixed_prg_(wiring == ChrWiring::Plain && geometry.submapper == kSubmapperFixedPrg),
          wiring_(wiring)
    {
    }

    void power_on(PowerOnState& state) override
    {
        select_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & kRegisterPairMask) == kBankSelect)
            select_ = value;
        else if ((address & kRegisterPairMask) == kBankData)
            registers_[select_ & kRegisterBits] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        if (fixed_prg_)
            return address - kCpuRegisterBase;
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        std::uint32_t bank = prg_banks_ - 4 + slot;  // $C000 and $E000: the last two
        if (slot < 2)
            bank = registers_[6 + slot] & kPrgBankBits;
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (wiring_ == ChrWiring::Banks2k) {
            const std::uint32_t bank = registers_[2 + address / kChrBank2k] & kChrBankBits;
            return bank * kChrBank2k + (address & (kChrBank2k - 1));
        }
        std::uint32_t bank = 0;
        std::uint32_t within = address & (kChrBank1k - 1);
        if (address < kChrBank4k) {
            bank = registers_[address / kChrBank2k] & kChrBankBits & ~1u;
            within = address & (kChrBank2k - 1);
        } else {
            bank = registers_[2 + (address - kChrBank4k) / kChrBank1k] & kChrBankBits;
            if (wiring_ == ChrWiring::A16FromPpuA12)
                bank |= kChrUpperHalf;
        }
        if (wiring_ == ChrWiring::A15ToCiram)
            bank &= kCiramChrBits;
        return bank * kChrBank1k + within;
    }

    bool ram_readable() const override { return false; }

private:
    std::uint32_t prg_banks_;
    bool fixed_prg_;
    ChrWiring wiring_;
    std::uint8_t select_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_namco108(BoardGeometry geometry)
{
    return std::make_unique<Namco108>(geometry, ChrWiring::Plain);
}

std::unique_ptr<Mapper> make_namco3446(BoardGeometry geometry)
{
    return std::make_unique<Namco108>(geometry, ChrWiring::Banks2k);
}

// 154 adds a one-screen mirroring bit to every write, which no reader sees.
std::unique_ptr<Mapper> make_namco3433(BoardGeometry geometry)
{
    return std::make_unique<Namco108>(geometry, ChrWiring::A16FromPpuA12);
}

std::unique_ptr<Mapper> make_namco3425(BoardGeometry geometry)
{
    return std::make_unique<Namco108>(geometry, ChrWiring::A15ToCiram);
}

}  // namespace ziriri::devsim
