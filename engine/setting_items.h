// The items of the settings panel's size and mirroring selectors, shared by
// the window and the command line so both mean the same by "128 K".
#pragma once

#include <cstdint>

namespace ziriri {

// One selectable item; index is its position in the selector.
struct SettingItem {
    std::int32_t index;
    std::int32_t value;
    const char* text;
};

inline constexpr SettingItem prg_size_items[] = {
    {0, 16384, "16 K"},   {1, 32768, "32 K"},   {2, 65536, "64 K"},     {3, 131072, "128 K"},
    {4, 262144, "256 K"}, {5, 524288, "512 K"}, {6, 1048576, "1024 K"}, {7, 2097152, "2048 K"},
};

inline constexpr SettingItem chr_size_items[] = {
    {0, 0, "NONE"},       {1, 8192, "8 K"},     {2, 16384, "16 K"},   {3, 32768, "32 K"},     {4, 65536, "64 K"},
    {5, 131072, "128 K"}, {6, 262144, "256 K"}, {7, 524288, "512 K"}, {8, 1048576, "1024 K"},
};

// No blank before the unit here. From small to large: the 128 B and 256 B
// EEPROMs and internal RAMs, 2 KiB and 4 KiB boards, the X1-017's 5 KiB.
inline constexpr SettingItem ram_size_items[] = {
    {0, 0, "NONE"},    {1, 128, "128B"},  {2, 256, "256B"},  {3, 2048, "2K"},     {4, 4096, "4K"},
    {5, 5120, "5K"},   {6, 8192, "8K"},   {7, 16384, "16K"}, {8, 32768, "32K"},
};

// Values are mirroring codes: 0 vertical, 1 horizontal, 3 mapper-controlled,
// 4 four-screen.
inline constexpr SettingItem mir_type_items[] = {
    {0, 3, "AUTO"},
    {1, 1, "HORIZONTAL"},
    {2, 0, "VERTICAL"},
    {3, 4, "4-SCREEN"},
};

inline constexpr int kMapperCount = 256;

// A PRG or CHR size left to the driver: the mapper script measures it on the
// cartridge before the dump.
inline constexpr std::int32_t kAutoSize = -1;

}  // namespace ziriri
