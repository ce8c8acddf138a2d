// Mapper 180: UNROM wired with an AND gate (Crazy Climber): the first 16 KiB
// bank is fixed at $8000 and the latch (bits 0-2) selects the bank at $C000;
// up to 128 KiB PRG and CHR-RAM. The window holding the reset vector is the
// switched one, so nothing there is known at power-on: every bank, the last
// included, is selected before it is read.
// The latch meets the ROM on the data bus (bus conflicts), so each bank
// number goes to an address where the fixed first bank holds a byte with all
// of the number's bits set.

board <- { name = "UNROM (Crazy Climber)", prg_max = 0x20000, chr_max = 0, ram_max = 0 };

const FIXED_BANK = 0x8000;
const SWITCHED_BANK = 0xC000;
const PRG_BANK_SIZE = 0x4000;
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

function select_bank(d, bank)
{
    cpu_write(d, latch_address(d, FIXED_BANK, SWITCHED_BANK, bank), bank);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("this %1 board holds at most %2 KiB of PRG", "UNROM", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, SWITCHED_BANK, PRG_BANK_SIZE);
    }
}
