// Mapper 66: GxROM boards (GNROM up to 128 KiB PRG, MHROM up to 64 KiB) with
// up to 32 KiB CHR, and the oversize boards (Bandai's among them) whose latch
// takes bits 0-3 for the 8 KiB CHR bank, up to 128 KiB (nesdev wiki, GxROM:
// "CHR capacity 32KiB (128KiB oversize)"). One latch anywhere in $8000-$FFFF:
// bits 4-5 select the 32 KiB PRG bank, bits 0-1 (0-3) the CHR bank; bits a
// board lacks leave its chips repeating. No bank is fixed, and the latch
// powers on undefined, so every job sets it before it reads.
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. The ROM byte that
// matters is the one in the bank showing at the moment of the write, so each
// value goes to an address found in the current bank.

board <- { name = "GxROM", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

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
    local value = (prg << 4) | chr;
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "GxROM", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "GxROM", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
