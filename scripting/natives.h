// The native functions through which a mapper script reaches the cartridge.
// Each takes d first; the transfers move the worker's cursors and report
// progress, the writes send up to 8 address and value pairs in one batch.
#pragma once

#include <squirrel.h>

namespace ziriri {

SQInteger native_cpu_read(HSQUIRRELVM vm);
// Bound as ram_read_write in a save-memory read: cpu_read in 1 KiB pieces,
// each reported as progress.
SQInteger native_ram_read(HSQUIRRELVM vm);
SQInteger native_ppu_read(HSQUIRRELVM vm);
SQInteger native_prg_flash(HSQUIRRELVM vm);
SQInteger native_chr_flash(HSQUIRRELVM vm);
// Bound as ram_read_write in a save-memory write.
SQInteger native_ram_write(HSQUIRRELVM vm);

// cpu_peek / ppu_peek (d, address, length): the bus bytes as an array of
// integers, for scripts that must look before they write (bus conflicts,
// chip identification, size detection). Nothing is stored in the job's data.
SQInteger native_cpu_peek(HSQUIRRELVM vm);
SQInteger native_ppu_peek(HSQUIRRELVM vm);
// prg_rewind / chr_rewind (d, length): move the cursor back, so one stretch
// of an image can be programmed again (a small image on a larger chip).
SQInteger native_prg_rewind(HSQUIRRELVM vm);
SQInteger native_chr_rewind(HSQUIRRELVM vm);

// Save memory that the script moves one byte at a time through the board's
// own lines (a serial EEPROM): ram_store (d, byte) puts the next byte of a
// save-memory read into the job's data; ram_fetch (d) hands the script the
// next byte of a save-memory write. Both move the cursor and report progress.
SQInteger native_ram_store(HSQUIRRELVM vm);
SQInteger native_ram_fetch(HSQUIRRELVM vm);

// chr_is_ram (d, ppu_address): true when the CHR memory there takes a write.
// Each of a few bytes is overwritten with its complement, read back and
// restored; bytes that disagree (some took the write, some did not) raise an
// error, as an unsteady contact does.
SQInteger native_chr_is_ram(HSQUIRRELVM vm);

SQInteger native_cpu_write(HSQUIRRELVM vm);
SQInteger native_ppu_write(HSQUIRRELVM vm);
SQInteger native_cpu_write_flash(HSQUIRRELVM vm);
SQInteger native_flash_configure(HSQUIRRELVM vm);

}  // namespace ziriri
