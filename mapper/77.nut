// Mapper 77: Irem LROG017 (Napoleon Senki), up to 512 KiB PRG in 32 KiB
// banks and 32 KiB CHR-ROM in 2 KiB banks at PPU $0000; PPU $0800-$1FFF is
// CHR-RAM (6 KiB of an 8 KiB RAM whose rest gives four-screen mirroring),
// which a dump leaves out. One latch at $8000-$FFFF: bits 0-3 the PRG bank,
// bits 4-7 the CHR bank. No window is fixed and the latch powers on
// undefined, so every bank is selected before it is read. The latch meets
// the ROM on the data bus (older notes were unsure, newer ones say so): each
// value goes to an address where the bank being left holds a byte with all
// of the value's bits set.

board <- { name = "Irem LROG017 (Napoleon Senki)", prg_max = 0x80000, chr_max = 0x8000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x800;
const CHR_SHIFT = 16;  // the CHR bank sits in bits 4-7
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

function select(d, prg, chr)
{
    local value = chr * CHR_SHIFT + prg;
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, value), value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("this %1 board holds at most %2 KiB of PRG", "Irem", 512);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("this %1 board holds at most %2 KiB of CHR-ROM", "Irem", 32);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
