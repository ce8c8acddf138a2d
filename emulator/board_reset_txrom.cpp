// Reset-based MMC3 multicarts (mapper 313): the board counts interruptions of
// M2 (console resets) and puts the count on the address lines above one
// game's size. The reader cannot interrupt M2 the way a reset does, so the
// game the count selected at power-on, which nothing defines, is the only one
// it reaches: the model takes the count from the power-on state. The
// submapper gives the sizes of one game: 0 = 128 KiB PRG / 128 KiB CHR,
// 1 = 256 / 128, 2 = 128 / 256, 3 = 256 / 256, 4 = 256 KiB PRG for the first
// game and 128 KiB for the others (taken to follow it in the chip), 128 KiB
// CHR. The count runs over the games the PRG chip holds. The MMC3 registers
// power on undefined, and the MMC3's fixed banks are the game's last ones.
#include "emulator/mmc3_core.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint32_t k128k = 128 * 1024;
constexpr std::uint32_t k256k = 256 * 1024;
constexpr int kFirstGameLarger = 4;

struct GameSize {
    std::uint32_t prg;
    std::uint32_t chr;
};

constexpr GameSize kGameSizes[] = {{k128k, k128k}, {k256k, k128k}, {k128k, k256k}, {k256k, k256k}, {k128k, k128k}};

class ResetTxrom : public Mapper {
public:
    explicit ResetTxrom(BoardGeometry geometry)
        : submapper_(geometry.submapper >= 0 && geometry.submapper <= kFirstGameLarger ? geometry.submapper : 0),
          game_(kGameSizes[submapper_])
    {
        if (submapper_ == kFirstGameLarger)
            games_ = geometry.prg_size > k256k ? 1 + (geometry.prg_size - k256k) / k128k : 1;
        else
            games_ = geometry.prg_size > game_.prg ? geometry.prg_size / game_.prg : 1;
    }

    void power_on(PowerOnState& state) override
    {
        mmc3_.power_on(state);
        count_ = state.byte() % games_;
    }

    void write_register(std::uint16_t address, std::uint8_t value) override { mmc3_.write(address, value); }

    std::uint32_t prg_offset(std::uint16_t address) const override
    {
        std::uint32_t size = game_.prg;
        std::uint32_t start = count_ * game_.prg;
        if (submapper_ == kFirstGameLarger) {
            size = count_ == 0 ? k256k : k128k;
            start = count_ == 0 ? 0 : k256k + (count_ - 1) * k128k;
        }
        const std::uint32_t inner = (mmc3_.prg_bank(address) * kPrgBank8k) % size;
        return start + inner + (address & (kPrgBank8k - 1));
    }

    std::uint32_t chr_offset(std::uint16_t address) const override
    {
        const std::uint32_t inner = (mmc3_.chr_bank(address) * kChrBank1k) % game_.chr;
        return count_ * game_.chr + inner + (address & (kChrBank1k - 1));
    }

    bool ram_readable() const override { return mmc3_.ram_enabled(); }
    bool ram_writable() const override { return mmc3_.ram_writable(); }

private:
    int submapper_;
    GameSize game_;
    std::uint32_t games_ = 1;
    Mmc3Core mmc3_;
    std::uint32_t count_ = 0;
};

}  // namespace

std::unique_ptr<Mapper> make_reset_txrom(BoardGeometry geometry)
{
    return std::make_unique<ResetTxrom>(geometry);
}

}  // namespace ziriri::devsim
