// The end of a dump: the image's header, the verification line, and what
// the software list and the user's catalogue make of the dump.
#pragma once

#include <QStringList>

#include <cstdint>
#include <span>

#include "catalogue/verification_table.h"

namespace ziriri {

// The job's settings, as the worker ran them.
struct DumpJob {
    int mapper = 0;
    int mirroring = 3;
    int prg_size = 0;
    int chr_size = 0;
    int ram_size = 0;
    std::uint32_t window_signature = 0;  // 0 when the window could not be read
    bool nes2 = false;
};

// image: 16 header bytes, then PRG and CHR as dumped. Writes the header from
// the job's settings; when the dump is a listed cartridge, from the list's
// board, mirroring and battery instead, saying so and naming what the settings
// got wrong. A listed dump whose window signature no catalogue knows is
// recorded in the user's catalogue. Returns the log lines (context
// FamicomThread), the verification line first.
QStringList review_dump(std::uint8_t* image, const DumpJob& job,
                        std::span<const VerificationEntry> table = verification_table());

}  // namespace ziriri
