// The items of the settings panel's size and mirroring selectors, shared by
// the window and the command line so both mean the same by "128 K".
#pragma once

#include <array>
#include <cstddef>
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
    // Multicarts: 4 MiB and more only fit a NES 2.0 header.
    {8, 4194304, "4096 K"}, {9, 8388608, "8192 K"}, {10, 16777216, "16384 K"}, {11, 33554432, "32768 K"},
};

inline constexpr SettingItem chr_size_items[] = {
    {0, 0, "NONE"},       {1, 8192, "8 K"},     {2, 16384, "16 K"},   {3, 32768, "32 K"},     {4, 65536, "64 K"},
    {5, 131072, "128 K"}, {6, 262144, "256 K"}, {7, 524288, "512 K"}, {8, 1048576, "1024 K"},
    {9, 2097152, "2048 K"},
};

// No blank before the unit here. From small to large: the 128 B and 256 B
// EEPROMs and internal RAMs, the MMC6's 1 KiB, 2 KiB and 4 KiB boards, the X1-017's 5 KiB.
inline constexpr SettingItem ram_size_items[] = {
    {0, 0, "NONE"},    {1, 128, "128B"},  {2, 256, "256B"},  {3, 1024, "1K"},     {4, 2048, "2K"},
    {5, 4096, "4K"},   {6, 5120, "5K"},   {7, 8192, "8K"},   {8, 16384, "16K"}, {9, 32768, "32K"},
};

// Values are mirroring codes: 0 vertical, 1 horizontal, 3 mapper-controlled,
// 4 four-screen.
inline constexpr SettingItem mir_type_items[] = {
    {0, 3, "AUTO"},
    {1, 1, "HORIZONTAL"},
    {2, 0, "VERTICAL"},
    {3, 4, "4-SCREEN"},
};

// iNES numbers 0-255 fill the selector; NES 2.0 numbers go up to 4095.
inline constexpr int kMapperCount = 256;
inline constexpr int kHighestNes2Mapper = 4095;

// A PRG or CHR size left to the driver: the mapper script measures it on the
// cartridge before the dump.
inline constexpr std::int32_t kAutoSize = -1;

// The panel's PRG and CHR selectors: "AUTO" first, then the sizes.
template <std::size_t N>
constexpr std::array<SettingItem, N + 1> with_auto_item(const SettingItem (&items)[N])
{
    std::array<SettingItem, N + 1> panel{};
    panel[0] = {0, kAutoSize, "AUTO"};
    for (std::size_t i = 0; i < N; ++i)
        panel[i + 1] = {items[i].index + 1, items[i].value, items[i].text};
    return panel;
}

inline constexpr auto prg_panel_items = with_auto_item(prg_size_items);
inline constexpr auto chr_panel_items = with_auto_item(chr_size_items);

}  // namespace ziriri
