// Nanjing FC-001 (mapper 163): a 32 KiB PRG bank from two registers at
// 0x5000 (A18-A15) and 0x5200 (A20-A19), a mode register at 0x5300 whose bit 2
// clear forces PRG A15/A16 high and whose bit 0 swaps D0/D1 of later writes to
// 0x5000-0x52FF, and a feedback latch (write 0x5100/0x5101, read back inverted
// on bit 2 at 0x5100 under mask 0xF300). 8 KiB CHR-RAM whose A12 can follow
// PPU A9 as latched on the last rise of PPU A13; battery RAM at 0x6000.
// The chip clears its registers at reset, which power-on includes.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kPageMask = 0xFF00;
constexpr std::uint16_t kPrgLow = 0x5000;
constexpr std::uint16_t kPrgHigh = 0x5200;
constexpr std::uint16_t kMode = 0x5300;
constexpr std::uint16_t kFeedbackMask = 0xFF01;
constexpr std::uint16_t kFeedbackLatch = 0x5100;
constexpr std::uint16_t kFeedbackFlip = 0x5101;
constexpr std::uint16_t kFeedbackReadMask = 0xF300;
constexpr std::uint16_t kFeedbackRead = 0x5100;

// $5000: bit 7 CHR auto-switch, bits 0-3 PRG A18-A15. $5200: bits 0-1 PRG A20-A19.
constexpr std::uint8_t kAutoSwitch = 0x80;
constexpr std::uint8_t kPrgLowBits = 0x0F;
constexpr std::uint8_t kPrgHighBits = 0x03;
// $5300: bit 2 takes PRG A15/A16 from $5000 (else both high), bit 0 swaps D0/D1.
constexpr std::uint8_t kModeA15A16 = 0x04;
constexpr std::uint8_t kModeSwap = 0x01;
constexpr std::uint32_t kForcedA15A16 = 0x03;
// Feedback: bit 0 E, bit 2 F.
constexpr std::uint8_t kFeedbackE = 0x01;
constexpr std::uint8_t kFeedbackF = 0x04;

constexpr std::uint16_t kPpuA13 = 0x2000;
constexpr std::uint16_t kPpuA9 = 0x0200;
constexpr std::uint32_t kOneMiB = 1024 * 1024;

std::uint8_t swap_d0_d1(std::uint8_t value)
{
    return static_cast<std::uint8_t>((value & ~3u) | ((value & 1u) << 1) | ((value >> 1) & 1u));
}

class Nanjing : public Mapper {
public:
    explicit Nanjing(BoardGeometry geometry) : prg_size_(geometry.prg_size) {}

    void power_on(PowerOnState& state) override
    {
        low_ = high_ = mode_ = feedback_ = 0;
        // The PPU's address lines and the A9 latch are not reset.
        last_a13_ = state.byte() & 1;
        latched_a9_ = state.byte() & 1;
        // 1 MiB boards tie the chip's A19 and A20 outputs both to ROM A19;
        // while they differ, the stronger driver wins.
        a20_wins_ = state.byte() & 1;
    }

    bool decodes_write(std::uint16_t address) const override
    {
        const std::uint16_t page = address & kPageMask;
        // The feedback pair decodes A0 as well: 0x5100-0x51FF in all.
        return page == kPrgLow || page == kPrgHigh || page == kMode || page == kFeedbackLatch;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t page = address & kPageMask;
        if (page == kMode) {
            mode_ = value;
            return;
        }
        if (mode_ & kModeSwap)
            value = swap_d0_d1(value);
        if (page == kPrgLow)
            low_ = value;
        else if (page == kPrgHigh)
            high_ = value;
        else if ((address & kFeedbackMask) == kFeedbackFlip) {
            if (value & kFeedbackE)
                feedback_ ^= kFeedbackF;
        } else
            feedback_ = value;
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if ((address & kFeedbackReadMask) != kFeedbackRead)
            return std::nullopt;
        const auto open = static_cast<std::uint8_t>(address >> 8);
        return static_cast<std::uint8_t>((open & ~kFeedbackF) | (~feedback_ & kFeedbackF));
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        std::uint32_t bank = low_ & kPrgLowBits;
        if (!(mode_ & kModeA15A16))
            bank |= kForcedA15A16;
        std::uint32_t high = high_ & kPrgHighBits;
        if (prg_size_ == kOneMiB && (high == 1 || high == 2))
            high = a20_wins_ ? high >> 1 : high & 1u;
        bank |= high << 4;
        return bank * kPrgBank32k + (address - kCpuRegisterBase);
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (!(low_ & kAutoSwitch))
            return address;
        return (address & (kChrBank4k - 1)) | (latched_a9_ ? kChrBank4k : 0);
    }

    void ppu_cycle(std::uint16_t address) override
    {
        const bool a13 = address & kPpuA13;
        if (a13 && !last_a13_)
            latched_a9_ = (address & kPpuA9) != 0;
        last_a13_ = a13;
    }

private:
    std::uint32_t prg_size_;
    std::uint8_t low_ = 0;
    std::uint8_t high_ = 0;
    std::uint8_t mode_ = 0;
    std::uint8_t feedback_ = 0;
    bool last_a13_ = false;
    bool latched_a9_ = false;
    bool a20_wins_ = false;
};

}  // namespace

std::unique_ptr<Mapper> make_nanjing(BoardGeometry geometry)
{
    return std::make_unique<Nanjing>(geometry);
}

}  // namespace ziriri::devsim
