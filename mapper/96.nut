// Mapper 96: Bandai Oeka Kids, up to 128 KiB PRG in 32 KiB banks and 32 KiB
// of CHR-RAM. A latch at $8000-$FFFF takes the PRG bank in bits 0-1 and the
// CHR-RAM half in bit 2; a second latch takes the 4 KiB CHR bank from the
// PPU's nametable fetches. Only the PRG is dumped: the CHR is RAM.
// No window is fixed and the latch powers on undefined, so every bank is
// selected before it is read. The latch meets the ROM on the data bus (bus
// conflicts): each value goes to an address where the bank being left holds
// a byte with all of the value's bits set.

board <- { name = "Bandai Oeka Kids", prg_max = 0x20000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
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
    throw tr("bus conflict: no ROM byte lets latch value %1 through, so this board cannot be switched safely", value);
}

function select_bank(d, bank)
{
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, bank), bank);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Oeka Kids", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
