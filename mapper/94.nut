// Mapper 94: HVC-UN1ROM (Senjou no Ookami), UxROM with the latch moved up
// two data bits: bits 2-4 select the 16 KiB PRG bank at $8000, the last
// bank stays fixed at $C000; up to 128 KiB PRG and CHR-RAM.
// The latch meets the ROM on the data bus (bus conflicts), so each latch
// value goes to an address where the fixed bank holds a byte with all of the
// value's bits set.

board <- { name = "UN1ROM", prg_max = 0x20000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const FIXED_BANK = 0xC000;
const BUS_END = 0x10000;
const SEARCH_STEP = 0x200;
const LATCH_STEP = 4;  // bank n is latch value n * 4 (bits 2-4)

// An address in [start, end) whose ROM byte lets value through unchanged.
function latch_address(d, start, end, value)
{
    for (local block = start; block < end; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    throw tr("bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely",
             value / LATCH_STEP);
}

function select_bank(d, bank)
{
    local value = bank * LATCH_STEP;
    cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "UN1ROM", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
