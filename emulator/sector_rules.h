// Which command sectors the device accepts: exactly the shapes the host builds.
#pragma once

#include <cstddef>
#include <string>

#include "device/command_sector.h"

namespace ziriri::devsim {

// FlashConfigure data: four 32-bit little-endian fields, of which the host fills the low 16 bits.
inline constexpr std::size_t kFlashConfigFields = 4;
inline constexpr std::size_t kFlashConfigFieldSize = 4;

// Empty when the sector is acceptable, else why it is rejected.
std::string sector_fault(const CommandSector& sector);

}  // namespace ziriri::devsim
