// The MMC3's bank registers as the clone chips on multicart and unlicensed
// boards carry them: the core puts out its bank numbers, and the board's own
// outer registers decide which of their bits reach the chips.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "emulator/mapper.h"

namespace ziriri::devsim {

class Mmc3Core {
public:
    // Standard decoding: register pairs by A13-A14 and A0. Some clones also
    // look at A1 (mask 0xE003), so 0x8002/0x8003 reach nothing there.
    static constexpr std::uint16_t kStandardMask = 0xE001;
    static constexpr std::uint16_t kWideMask = 0xE003;
    // The fixed banks put out all ones above bit 0, whatever width the board
    // takes from them.
    static constexpr std::uint32_t kFixedSecondLast = 0xFE;
    static constexpr std::uint32_t kFixedLast = 0xFF;

    explicit Mmc3Core(std::uint16_t mask = kStandardMask) : mask_(mask) {}

    void power_on(PowerOnState& state)
    {
        select_ = state.byte();
        ram_protect_ = state.byte();
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    // Values stated by a board's documentation replace the random ones.
    void set_registers(const std::array<std::uint8_t, 12>& values) { registers_ = values; }
    void set_select(std::uint8_t value) { select_ = value; }
    void set_ram_protect(std::uint8_t value) { ram_protect_ = value; }
    // Extended mode (boards with twelve registers): four more 1 KiB CHR banks
    // and the two otherwise fixed PRG banks become selectable.
    void set_extended(bool on) { extended_ = on; }

    // A write at 0x8000-0xFFFF; mirroring and IRQ registers are not on the
    // cartridge buses.
    void write(std::uint16_t address, std::uint8_t value)
    {
        switch (address & mask_) {
        case kBankSelect:
            select_ = value;
            break;
        case kBankData: {
            const std::size_t index = select_ & (extended_ ? kExtendedRegisterBits : kRegisterBits);
            if (index < registers_.size())
                registers_[index] = value;
            break;
        }
        case kRamProtect:
            ram_protect_ = value;
            break;
        default:
            break;
        }
    }

    // The 8 KiB bank number the core puts out for a CPU address (all eight bits).
    std::uint32_t prg_bank(std::uint16_t address) const
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const bool swapped = select_ & kPrgModeBit;
        const std::uint32_t second_last = extended_ ? registers_[8] : kFixedSecondLast;
        switch (slot) {
        case 0:
            return swapped ? second_last : registers_[6];
        case 1:
            return registers_[7];
        case 2:
            return swapped ? registers_[6] : second_last;
        default:
            return extended_ ? registers_[9] : kFixedLast;
        }
    }

    // The 1 KiB bank number the core puts out for a PPU address (all eight bits).
    std::uint32_t chr_bank(std::uint16_t address) const
    {
        const std::uint16_t a = (select_ & kChrInvertBit) ? address ^ kChrBank4k : address;
        const std::uint32_t quarter = a / kChrBank1k;
        if (a >= kChrBank4k)
            return registers_[2 + quarter - 4];
        if (extended_) {
            // R0, R10, R1, R11 in 1 KiB steps.
            constexpr int kOrder[4] = {0, 10, 1, 11};
            return registers_[kOrder[quarter]];
        }
        return (registers_[quarter / 2] & ~1u) | (quarter & 1u);
    }

    bool ram_enabled() const { return ram_protect_ & kRamEnable; }
    bool ram_writable() const { return ram_enabled() && !(ram_protect_ & kRamWriteProtect); }

private:
    static constexpr std::uint16_t kBankSelect = 0x8000;
    static constexpr std::uint16_t kBankData = 0x8001;
    static constexpr std::uint16_t kRamProtect = 0xA001;
    static constexpr std::uint8_t kRegisterBits = 0x07;
    static constexpr std::uint8_t kExtendedRegisterBits = 0x0F;
    static constexpr std::uint8_t kPrgModeBit = 0x40;
    static constexpr std::uint8_t kChrInvertBit = 0x80;
    static constexpr std::uint8_t kRamEnable = 0x80;
    static constexpr std::uint8_t kRamWriteProtect = 0x40;

    std::uint16_t mask_;
    bool extended_ = false;
    std::uint8_t select_ = 0;
    std::uint8_t ram_protect_ = 0;
    // R0-R7 as on the MMC3; R8-R11 only in extended mode. Index 12-15 of the
    // 4-bit select reach nothing.
    std::array<std::uint8_t, 12> registers_{};
};

}  // namespace ziriri::devsim
