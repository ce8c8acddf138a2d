// Sachen 8259 boards (mappers 138 = 8259B, 141 = 8259A, 139 = 8259C): eight
// 3-bit registers behind an index port (0x4100) and a data port (0x4101),
// both under mask 0xC101. R5 = 32 KiB PRG bank; R0-R3 the low bits of the
// 2 KiB CHR banks at PPU 0x0000/0x0800/0x1000/0x1800, R4 their high bits; R7
// bit 0 "simple" mode puts R0 on all four. The A and C boards shift the
// six-bit bank up by one or two lines and pass PPU A11 (A11-A12) through, for
// 256 / 512 KiB of CHR. Mapper 141 with CHR-RAM is the 8 KiB unbanked board.
// Every register powers on undefined; no bank is fixed. No PRG RAM, no bus
// conflicts, no read-back (the ports read open bus).
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kPortMask = 0xC101;
constexpr std::uint16_t kIndexPort = 0x4100;
constexpr std::uint16_t kDataPort = 0x4101;
constexpr std::uint8_t kRegisterBits = 0x07;
constexpr std::uint8_t kSimpleMode = 0x01;

class Sachen8259 : public Mapper {
public:
    Sachen8259(BoardGeometry geometry, std::uint32_t chr_shift)
        : chr_shift_(chr_shift), chr_ram_(geometry.chr_is_ram)
    {
    }

    void power_on(PowerOnState& state) override
    {
        index_ = state.byte() & kRegisterBits;
        for (std::uint8_t& r : registers_)
            r = state.byte() & kRegisterBits;
    }

    bool decodes_write(std::uint16_t address) const override
    {
        const std::uint16_t port = address & kPortMask;
        return port == kIndexPort || port == kDataPort;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & kPortMask) == kIndexPort)
            index_ = value & kRegisterBits;
        else
            registers_[index_] = value & kRegisterBits;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return registers_[5] * kPrgBank32k + (address - kCpuRegisterBase);
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (chr_ram_)
            return address;
        const std::uint32_t slot = (registers_[7] & kSimpleMode) ? 0 : address / kChrBank2k;
        const std::uint32_t bank = (std::uint32_t{registers_[4]} << 3) | registers_[slot];
        const std::uint32_t passed = kChrBank2k << chr_shift_;  // PPU lines that reach the chip
        return (bank * passed) | (address & (passed - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint32_t chr_shift_;
    bool chr_ram_;
    std::uint8_t index_ = 0;
    std::array<std::uint8_t, 8> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_sachen_8259b(BoardGeometry geometry)
{
    return std::make_unique<Sachen8259>(geometry, 0);
}

std::unique_ptr<Mapper> make_sachen_8259a(BoardGeometry geometry)
{
    return std::make_unique<Sachen8259>(geometry, 1);
}

std::unique_ptr<Mapper> make_sachen_8259c(BoardGeometry geometry)
{
    return std::make_unique<Sachen8259>(geometry, 2);
}

}  // namespace ziriri::devsim
