// Mapper 148: Sachen SA-008-A and Tengen 800008 boards, up to 64 KiB PRG in
// 32 KiB banks and up to 64 KiB CHR in 8 KiB banks. A latch in ROM space:
// bit 3 selects the PRG bank, bits 0-2 the CHR bank. Tengen's board decodes
// all of $8000-$FFFF, Sachen's only $8000-$9FFF (nesdev wiki, iNES Mapper
// 148); a write in $8000-$9FFF reaches both, so the script writes only there.
// No bank is fixed and the latch powers on undefined: every job sets it.
// The latch has no register of its own: while the CPU writes, the ROM drives
// the same data bus and the latch takes the AND of both. The ROM byte that
// matters is the one in the bank showing at the moment of the write, so each
// value goes to an address found in the current bank, the lowest one first.

board <- { name = "Sachen SA-008-A / Tengen 800008", prg_max = 0x10000, chr_max = 0x10000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
// The part of ROM space both boards decode.
const LATCH_END = 0xA000;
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
    local value = (prg << 3) | chr;
    cpu_write(d, latch_address(d, PRG_WINDOW, LATCH_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "SA-008-A", 64);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "SA-008-A", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
