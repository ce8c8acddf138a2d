// SxROM / MMC1 (mapper 1): registers loaded serially, one bit per write, five writes each.
// 512 KiB boards (SUROM) take PRG A18 from bit 4 of the first CHR register.
// Power-on: the serial port and every register are undefined, except that the
// control register starts in the fixed-last-bank PRG mode (games and the
// power-on signature rely on the reset vector being there).
// Save RAM: MMC1B disables it with bit 4 of the PRG register; on SNROM (CHR-RAM,
// at most 256 KiB PRG, 8 KiB RAM) the CHR line A16, bit 4 of the CHR register in
// use, disables it too. Larger RAM is paged in 8 KiB by CHR register bits:
// SOROM (16 KiB, the work RAM then the battery RAM, CHR-RAM) by bit 3 (CHR A15),
// SZROM (the same RAM beside a CHR-ROM) by bit 4 (CHR A16), SXROM (32 KiB) by
// bits 2-3. The page follows the first CHR register (scripts set both alike).
// Submapper 5 (SEROM, SHROM, SH1ROM): 32 KiB of PRG with A14 from the CPU and
// no PRG banking at all.
#include "emulator/mapper.h"

#include <algorithm>

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kResetBit = 0x80;
constexpr int kShiftWrites = 5;
// Control: bits 2-3 PRG mode, bit 4 CHR mode (1: two 4 KiB banks).
constexpr std::uint8_t kControlPowerOn = 0x0C;
constexpr std::uint8_t kControlPrgModeShift = 2;
constexpr std::uint8_t kControlChr4k = 0x10;
constexpr std::uint8_t kPrgBankBits = 0x0F;
// MMC1B: bit 4 of the PRG register disables the RAM.
constexpr std::uint8_t kPrgRamDisable = 0x10;
// The PRG register reaches 256 KiB; SUROM adds a second 256 KiB half.
constexpr std::uint32_t kPrgRegisterReach = 16 * kPrgBank16k;
constexpr std::uint8_t kChrOuterPrgBit = 0x10;
constexpr std::uint8_t kChrRamDisable = 0x10;
constexpr std::uint8_t kRegisterBits = 0x1F;
constexpr std::uint32_t kRamPage = 0x2000;
constexpr std::uint32_t kSoromRam = 2 * kRamPage;
constexpr std::uint32_t kSxromRam = 4 * kRamPage;
constexpr int kSubmapperFixedPrg = 5;

enum PrgMode { Switch32k0 = 0, Switch32k1 = 1, FixFirst = 2, FixLast = 3 };

class Mmc1 : public Mapper {
public:
    explicit Mmc1(BoardGeometry geometry)
        : last_bank_(std::min(geometry.prg_size, kPrgRegisterReach) / kPrgBank16k - 1),
          outer_halves_(geometry.prg_size > kPrgRegisterReach),
          snrom_(geometry.chr_is_ram && !outer_halves_ && geometry.ram_size <= kRamPage),
          szrom_(!geometry.chr_is_ram && geometry.ram_size == kSoromRam),
          fixed_prg_(geometry.submapper == kSubmapperFixedPrg),
          ram_size_(geometry.ram_size)
    {
    }

    void power_on(PowerOnState& state) override
    {
        shift_ = state.byte() & kRegisterBits;
        writes_ = state.byte() % kShiftWrites;
        control_ = (state.byte() & kRegisterBits) | kControlPowerOn;
        chr0_ = state.byte() & kRegisterBits;
        chr1_ = state.byte() & kRegisterBits;
        prg_ = state.byte() & kRegisterBits;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (value & kResetBit) {
            shift_ = 0;
            writes_ = 0;
            control_ |= kControlPowerOn;
            return;
        }
        shift_ |= static_cast<std::uint8_t>((value & 1) << writes_);
        if (++writes_ < kShiftWrites)
            return;
        load(address, shift_);
        shift_ = 0;
        writes_ = 0;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        if (fixed_prg_)
            return address - kCpuRegisterBase;
        const std::uint32_t within = address & (kPrgBank16k - 1);
        const bool high = address >= kCpuRegisterBase + kPrgBank16k;
        const std::uint32_t bank = prg_ & kPrgBankBits;
        // The fixed banks are the first and last of the selected half.
        const std::uint32_t outer = outer_halves_ && (chr0_ & kChrOuterPrgBit) ? kPrgRegisterReach : 0;
        switch ((control_ >> kControlPrgModeShift) & 3) {
        case FixFirst:
            return outer + (high ? bank : 0) * kPrgBank16k + within;
        case FixLast:
            return outer + (high ? last_bank_ : bank) * kPrgBank16k + within;
        default:
            return outer + (bank & ~1u) * kPrgBank16k + (address - kCpuRegisterBase);
        }
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t within = address & (kChrBank4k - 1);
        if (!(control_ & kControlChr4k))
            return (chr0_ & ~1u) * kChrBank4k + address;
        return (address < kChrBank4k ? chr0_ : chr1_) * kChrBank4k + within;
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address < kCpuRamBase || address >= kCpuRamEnd || !ram_readable())
            return std::nullopt;
        std::uint32_t page = 0;
        if (ram_size_ == kSoromRam)
            page = (chr0_ >> (szrom_ ? 4 : 3)) & 1;
        else if (ram_size_ == kSxromRam)
            page = (chr0_ >> 2) & 3;
        return page * kRamPage + (address - kCpuRamBase);
    }

    bool ram_readable() const override
    {
        if (prg_ & kPrgRamDisable)
            return false;
        if (!snrom_)
            return true;
        // Which CHR register drives A16 depends on the last PPU access; only a
        // clear bit in every register in use is sure to enable the RAM.
        const bool chr_4k = control_ & kControlChr4k;
        return !(chr0_ & kChrRamDisable) && !(chr_4k && (chr1_ & kChrRamDisable));
    }

private:
    void load(std::uint16_t address, std::uint8_t value)
    {
        switch ((address >> 13) & 3) {
        case 0:
            control_ = value;
            break;
        case 1:
            chr0_ = value;
            break;
        case 2:
            chr1_ = value;
            break;
        default:
            prg_ = value;
            break;
        }
    }

    std::uint32_t last_bank_;
    bool outer_halves_;
    bool snrom_;
    bool szrom_;
    bool fixed_prg_;
    std::uint32_t ram_size_;
    std::uint8_t shift_ = 0;
    int writes_ = 0;
    std::uint8_t control_ = kControlPowerOn;
    std::uint32_t chr0_ = 0;
    std::uint32_t chr1_ = 0;
    std::uint32_t prg_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_mmc1(BoardGeometry geometry)
{
    return std::make_unique<Mmc1>(geometry);
}

}  // namespace ziriri::devsim
