// Asks a cartridge's mapper script whether its CHR is ROM or RAM, before a
// dump whose CHR size the user left to the driver.
#pragma once

namespace ziriri {

class FamicomThread;

struct ChrKind {
    bool ok = false;
    // The CHR-ROM to read, normally the board's largest; 0: CHR-RAM, which a
    // dump leaves out.
    int chr_size = 0;
};

// Runs the script's chr_size(d) against the device, which must be
// initialised; a script without one reads chr_max of CHR-ROM. Not ok when the
// script raises, returns a size the board cannot have, or the device failed a
// request.
ChrKind measure_chr_kind(FamicomThread* worker, int chr_max);

}  // namespace ziriri
