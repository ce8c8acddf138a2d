// Mapper 3: CNROM boards with 16 or 32 KiB PRG at $8000 and up to 32 KiB CHR
// in 8 KiB banks, and the compatible Bandai and Panesian boards whose latch
// has more bits, up to 128 KiB here (nesdev wiki, CNROM: "Other boards may
// implement 4 or more bits for larger CHR"). A write anywhere in $8000-$FFFF
// selects the CHR bank; bank numbers past a board's latch bits simply repeat
// its CHR.
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. So each bank number
// goes to an address where the PRG holds a byte with all of its bits set.

board <- { name = "CNROM", prg_max = 0x8000, chr_max = 0x20000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const BUS_END = 0x10000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const SEARCH_STEP = 0x200;

// An address in [start, end) whose ROM byte lets value through unchanged.
function latch_address(d, start, end, value)
{
    for (local block = start; block < end; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    throw tr("bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely", value);
}

// A 16 KiB PRG is mirrored into both halves.
function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "CNROM", 32);
    cpu_read(d, size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW, size);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "CNROM", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, bank), bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
