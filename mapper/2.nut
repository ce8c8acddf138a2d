// Mapper 2: UxROM boards (UNROM, UOROM) with up to 256 KiB PRG in 16 KiB
// banks and CHR-RAM. A write anywhere in $8000-$FFFF selects the bank at
// $8000; the last bank stays fixed at $C000.
// The bank latch has no register of its own: while the CPU writes, the ROM
// drives the same data bus and the latch takes the AND of both. So each bank
// number goes to an address where the fixed bank holds a byte with all of
// the number's bits set.

board <- { name = "UxROM", prg_max = 0x40000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const FIXED_BANK = 0xC000;
const BUS_END = 0x10000;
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

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "UxROM", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, bank), bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
