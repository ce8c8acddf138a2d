// Mapper 93: Sunsoft-2 on the Sunsoft-3R board (Shanghai, Fantasy Zone),
// 128 KiB PRG in 16 KiB banks (the last one fixed at $C000) and 8 KiB of
// CHR-RAM. One latch at $8000-$FFFF: bits 4-6 the PRG bank, bit 0 enables
// the CHR-RAM (a dump leaves it out and keeps the bit clear).
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. So each value goes
// to an address where the fixed bank holds a byte with all its bits set.
// (nesdev's mapper 93 page first said the board had no bus conflicts and
// later that it has them; the script assumes they exist.)
// Fantasy Zone also came on a Sunsoft-1 board wired for it; its program
// writes each bank number both to this latch and to the Sunsoft-1 register at
// $6000-$7FFF (nesdev, iNES Mapper 093 and 184). How that board routes the
// register's bits is not documented, so the number goes into both nibbles,
// and the dump goes ahead only once the $8000 window is seen to follow it.

board <- { name = "Sunsoft-2 (Sunsoft-3R board)", prg_max = 0x20000, chr_max = 0, ram_max = 0 };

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

const SUNSOFT1_REGISTER = 0x6000;

function select_bank(d, bank)
{
    cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, bank << 4), bank << 4);
    cpu_write(d, SUNSOFT1_REGISTER, (bank << 4) | bank);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// Bank 7 is the last bank on every chip size, so with it selected the window
// shows the fixed bank; with bank 6 it shows another one. A window that stays
// put (a latch that never took the write) fails one of the two.
function check_banking(d)
{
    local fixed = cpu_peek(d, FIXED_BANK, PRG_BANK_SIZE);
    select_bank(d, 7);
    local last = same_bytes(cpu_peek(d, PRG_WINDOW, PRG_BANK_SIZE), fixed);
    select_bank(d, 6);
    if (!last || same_bytes(cpu_peek(d, PRG_WINDOW, PRG_BANK_SIZE), fixed))
        throw tr("the PRG bank register did not answer: this board is not wired as %1 expects", board.name);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sunsoft-2", 128);
    check_banking(d);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
