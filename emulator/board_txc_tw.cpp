// TXC-TW / PT8154 boards (mapper 189): an MMC3 (clone) whose PRG registers
// reach nothing; a 74175 latch decoded by a 74138 in 0x4020-0x7FFF selects the
// 32 KiB PRG bank. Which address lines beyond A14 the '138 sees varies from
// board to board; every known game writes with A8 high and A6, A7, A9-A12
// low, so the model decodes exactly that. The latch has four inputs, wired to
// the upper or the lower nybble of the data depending on the board: which one
// a cartridge has is not on its buses, so the model takes it from the
// power-on state (games write the bank to both). The MMC3 registers and the
// latch power on undefined. No PRG RAM (the latch sits where it would be).
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kLatchMask = 0x1FC0;
constexpr std::uint16_t kLatchMatch = 0x0100;
constexpr std::uint16_t kLatchBase = 0x4020;
constexpr std::uint8_t kNybble = 0x0F;

class TxcTw : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        latch_ = state.byte() & kNybble;
        upper_nybble_ = state.byte() & 1;
    }

    bool decodes_write(std::uint16_t address) const override
    {
        return address >= kCpuRegisterBase ||
               (address >= kLatchBase && (address & kLatchMask) == kLatchMatch);
    }

    void write_register(std::uint16_t address, std::uint8_t value) override
    {
        if (address >= kCpuRegisterBase)
            mmc3_.write(address, value);
        else
            latch_ = (upper_nybble_ ? value >> 4 : value) & kNybble;
    }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return latch_ * kPrgBank32k + (address - kCpuRegisterBase);
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return mmc3_.chr_bank(address) * kChrBank1k + (address & (kChrBank1k - 1));
    }

    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    Mmc3Core mmc3_;
    std::uint8_t latch_ = 0;
    bool upper_nybble_ = false;
};

}  // namespace

std::unique_ptr<Mapper> make_txc_tw(BoardGeometry)
{
    return std::make_unique<TxcTw>();
}

}  // namespace ziriri::devsim
