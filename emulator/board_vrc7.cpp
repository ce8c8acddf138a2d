// Konami VRC7 (mapper 85): three 8 KiB PRG banks, the last fixed at 0xE000,
// eight 1 KiB CHR banks (ROM, or 8 KiB of RAM that is banked too), 8 KiB of
// RAM at 0x6000 enabled by bit 7 of 0xE000. The second register of each
// 0x1000 group answers where the board wires the chip's select pin: CPU A4 on
// VRC7a (NES 2.0 submapper 2, Lagrange Point), CPU A3 on VRC7b (submapper 1,
// Tiny Toon Adventures 2). Without a submapper the board is a VRC7a.
// Everything powers on undefined.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

constexpr int kVrc7bSubmapper = 1;
constexpr std::uint16_t kVrc7aSelect = 0x10;
constexpr std::uint16_t kVrc7bSelect = 0x08;
// Sound registers sit at 0x9010/0x9030 (A5 as well as the select line).
constexpr std::uint16_t kSoundLine = 0x20;
constexpr std::uint8_t kPrgBits = 0x3F;
constexpr std::uint8_t kRamEnable = 0x80;

class Vrc7 : public Mapper {
public:
    explicit Vrc7(BoardGeometry geometry)
        : prg_size_(geometry.prg_size), select_(geometry.submapper == kVrc7bSubmapper ? kVrc7bSelect : kVrc7aSelect)
    {
    }

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : prg_)
            r = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
        control_ = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const unsigned group = (address >> 12) - 8;  // 0x8000 -> 0 ... 0xF000 -> 7
        const unsigned second = (address & select_) ? 1 : 0;
        switch (group) {
        case 0:
            prg_[second] = value;
            break;
        case 1:
            if (!second && !(address & kSoundLine))
                prg_[2] = value;
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            chr_[(group - 2) * 2 + second] = value;
            break;
        case 6:
            if (!second)
                control_ = value;
            break;
        default:
            // The IRQ counter lives outside the cartridge buses.
            break;
        }
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const unsigned slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t start = slot < 3 ? (prg_[slot] & kPrgBits) * kPrgBank8k : prg_size_ - kPrgBank8k;
        return start + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return control_ & kRamEnable; }

private:
    std::uint32_t prg_size_;
    std::uint16_t select_;
    std::array<std::uint8_t, 3> prg_{};
    std::array<std::uint8_t, 8> chr_{};
    std::uint8_t control_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_vrc7(BoardGeometry geometry)
{
    return std::make_unique<Vrc7>(geometry);
}

}  // namespace ziriri::devsim
