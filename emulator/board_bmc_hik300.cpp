// Super HiK 300-in-1 (mapper 212): discrete logic that latches the address
// of any write at 0x8000-0xFFFF (the data bus plays no part, so the ROM on it
// does not matter). A0-A2 select the 16 KiB PRG bank shown at both 0x8000 and
// 0xC000, or with A14 set, A1-A2 the 32 KiB bank; A0-A2 also select the 8 KiB
// CHR bank; A3 is the mirroring. Reads of 0x6000-0x7FFF where A4 is clear
// (mask 0xE010) drive bit 7 high, the other bits open bus. The latch powers on
// undefined; no bank is fixed. No PRG RAM.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint16_t kBankBits = 0x0007;
constexpr std::uint16_t k32kStyle = 0x4000;
constexpr std::uint16_t kReadMask = 0xE010;
constexpr std::uint16_t kReadMatch = 0x6000;
constexpr std::uint8_t kReadBit = 0x80;

class BmcHik300 : public Mapper {
public:
    void power_on(PowerOnState& state) override
    {
        latch_ = static_cast<std::uint16_t>(state.byte() | (state.byte() << 8));
    }
    void write_register(std::uint16_t address, std::uint8_t) override { latch_ = address; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        const std::uint32_t bank = latch_ & kBankBits;
        if (latch_ & k32kStyle)
            return (bank >> 1) * kPrgBank32k + (address - kCpuRegisterBase);
        return bank * kPrgBank16k + (address & (kPrgBank16k - 1));
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        return (latch_ & kBankBits) * kChrBank8k + address;
    }
    std::optional<std::uint8_t> read_internal(std::uint16_t address) override
    {
        if ((address & kReadMask) != kReadMatch)
            return std::nullopt;
        return static_cast<std::uint8_t>((address >> 8) | kReadBit);
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t) const override { return std::nullopt; }

private:
    std::uint16_t latch_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_bmc_hik300(BoardGeometry)
{
    return std::make_unique<BmcHik300>();
}

}  // namespace ziriri::devsim
