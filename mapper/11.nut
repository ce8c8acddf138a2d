// Mapper 11: Color Dreams boards (also Wisdom Tree, Bunch Games, AGCI), up to
// 128 KiB PRG in 32 KiB banks and up to 128 KiB CHR in 8 KiB banks (the nesdev
// infobox says 32 KiB of CHR, its own overview sixteen 8 KiB banks; the latch
// reaches 128 KiB). One 74LS377 latch anywhere in $8000-$FFFF: bits 0-1 PRG,
// bits 4-7 CHR, bits 2-3 the lockout defeat (left at 0). No bank is fixed and
// the latch powers on undefined, so every job sets it before it reads.
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. The ROM byte that
// matters is the one in the bank showing at the moment of the write, so each
// value goes to an address found in the current bank.
// A few boards of the kind (AVE's NINA-07) carry 8 KiB of CHR-RAM instead;
// a write test tells them apart.

board <- { name = "Color Dreams", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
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
    local value = (chr << 4) | prg;
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Color Dreams", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Color Dreams", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
