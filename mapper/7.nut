// Mapper 7: AxROM boards (ANROM, AMROM, AOROM) with up to 256 KiB PRG in
// 32 KiB banks and CHR-RAM. A write anywhere in $8000-$FFFF selects the PRG
// bank with its low three bits; bit 4 picks the one-screen nametable.
// No bank is fixed, and the latch powers on undefined. On boards with bus
// conflicts the latch takes the AND of the written value and the ROM byte,
// so each bank number goes to an address where the bank being left holds a
// byte with all of the number's bits set.
// The boards carry 8 KiB of CHR-RAM, but some homebrew AOROM boards carry
// 8 KiB of CHR-ROM in its place, unbanked; a write test tells them apart.

board <- { name = "AxROM", prg_max = 0x40000, chr_max = 0x2000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const BUS_END = 0x10000;
const SEARCH_STEP = 0x200;
const CHR_WINDOW = 0x0000;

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
        throw tr("%1 holds at most %2 KiB of PRG", "AxROM", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, bank), bank);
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
        throw tr("%1 holds at most %2 KiB of CHR", "AxROM", 8);
    ppu_read(d, CHR_WINDOW, size);
}
