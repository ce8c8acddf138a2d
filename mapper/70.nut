// Mapper 70: Bandai/Taito 74x161 (fixed mirroring) boards, up to 128 KiB PRG in 16 KiB
// banks (the largest made; the latch would reach further) and up to 128 KiB
// CHR in 8 KiB banks. One latch anywhere in $8000-$FFFF: bits 4-7 select the PRG bank at $8000, bits 0-3 the CHR
// bank (mirroring is a solder pad). The last PRG bank stays at $C000.
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. So each value goes
// to an address where the fixed bank holds a byte with all of its bits set.

board <- { name = "74x161 (fixed mirroring)", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const FIXED_BANK = 0xC000;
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

function select_banks(d, prg, chr)
{
    local value = (prg << 4) | chr;
    cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("this board holds at most %1 KiB of PRG", board.prg_max / 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 holds at most %2 KiB of CHR", "this", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
