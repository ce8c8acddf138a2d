// Sachen SA-015 / SA-630 (mapper 150): an eight-register ASIC behind an index
// port (0x4100) and a data port (0x4101), both under mask 0xC101, so they
// repeat over 0x4000-0x7FFF wherever A8 is set. Three bits a register, all
// readable at the data port (the other bits are open bus): R4 bit 0 CHR A15,
// R5 bits 0-1 PRG A16-A15 (32 KiB bank), R6 bits 0-1 CHR A14-A13, R7
// mirroring. Images with 128 KiB of CHR are the misordered dumps whose CHR A16
// comes from R2 bit 0. A solder pad ties the chip's D2 to CPU D2 or to Vcc;
// in the latter setting every write arrives OR'd with 0x04 and D2 reads open
// bus. Which setting a board has is not on its buses: the model takes it from
// the power-on state, as it does the registers. No PRG RAM, no bus conflicts.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kPortMask = 0xC101;
constexpr std::uint16_t kIndexPort = 0x4100;
constexpr std::uint16_t kDataPort = 0x4101;
constexpr std::uint8_t kRegisterBits = 0x07;
constexpr std::uint8_t kPadBit = 0x04;
constexpr std::uint32_t kChr64k = 64 * 1024;

class Sachen74ls374n : public Mapper {
public:
    explicit Sachen74ls374n(BoardGeometry geometry) : chr_a16_from_r2_(geometry.chr_size > kChr64k) {}

    void power_on(PowerOnState& state) override
    {
        index_ = state.byte() & kRegisterBits;
        for (std::uint8_t& r : registers_)
            r = state.byte() & kRegisterBits;
        d2_tied_high_ = state.byte() & 1;
    }

    bool decodes_write(std::uint16_t address) const override
    {
        const std::uint16_t port = address & kPortMask;
        return port == kIndexPort || port == kDataPort;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (d2_tied_high_)
            value |= kPadBit;
        if ((address & kPortMask) == kIndexPort)
            index_ = value & kRegisterBits;
        else
            registers_[index_] = value & kRegisterBits;
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if ((address & kPortMask) != kDataPort)
            return std::nullopt;
        const std::uint8_t driven = d2_tied_high_ ? kRegisterBits & ~kPadBit : kRegisterBits;
        const auto open = static_cast<std::uint8_t>(address >> 8);
        return static_cast<std::uint8_t>((open & ~driven) | (registers_[index_] & driven));
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (registers_[5] & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        std::uint32_t bank = (registers_[6] & 3u) | ((registers_[4] & 1u) << 2);
        if (chr_a16_from_r2_)
            bank |= (registers_[2] & 1u) << 3;
        return bank * kChrBank8k + address;
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    bool chr_a16_from_r2_;
    bool d2_tied_high_ = false;
    std::uint8_t index_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_sachen_74ls374n(BoardGeometry geometry)
{
    return std::make_unique<Sachen74ls374n>(geometry);
}

}  // namespace ziriri::devsim
