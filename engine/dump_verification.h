// After a dump: is it a known good dump of a listed cartridge?
#pragma once

#include "catalogue/verification_table.h"

#include <QString>

#include <cstdint>
#include <span>

namespace ziriri {

// One translated log line (context FamicomThread): the cartridge's name and
// "verified" when PRG and CHR are a listed dump; a warning when only the PRG
// is, or when the PRG is a listed one read with the wrong sizes; otherwise
// that the dump is not in the cartridge list.
QString dump_verification_line(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                               std::span<const VerificationEntry> table = verification_table());

}  // namespace ziriri
