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

inline constexpr std::uint16_t kCpuRamBase = 0x6000;
inline constexpr std::uint16_t kCpuRamEnd = 0x8000;
inline constexpr std::uint16_t kPpuChrEnd = 0x2000;
inline constexpr std::uint8_t kOpenBus = 0xFF;
inline constexpr std::uint32_t kChrRamSize = 8 * 1024;

inline constexpr char kBoardFlashNrom[] = "flash-nrom";
inline constexpr char kBoardFlashMmc3[] = "flash-mmc3";
inline constexpr std::uint32_t kFlashNromPrgSize = 32 * 1024;
inline constexpr std::uint32_t kFlashNromChrSize = 8 * 1024;
inline constexpr std::uint32_t kFlashMmc3MaxPrg = 512 * 1024;
inline constexpr std::uint32_t kFlashMmc3MaxChr = 256 * 1024;
inline constexpr std::uint32_t kFlashMmc3DefaultPrg = 256 * 1024;
inline constexpr std::uint32_t kFlashMmc3DefaultChr = 128 * 1024;

struct FlashBoardRequest {
    std::string board;             // kBoardFlashNrom or kBoardFlashMmc3
    const InesImage* image = nullptr;  // initial contents; blank chips when null
    std::uint32_t prg_size = 0;    // 0: the image's size, or the board's default
    std::uint32_t chr_size = 0;
    EraseTiming timing;
};

class Cartridge {
public:
    static std::unique_ptr<Cartridge> from_image(const InesImage& image, std::string* error);
    static std::unique_ptr<Cartridge> flash_board(const FlashBoardRequest& request, const Clock& clock,
                                                  std::string* error);

    const std::string& board_name() const { return name_; }
    void power_on();
    void begin_burst();

    std::uint8_t cpu_read(std::uint16_t address);
    std::uint8_t ppu_read(std::uint16_t address);
    WriteEffect cpu_write(std::uint16_t address, std::uint8_t value);
    WriteEffect cpu_flash_write(std::uint16_t address, std::uint8_t value);
    WriteEffect ppu_write(std::uint16_t address, std::uint8_t value);
    bool program_prg(std::uint16_t address, std::uint8_t value);
    bool program_chr(std::uint16_t address, std::uint8_t value);

    bool has_battery_ram() const { return battery_ && !ram_.empty(); }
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

    std::string name_;
    int mapper_number_ = 0;
    Mirroring mirroring_ = Mirroring::Vertical;
    std::unique_ptr<Mapper> mapper_;
    std::unique_ptr<Chip> prg_;
    std::unique_ptr<Chip> chr_;
    bool chr_is_ram_ = false;
    bool battery_ = false;
    std::uint8_t ram_units_ = 0;
    std::vector<std::uint8_t> ram_;
};

}  // namespace ziriri::devsim
