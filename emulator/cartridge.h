// One cartridge in the slot: a board's mapper with its PRG, CHR and battery RAM chips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/chip.h"
#include "emulator/flash_chip.h"
#include "emulator/ines_image.h"
#include "emulator/mapper.h"

namespace ziriri::devsim {

inline constexpr std::uint16_t kPpuChrEnd = 0x2000;
// What the PPU bus shows where nothing drives it.
inline constexpr std::uint8_t kOpenBus = 0xFF;

// The console's CPU bus keeps the last byte it carried; for a read where
// nothing drives it, that is the high byte of the address just put out.
constexpr std::uint8_t cpu_open_bus(std::uint16_t address)
{
    return static_cast<std::uint8_t>(address >> 8);
}
inline constexpr std::uint32_t kChrRamSize = 8 * 1024;

inline constexpr char kBoardFlashNrom[] = "flash-nrom";
inline constexpr char kBoardFlashMmc3[] = "flash-mmc3";
inline constexpr char kBoardFlashUnrom512[] = "flash-unrom512";
inline constexpr char kBoardFlashBnrom[] = "flash-bnrom";
inline constexpr std::uint32_t kFlashNromPrgSize = 32 * 1024;
inline constexpr std::uint32_t kFlashNromChrSize = 8 * 1024;
inline constexpr std::uint32_t kFlashMmc3MaxPrg = 512 * 1024;
inline constexpr std::uint32_t kFlashMmc3MaxChr = 256 * 1024;
inline constexpr std::uint32_t kFlashMmc3DefaultPrg = 256 * 1024;
inline constexpr std::uint32_t kFlashMmc3DefaultChr = 128 * 1024;
inline constexpr std::uint32_t kFlashUnrom512MaxPrg = 512 * 1024;
inline constexpr std::uint32_t kFlashUnrom512ChrRam = 32 * 1024;
inline constexpr std::uint32_t kFlashBnromMaxPrg = 512 * 1024;

struct FlashBoardRequest {
    std::string board;             // kBoardFlashNrom, kBoardFlashMmc3, kBoardFlashUnrom512 or kBoardFlashBnrom
    const InesImage* image = nullptr;  // initial contents; blank chips when null
    std::uint32_t prg_size = 0;    // 0: the image's size, or the board's default
    std::uint32_t chr_size = 0;
    EraseTiming timing;
    FlashKind kind = FlashKind::Sst39sf;
};

// The four addresses the device's block programs unlock a flash chip with.
struct FlashUnlock {
    std::uint16_t prg1 = 0;
    std::uint16_t prg2 = 0;
    std::uint16_t chr1 = 0;
    std::uint16_t chr2 = 0;
    // A PRG chip behind a bank latch that also drives command address lines
    // (UNROM 512; BNROM's latch drives only lines above the commands'): the latch's CPU address (0: none) and the banks written to
    // it before the first unlock cycle and the command cycle, before the
    // second unlock cycle, and before the byte itself.
    std::uint16_t prg_latch = 0;
    std::uint8_t latch_unlock1 = 0;
    std::uint8_t latch_unlock2 = 0;
    std::uint8_t latch_data = 0;
};

class Cartridge {
public:
    static std::unique_ptr<Cartridge> from_image(const InesImage& image, std::string* error);
    static std::unique_ptr<Cartridge> flash_board(const FlashBoardRequest& request, const Clock& clock,
                                                  std::string* error);

    const std::string& board_name() const { return name_; }
    // Power reaches the board: undefined registers take values from state.
    // The device's Init does not do this; only inserting the cartridge does.
    void power_on(PowerOnState& state);
    // What reads where nothing drives the bus return (the console's behaviour
    // until this is called).
    void set_open_bus(const OpenBus& bus) { open_bus_ = bus; }
    void begin_burst();
    // Save memory the board writes through its own logic (a serial EEPROM)
    // stores its n-th byte wrong (read-back tests).
    void fault_nth_store(long long n);

    std::uint8_t cpu_read(std::uint16_t address);
    std::uint8_t ppu_read(std::uint16_t address);
    WriteEffect cpu_write(std::uint16_t address, std::uint8_t value);
    // Inverts the save byte the last storing CPU write put down (an injected
    // fault); a write through a stepping port cannot simply be repeated.
    void corrupt_last_store();
    WriteEffect cpu_flash_write(std::uint16_t address, std::uint8_t value);
    WriteEffect ppu_write(std::uint16_t address, std::uint8_t value);
    // One byte of a block program: the unlock cycles, the program command and
    // the byte, all through the current banking. False when the chip did not
    // take the byte (no flash there, a wrong unlock, or a busy chip).
    bool program_prg(const FlashUnlock& unlock, std::uint16_t address, std::uint8_t value);
    bool program_chr(const FlashUnlock& unlock, std::uint16_t address, std::uint8_t value);

    bool has_battery_ram() const { return battery_ && (nvram_size_ > 0 || nvram_in_chip_); }
    std::vector<std::uint8_t>& ram() { return ram_; }
    Chip& prg() { return *prg_; }
    Chip& chr() { return *chr_; }
    bool chr_is_ram() const { return chr_is_ram_; }

    // The chips as an iNES image (CHR-RAM is left out), for writing a flashed board back.
    InesImage to_image() const;
    bool load_ram(const std::string& path);
    bool save_ram(const std::string& path) const;

private:
    Cartridge() = default;
    // A PRG flash chip behind a bank latch, CHR-RAM beside it (UNROM 512, BNROM).
    static std::unique_ptr<Cartridge> flash_latch_board(const FlashBoardRequest& request, const Clock& clock,
                                                        std::string* error);

    std::string name_;
    int mapper_number_ = 0;
    Mirroring mirroring_ = Mirroring::Vertical;
    std::unique_ptr<Mapper> mapper_;
    std::unique_ptr<Chip> prg_;
    std::unique_ptr<Chip> chr_;
    // CHR-RAM beside the CHR-ROM, on the boards that have both.
    std::unique_ptr<Chip> chr_ram_;
    bool chr_is_ram_ = false;
    bool battery_ = false;
    std::uint8_t ram_units_ = 0;
    // The board's PRG RAM: work RAM first, then the battery-backed part, which
    // alone goes into the .sav.
    std::vector<std::uint8_t> ram_;
    std::size_t nvram_offset_ = 0;
    std::size_t nvram_size_ = 0;
    // RAM inside the mapper chip; with a battery and no other save RAM it is
    // the save.
    std::vector<std::uint8_t> chip_ram_;
    bool nvram_in_chip_ = false;
    std::uint8_t* last_store_ = nullptr;
    OpenBus open_bus_;
};

}  // namespace ziriri::devsim
