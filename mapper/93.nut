// Mapper 93: Sunsoft-2 on the Sunsoft-3R board (Shanghai, Fantasy Zone),
// 128 KiB PRG in 16 KiB banks (the last one fixed at $C000) and 8 KiB of
// CHR-RAM. One latch at $8000-$FFFF: bits 4-6 the PRG bank, bit 0 enables
// the CHR-RAM (a dump leaves it out and keeps the bit clear).
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. So each value goes
// to an address where the fixed bank holds a byte with all its bits set.
// (nesdev's mapper 93 page first said the board had no bus conflicts and
// later that it has them; the script assumes they exist.)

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

function set_latch(d, value)
{
    cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sunsoft-2", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        set_latch(d, bank << 4);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
