// Measures a cartridge's PRG and CHR sizes with its mapper script, before a
// dump whose sizes the user left to the driver.
#pragma once

namespace ziriri {

class FamicomThread;

struct MeasuredSizes {
    bool ok = false;
    int prg_size = 0;
    int chr_size = 0;  // 0: the board has CHR-RAM, which a dump leaves out
};

// Runs the script's prg_size(d) and chr_size(d) against the device, which must
// be initialised. Not ok when the script lacks them, raises, or the device
// failed a request.
MeasuredSizes measure_sizes(FamicomThread* worker);

}  // namespace ziriri
