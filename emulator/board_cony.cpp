// Cony/Yoko ASIC (mapper 83, submappers 0 and 1). Registers (write, decoded
// by A8-A9 and the low lines):
//   (A & 0x8300) = 0x8000  PRG base: the 16 KiB bank, PRG A14-A21;
//   (A & 0x8300) = 0x8100  mode: bits 3-4 PRG mode, bit 5 a ROM bank at
//                          0x6000, bits 0-1 mirroring, bits 6-7 IRQ;
//   (A & 0x8301) = 0x8200/1 IRQ counter;
//   (A & 0x8310) = 0x8300  four 8 KiB PRG registers by A0-A1 (PRG A13-A17;
//                          the fourth is the 0x6000 bank);
//   (A & 0x8318) = 0x8310  eight 1 KiB CHR registers by A0-A2 (CHR A10-A17);
//   (A & 0x8318) = 0x8318  IRQ source.
// PRG modes: 0 UxROM (the base at 0x8000, the base with A14-A17 high at
// 0xC000), 1 NROM-128 (the base at both), 2-3 four 8 KiB windows, the
// registers giving A13-A17, the base's upper bits A18-A21 and the last
// window the last 8 KiB of that 256 KiB block.
// Reads: the solder pad on bits 0-1 at (A & 0xF100) = 0x5000 (the rest open
// bus), four bytes of scratch RAM at 0x5100-0x5103 (mask 0xF30C), also
// written there. Every register, the scratch RAM and the solder pad are
// undefined at power-on.
// Submapper 1 (NC-24 board, 512 KiB CHR): PPU A10 drives CHR A10 directly and
// the chip sees PPU A11 on its A10 and A12 on its A11-A12, so the registers 0,
// 1, 6 and 7 select 2 KiB banks.
// Submapper 2 (N-C88-1603, 4-in-1 with 32 KiB PRG-NVRAM): the base holds PRG
// A14-A17 in bits 0-3, PRG and CHR A18-A19 in bits 4-5 and the RAM's 8 KiB
// page in bits 6-7; 0x6000-0x7FFF is always that RAM.
// Submapper 3 (82-08-24J, 4-in-1): the base holds PRG A14-A19 in bits 0-5
// and CHR A18-A19 in bits 6-7; the inner PRG bank is 128 KiB (UxROM mode
// raises A14-A16, the 8 KiB registers give A13-A16).
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kGroupMask = 0x8300;
constexpr std::uint16_t kBase = 0x8000;
constexpr std::uint16_t kMode = 0x8100;
constexpr std::uint16_t kBankGroup = 0x8300;
constexpr std::uint16_t kBankKindMask = 0x8318;
constexpr std::uint16_t kPrgBankMask = 0x8310;
constexpr std::uint16_t kChrBanks = 0x8310;
constexpr std::uint16_t kPadMask = 0xF100;
constexpr std::uint16_t kPad = 0x5000;
constexpr std::uint16_t kScratchMask = 0xF30C;
constexpr std::uint16_t kScratch = 0x5100;
constexpr std::uint8_t kPadBits = 0x03;
constexpr unsigned kPrgModeShift = 3;
constexpr std::uint8_t kPrgModeBits = 0x03;
constexpr std::uint32_t kInnerBanks16k = 0x0F;
constexpr std::uint32_t kInnerBanks8k = 0x1F;
constexpr std::uint16_t kCpuA14 = 0x4000;

enum PrgMode : std::uint8_t { kUxrom = 0, kNrom128 = 1 };

constexpr int kSubmapperWideChr = 1;
constexpr int kSubmapperRam = 2;
constexpr int kSubmapperSmall = 3;
constexpr std::uint32_t kRamPage = 0x2000;

class Cony : public Mapper {
public:
    explicit Cony(int submapper) : submapper_(submapper) {}

    void power_on(PowerOnState& state) override
    {
        base_ = state.byte();
        mode_ = state.byte();
        for (std::uint8_t& r : prg_)
            r = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
        for (std::uint8_t& r : scratch_)
            r = state.byte();
        pad_ = state.byte() & kPadBits;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        switch (address & kGroupMask) {
        case kBase:
            base_ = value;
            return;
        case kMode:
            mode_ = value;
            return;
        case kBankGroup:
            if ((address & kBankKindMask) == kChrBanks)
                chr_[address & 7u] = value;
            else if ((address & kPrgBankMask) == kBankGroup)
                prg_[address & 3u] = value;
            return;
        default:
            return;
        }
    }

    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & kScratchMask) == kScratch)
            scratch_[address & 3u] = value;
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if ((address & kScratchMask) == kScratch)
            return scratch_[address & 3u];
        if ((address & kPadMask) == kPad)
            return static_cast<std::uint8_t>((open_bus(address) & ~kPadBits) | pad_);
        return std::nullopt;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t inner16k = submapper_ == kSubmapperSmall ? 0x07 : kInnerBanks16k;
        const std::uint32_t base = prg_base();
        switch ((mode_ >> kPrgModeShift) & kPrgModeBits) {
        case kUxrom: {
            const std::uint32_t bank = (address & kCpuA14) ? (base | inner16k) : base;
            return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
        }
        case kNrom128:
            return base * kPrgBank16k + (address & (kPrgBank16k - 1));
        default: {
            const std::uint32_t inner8k = (inner16k << 1) | 1u;
            const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
            const std::uint32_t inner = slot == 3 ? inner8k : (prg_[slot] & inner8k);
            const std::uint32_t bank = ((base & ~inner16k) << 1) | inner;
            return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
        }
        }
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (submapper_ == kSubmapperWideChr) {
            constexpr std::size_t kSeen[8] = {0, 0, 1, 1, 6, 6, 7, 7};
            return chr_[kSeen[address / kChrBank1k]] * kChrBank2k + (address & (kChrBank2k - 1));
        }
        const std::uint32_t bank = chr_[address / kChrBank1k] | (chr_outer() << 8);
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd)
            return std::nullopt;
        const std::uint32_t page = submapper_ == kSubmapperRam ? (base_ >> 6) : 0;
        return page * kRamPage + (address - kCpuRamBase);
    }

private:
    // The 16 KiB bank number the base register gives, on this board's wiring.
    std::uint32_t prg_base() const
    {
        if (submapper_ == kSubmapperRam)
            return base_ & 0x3F;
        if (submapper_ == kSubmapperSmall)
            return base_ & 0x3F;
        return base_;
    }
    // CHR A18-A19 from the base register (0 where the board has no such bits).
    std::uint32_t chr_outer() const
    {
        if (submapper_ == kSubmapperRam)
            return (base_ >> 4) & 3u;
        if (submapper_ == kSubmapperSmall)
            return base_ >> 6;
        return 0;
    }

    int submapper_;
    std::uint8_t base_ = 0;
    std::uint8_t mode_ = 0;
    std::array<std::uint8_t, 4> prg_{};
    std::array<std::uint8_t, 8> chr_{};
    std::array<std::uint8_t, 4> scratch_{};
    std::uint8_t pad_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_cony(BoardGeometry geometry)
{
    return std::make_unique<Cony>(geometry.submapper);
}

}  // namespace ziriri::devsim
