// Where the CPU window 0xE000-0xFFFF of a board falls in its PRG ROM at power-on,
// before any register write: the basis of the catalogue's window signatures.
#pragma once

#include <cstdint>
#include <optional>

namespace ziriri {

inline constexpr std::uint32_t kPowerOnWindowSize = 8192;
// Signatures that say nothing about the board: a window reading all 0xFF
// (blank board, broken contact or empty slot) and one reading all zeros.
inline constexpr std::uint32_t kBlankWindowSignature = 0xB4293435;
inline constexpr std::uint32_t kZeroWindowSignature = 0xD8F49994;

// Offset into the PRG ROM of the 8 KiB the board shows at 0xE000, or nothing
// for a mapper whose power-on state is not known here.
std::optional<std::uint32_t> power_on_window_offset(int mapper, std::uint32_t prg_size);

}  // namespace ziriri
