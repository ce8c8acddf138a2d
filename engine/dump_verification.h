// After a dump: is it a known good dump of a known cartridge?
#pragma once

#include "catalogue/cartridge_catalogue.h"
#include "catalogue/verification_table.h"

#include <QString>

#include <cstdint>
#include <span>

namespace ziriri {

// The catalogue rows a dump is checked against beside the software list:
// the built-in index (the demo cartridges included), the user's rows, and
// the row that the cartridge's window signature names, when one does.
struct CatalogueRows {
    std::span<const CartridgeIndexEntry> builtin = cartridge_index();
    std::span<const CartridgeIndexEntry> user;
    const CartridgeIndexEntry* identified = nullptr;
};

// One translated log line (context FamicomThread) that says one of three
// things: the dump is a known cartridge (named); it differs from the known
// cartridge Info identified, or from the listed one whose PRG it carries
// (what differs: sizes, CHR, PRG); or it is not known.
QString dump_verification_line(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                               std::span<const VerificationEntry> table = verification_table(),
                               const CatalogueRows& rows = {});

}  // namespace ziriri
