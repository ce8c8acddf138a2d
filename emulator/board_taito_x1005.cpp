// Taito X1-005 (mapper 80): registers at $7EF0-$7EFF. $7EF0/$7EF1: 2 KiB CHR
// banks at PPU $0000/$0800 (a 1 KiB bank number, bit 0 ignored); $7EF2-$7EF5:
// 1 KiB banks at $1000-$1C00; from $7EF6 on each register answers at two
// addresses: $7EF6/7 mirroring, $7EF8/9 the RAM enable, $7EFA/B, $7EFC/D,
// $7EFE/F the 8 KiB PRG banks at $8000/$A000/$C000; the last 8 KiB is fixed
// at $E000. The chip holds 128 bytes of RAM at $7F00, again at $7F80, read and
// written only while the enable register holds $A3. Nothing is defined at power-on.
#include <array>

#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kRegisterFirst = 0x7EF0;
constexpr std::uint16_t kRegisterEnd = 0x7F00;
constexpr std::uint16_t kRamFirst = 0x7F00;
constexpr std::uint32_t kInternalRam = 128;
constexpr std::uint8_t kRamKey = 0xA3;
constexpr int kRamEnableRegister = 8;
constexpr int kFirstPrgRegister = 10;

class TaitoX1005 : public Mapper {
public:
    explicit TaitoX1005(BoardGeometry geometry) : prg_banks_(geometry.prg_size / kPrgBank8k) {}

    void power_on(PowerOnState& state) override
    {
        for (std::uint8_t& r : registers_)
            r = state.byte();
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kRegisterFirst && address < kRegisterEnd;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        int index = address - kRegisterFirst;
        if (index >= 6)
            index &= ~1;
        registers_[index] = value;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t slot = (address - kCpuRegisterBase) / kPrgBank8k;
        const std::uint32_t bank = slot < 3 ? registers_[kFirstPrgRegister + 2 * slot] % prg_banks_ : prg_banks_ - 1;
        return bank * kPrgBank8k + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (address < kChrBank4k)
            return (registers_[address / kChrBank2k] & ~1u) * kChrBank1k + (address & (kChrBank2k - 1));
        return registers_[2 + (address - kChrBank4k) / kChrBank1k] * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (address < kRamFirst || address >= kCpuRamEnd || !ram_readable())
            return std::nullopt;
        return (address - kRamFirst) % kInternalRam;
    }

    bool ram_readable() const override { return registers_[kRamEnableRegister] == kRamKey; }
    std::uint32_t own_nvram_size() const override { return kInternalRam; }

private:
    std::uint32_t prg_banks_;
    std::array<std::uint8_t, 16> registers_{};
};

}  // namespace

std::unique_ptr<Mapper> make_taito_x1005(BoardGeometry geometry)
{
    return std::make_unique<TaitoX1005>(geometry);
}

}  // namespace ziriri::devsim
