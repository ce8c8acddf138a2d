// Konami VRC2 and VRC4 (mappers 21, 22, 23, 25). Each board wires two CPU
// address lines of A0-A7 to the chip's register select, differently per
// board, so the same register sits at other addresses: the wiring comes from
// the NES 2.0 submapper. The VRC4 adds a PRG swap mode, a WRAM enable and
// wider CHR banks; a VRC2 without RAM has a one-bit latch at $6000-$6FFF.
#include "emulator/mapper.h"

#include <array>

namespace ziriri::devsim {
namespace {

struct Wiring {
    const char* name;
    int low_line;   // CPU address line on the chip's register select bit 0
    int high_line;  // ... and on bit 1
    bool vrc4;
    bool chr_halved;  // VRC2a ignores bit 0 of every CHR bank number
};

constexpr Wiring kVrc2a{"VRC2a", 1, 0, false, true};
constexpr Wiring kVrc2b{"VRC2b", 0, 1, false, false};
constexpr Wiring kVrc2c{"VRC2c", 1, 0, false, false};
constexpr Wiring kVrc4a{"VRC4a", 1, 2, true, false};
constexpr Wiring kVrc4b{"VRC4b", 1, 0, true, false};
constexpr Wiring kVrc4c{"VRC4c", 6, 7, true, false};
constexpr Wiring kVrc4d{"VRC4d", 3, 2, true, false};
constexpr Wiring kVrc4e{"VRC4e", 2, 3, true, false};
constexpr Wiring kVrc4f{"VRC4f", 0, 1, true, false};

// NES 2.0 submappers; a header without one gets the first wiring listed.
Wiring wiring_for(int mapper, int submapper)
{
    switch (mapper) {
    case 21:
        return submapper == 2 ? kVrc4c : kVrc4a;
    case 22:
        return kVrc2a;
    case 23:
        return submapper == 1 ? kVrc4f : submapper == 2 ? kVrc4e : kVrc2b;
    default:
        return submapper == 2 ? kVrc4d : submapper == 3 ? kVrc2c : kVrc4b;
    }
}

constexpr std::uint16_t kGroupMask = 0xF000;
constexpr std::uint16_t kPrg0 = 0x8000;
constexpr std::uint16_t kControl = 0x9000;
constexpr std::uint16_t kPrg1 = 0xA000;
constexpr std::uint16_t kChrFirst = 0xB000;
constexpr std::uint16_t kChrLast = 0xE000;
constexpr std::uint16_t kLatchEnd = 0x7000;
constexpr int kSwapRegister = 2;
constexpr std::uint8_t kWramEnable = 0x01;
constexpr std::uint8_t kSwapMode = 0x02;
constexpr std::uint8_t kPrgBankBits = 0x1F;
constexpr std::uint8_t kNibble = 0x0F;
constexpr std::uint8_t kVrc4HighBits = 0x1F;
constexpr std::uint8_t kLatchBit = 0x01;

class Vrc2And4 : public Mapper {
public:
    Vrc2And4(Wiring wiring, BoardGeometry geometry)
        : wiring_(wiring), prg_banks_(geometry.prg_size / kPrgBank8k), has_ram_(geometry.ram_size > 0)
    {
    }

    void power_on(PowerOnState& state) override
    {
        prg_[0] = state.byte();
        prg_[1] = state.byte();
        control_ = state.byte();
        latch_ = state.byte();
        for (auto& pair : chr_)
            for (std::uint8_t& half : pair)
                half = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase || has_latch(address);
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address < kCpuRegisterBase) {
            latch_ = value;
            return;
        }
        const int reg = register_select(address);
        const std::uint16_t group = address & kGroupMask;
        if (group == kPrg0)
            prg_[0] = value;
        else if (group == kPrg1)
            prg_[1] = value;
        else if (group == kControl && wiring_.vrc4 && reg == kSwapRegister)
            control_ = value;
        else if (group >= kChrFirst && group <= kChrLast)
            chr_[(group - kChrFirst) / 0x1000 * 2 + reg / 2][reg & 1] = value;
        // Mirroring and the VRC4's IRQ reach nothing a reader sees.
    }

    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if (!has_latch(address))
            return std::nullopt;
        const std::uint8_t open = open_bus(address);
        return static_cast<std::uint8_t>((open & ~kLatchBit) | (latch_ & kLatchBit));
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const bool swapped = wiring_.vrc4 && (control_ & kSwapMode);
        const std::uint32_t second_last = prg_banks_ - 2;
        std::uint32_t bank = prg_banks_ - 1;
        if (slot == 0)
            bank = swapped ? second_last : prg_[0] & kPrgBankBits;
        else if (slot == 1)
            bank = prg_[1] & kPrgBankBits;
        else if (slot == 2)
            bank = swapped ? prg_[0] & kPrgBankBits : second_last;
        return (bank % prg_banks_) * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const auto& pair = chr_[address / kChrBank1k];
        const std::uint8_t high_bits = wiring_.vrc4 ? kVrc4HighBits : kNibble;
        std::uint32_t bank = (pair[0] & kNibble) | ((pair[1] & high_bits) << 4);
        if (wiring_.chr_halved)
            bank >>= 1;
        return bank * kChrBank1k + (address & (kChrBank1k - 1));
    }

    // The VRC2 has no RAM enable: a board with RAM shows it always.
    bool ram_readable() const override { return has_ram_ && (!wiring_.vrc4 || (control_ & kWramEnable)); }

private:
    int register_select(std::uint16_t address) const
    {
        return ((address >> wiring_.low_line) & 1) | (((address >> wiring_.high_line) & 1) << 1);
    }

    bool has_latch(std::uint16_t address) const
    {
        return !wiring_.vrc4 && !has_ram_ && address >= kCpuRamBase && address < kLatchEnd;
    }

    Wiring wiring_;
    std::uint32_t prg_banks_;
    bool has_ram_;
    std::array<std::uint8_t, 2> prg_{};
    std::uint8_t control_ = 0;
    std::uint8_t latch_ = 0;
    std::array<std::array<std::uint8_t, 2>, 8> chr_{};
};

std::unique_ptr<Mapper> make_vrc2_4(int mapper, BoardGeometry geometry)
{
    return std::make_unique<Vrc2And4>(wiring_for(mapper, geometry.submapper), geometry);
}

}  // namespace

std::unique_ptr<Mapper> make_vrc4_21(BoardGeometry geometry)
{
    return make_vrc2_4(21, geometry);
}

std::unique_ptr<Mapper> make_vrc2_22(BoardGeometry geometry)
{
    return make_vrc2_4(22, geometry);
}

std::unique_ptr<Mapper> make_vrc2_4_23(BoardGeometry geometry)
{
    return make_vrc2_4(23, geometry);
}

std::unique_ptr<Mapper> make_vrc2_4_25(BoardGeometry geometry)
{
    return make_vrc2_4(25, geometry);
}

}  // namespace ziriri::devsim
