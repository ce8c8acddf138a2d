// Mapper 34: two unrelated boards share the number.
// BNROM (submapper 2): a latch at 0x8000-0xFFFF selects a 32 KiB PRG bank
// (bits 0-1), with bus conflicts; CHR-RAM; no PRG RAM.
// NINA-001/002 (submapper 1): 8 KiB of PRG RAM at 0x6000-0x7FFF and three
// registers on top of its last bytes (a write lands in both): 0x7FFD = 32 KiB
// PRG bank (bits 0-1), 0x7FFE / 0x7FFF = 4 KiB CHR banks at PPU 0x0000 /
// 0x1000 (bits 0-3); no bus conflicts. Without a submapper a board with more
// than 8 KiB of CHR is a NINA-001, else a BNROM. No bank is fixed; every
// register powers on undefined.
#include "emulator/mapper.h"

namespace ziriri::devsim {
namespace {

constexpr int kNinaSubmapper = 1;
constexpr int kBnromSubmapper = 2;
constexpr std::uint16_t kNinaPrg = 0x7FFD;
constexpr std::uint16_t kNinaChr0 = 0x7FFE;
constexpr std::uint16_t kNinaChr1 = 0x7FFF;

class Mapper34 : public Mapper {
public:
    explicit Mapper34(BoardGeometry geometry)
        : nina_(geometry.submapper == kNinaSubmapper ||
                (geometry.submapper != kBnromSubmapper && !geometry.chr_is_ram && geometry.chr_size > kChrBank8k))
    {
    }
    void power_on(PowerOnState& state) override
    {
        prg_ = state.byte();
        chr0_ = state.byte();
        chr1_ = state.byte();
    }
    bool decodes_write(std::uint16_t address) const override
    {
        return nina_ ? false : address >= kCpuRegisterBase;
    }
    void write_register(std::uint16_t, std::uint8_t value) override { prg_ = value; }
    bool bus_conflicts() const override { return !nina_; }
    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        return (prg_ & 3u) * kPrgBank32k + (address - kCpuRegisterBase);
    }
    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        if (!nina_)
            return address;
        const std::uint32_t bank = (address < kChrBank4k ? chr0_ : chr1_) & 0x0Fu;
        return bank * kChrBank4k + (address & (kChrBank4k - 1));
    }
    std::optional<std::uint32_t> ram_offset(std::uint16_t address) const override
    {
        if (!nina_ || address < kCpuRamBase || address >= kCpuRamEnd)
            return std::nullopt;
        return address - kCpuRamBase;
    }
    // The registers take the RAM's writes as they pass.
    void snoop_write(std::uint16_t address, std::uint8_t value) override
    {
        if (!nina_)
            return;
        if (address == kNinaPrg)
            prg_ = value;
        else if (address == kNinaChr0)
            chr0_ = value;
        else if (address == kNinaChr1)
            chr1_ = value;
    }

private:
    bool nina_;
    std::uint8_t prg_ = 0;
    std::uint8_t chr0_ = 0;
    std::uint8_t chr1_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_bnrom_nina001(BoardGeometry geometry)
{
    return std::make_unique<Mapper34>(geometry);
}

}  // namespace ziriri::devsim
