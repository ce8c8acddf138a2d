// Mapper 92: Jaleco JF-19, up to 256 KiB PRG in 16 KiB banks and up to
// 128 KiB CHR in 8 KiB banks. The first bank stays at $8000; the bank at
// $C000 switches.
// A 74161 takes the top four data bits of a write anywhere in $8000-$FFFF;
// its bit 7 output clocks the PRG bank latch and bit 6 the CHR bank latch,
// and each latch loads the low four data bits when its clock goes from 0 to
// 1. So a bank is set by writing 0 first and then the clock bit with the
// bank number. Bits 4-5 drive the speech chip and stay 0 (held in reset).
// Every write meets the ROM on the data bus and the latch takes the AND of
// both, so each value goes to an address where the fixed bank holds a byte
// with all of its bits set.

board <- { name = "Jaleco JF-19", prg_max = 0x40000, chr_max = 0x20000, ram_max = 0 };

const PRG_WINDOW = 0xC000;
const PRG_BANK_SIZE = 0x4000;
const FIXED_BANK = 0x8000;
const FIXED_END = 0xC000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const PRG_CLOCK = 0x80;
const CHR_CLOCK = 0x40;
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

function clock_in(d, clock, bank)
{
    local value = clock | bank;
    cpu_write(d, latch_address(d, FIXED_BANK, FIXED_END, 0), 0);
    cpu_write(d, latch_address(d, FIXED_BANK, FIXED_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("this board holds at most %1 KiB of PRG", board.prg_max / 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        clock_in(d, PRG_CLOCK, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 holds at most %2 KiB of CHR", "this", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        clock_in(d, CHR_CLOCK, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
