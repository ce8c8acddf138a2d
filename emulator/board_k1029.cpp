// K-1029 / K-1030P multicarts (mapper 15): one latch at 0x8000-0xFFFF takes
// the data and the address lines A0-A1 of every write. Data bits 0-5 are PRG
// A14-A19, bit 7 PRG A13 in the 8 KiB mode, bit 6 the mirroring; A0-A1 the
// mode: 0 NROM-256 (CPU A14 replaces PRG A14), 1 UNROM (PRG A14-A16 high
// while CPU A14 is), 2 NROM-64 (one 8 KiB bank everywhere), 3 NROM-128. The
// 8 KiB CHR-RAM takes writes in modes 1 and 2 only. The latch clears at
// power-on and reset (all modes start at the first 32 KiB). The board has no
// PRG RAM; images of hacked games that say they have a battery get it.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kModeLines = 0x0003;
constexpr std::uint8_t kBankBits = 0x3F;
constexpr std::uint8_t kA13Bit = 0x80;
constexpr std::uint32_t kUnromFixedLines = 0x07;
constexpr std::uint16_t kCpuA14 = 0x4000;

enum Mode : std::uint8_t { kNrom256 = 0, kUnrom = 1, kNrom64 = 2, kNrom128 = 3 };

class K1029 : public Mapper {
public:
    void power_on(PowerOnState&) override
    {
        data_ = 0;
        mode_ = kNrom256;
    }
    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        data_ = value;
        mode_ = static_cast<std::uint8_t>(address & kModeLines);
    }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = data_ & kBankBits;
        const bool cpu_a14 = address & kCpuA14;
        std::uint32_t bank16 = bank;
        switch (mode_) {
        case kNrom256:
            bank16 = (bank & ~1u) | (cpu_a14 ? 1u : 0u);
            break;
        case kUnrom:
            bank16 = cpu_a14 ? bank | kUnromFixedLines : bank;
            break;
        case kNrom64:
            return bank * kPrgBank16k + ((data_ & kA13Bit) ? kPrgBank8k : 0) + (address & (kPrgBank8k - 1));
        default:
            break;
        }
        return bank16 * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override { return address; }
    bool chr_writable(std::uint16_t) const override { return mode_ == kUnrom || mode_ == kNrom64; }

private:
    std::uint8_t data_ = 0;
    std::uint8_t mode_ = kNrom256;
};

}  // namespace

std::unique_ptr<Mapper> make_k1029(BoardGeometry)
{
    return std::make_unique<K1029>();
}

}  // namespace ziriri::devsim
