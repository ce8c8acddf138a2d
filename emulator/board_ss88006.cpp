// Jaleco SS88006 (mapper 18): the chip sees A12-A14, A0-A1 and D0-D3 only,
// so every bank number arrives as two nibbles at a pair of addresses, the
// low nibble first: PRG 8 KiB banks at $8000/1 ($8000), $8002/3 ($A000),
// $9000/1 ($C000), the last 8 KiB fixed at $E000; CHR 1 KiB banks at
// $A000/1, $A002/3, $B000/1 ... $D002/3. $9002: bit 0 enables the 8 KiB
// RAM at $6000, bit 1 lets it be written. Nothing is defined at power-on.
// IRQ, mirroring and the speech chip ($E000-$FFFF, $F002, $F003) stay outside the buses.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kDecodedLines = 0xF003;
constexpr std::uint16_t kRamControl = 0x9002;
constexpr std::uint8_t kNibble = 0x0F;
constexpr std::uint8_t kPrgHighBits = 0x03;
constexpr std::uint8_t kRamEnable = 0x01;
constexpr std::uint8_t kRamWrite = 0x02;

class Ss88006 : public Mapper {
public:
    explicit Ss88006(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : prg_)
            r = state.byte();
        for (std::uint8_t& r : chr_)
            r = state.byte();
        ram_control_ = state.byte();
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        const std::uint16_t a = address & kDecodedLines;
        const bool high = a & 1;
        const auto nibble = static_cast<std::uint8_t>(value & kNibble);
        const int pair = (a >> 1) & 1;
        if (a < 0x9000)
            set_nibble(prg_[pair], high ? static_cast<std::uint8_t>(nibble & kPrgHighBits) : nibble, high);
        else if (a < 0xA000 && pair == 0)
            set_nibble(prg_[2], high ? static_cast<std::uint8_t>(nibble & kPrgHighBits) : nibble, high);
        else if (a == kRamControl)
            ram_control_ = value;
        else if (a >= 0xA000 && a < 0xE000)
            set_nibble(chr_[((a >> 12) - 0xA) * 2 + pair], nibble, high);
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank = slot < 3 ? prg_[slot] % prg_banks_ : prg_banks_ - 1;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return chr_[address / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return ram_control_ & kRamEnable; }
    bool ram_writable() const override { return ram_readable() && (ram_control_ & kRamWrite); }

private:
    static void set_nibble(std::uint8_t& r, std::uint8_t nibble, bool high)
    {
        r = high ? static_cast<std::uint8_t>((r & kNibble) | (nibble << 4))
                 : static_cast<std::uint8_t>((r & ~kNibble) | nibble);
    }

    std::uint32_t prg_banks_;
    std::array<std::uint8_t, 3> prg_{};
    std::array<std::uint8_t, 8> chr_{};
    std::uint8_t ram_control_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_ss88006(BoardGeometry geometry)
{
    return std::make_unique<Ss88006>(geometry);
}

}  // namespace ziriri::devsim
