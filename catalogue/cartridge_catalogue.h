// The built-in cartridge catalogue: constant tables generated from
// catalogue/data at build time, and the lookup that joins them.
#pragma once

#include <cstdint>
#include <span>

namespace ziriri {

struct CartridgeIndexEntry {
    const char16_t* name;
    std::uint32_t mirroring;
    std::uint32_t save_flag;
    std::uint32_t prg_crc;
    std::uint32_t prg_size;
    std::uint32_t chr_crc;
    std::uint32_t chr_size;
    std::uint32_t window_crc;
    std::uint32_t mapper;
};

struct CartridgeTitleEntry {
    const char16_t* title;
    const char16_t* date;
    const char16_t* publisher;
    const char16_t* title_jp;
    std::uint32_t mirroring;
    std::uint32_t prg_crc;
    std::uint32_t prg_kb;
    std::uint32_t chr_crc;
    std::uint32_t chr_kb;
    std::uint32_t mapper;
    const char16_t* save_note;
};

// Text fields are references into the constant tables, or null when absent.
struct CartridgeInfo {
    const char16_t* name = nullptr;
    const char16_t* date = nullptr;
    const char16_t* publisher = nullptr;
    const char16_t* title_jp = nullptr;
    std::uint32_t mirroring = 0;
    std::uint32_t prg_crc = 0;
    std::uint32_t prg_size = 0;
    std::uint32_t chr_crc = 0;
    std::uint32_t chr_size = 0;
    std::uint32_t mapper = 0;
    const char16_t* save_note = nullptr;
    std::uint32_t save_flag = 0;  // the index row's, for rows without a title
};

// Save-memory sizes a title's save note can name.
inline constexpr int kNoSaveMemory = 0;
inline constexpr int kUnknownSaveSize = -1;

// Bytes of save memory a save note names: "SRAM 32KB" 32768, "SRAM 128B" 128,
// "EEP 1Kb" (kilobits) 128; kNoSaveMemory for "-" or no note, kUnknownSaveSize
// for a note without a readable size ("?KB", "??").
int save_size_of_note(const char16_t* note);

std::span<const CartridgeIndexEntry> cartridge_index();
std::span<const CartridgeTitleEntry> cartridge_titles();

// The info must arrive cleared. Returns the PRG size of the identified dump,
// or 0 (a placeholder hit leaves its copied fields in info).
std::uint32_t lookup_cartridge(std::uint32_t key, CartridgeInfo& info,
                               std::span<const CartridgeIndexEntry> index = cartridge_index(),
                               std::span<const CartridgeTitleEntry> titles = cartridge_titles());

}  // namespace ziriri
