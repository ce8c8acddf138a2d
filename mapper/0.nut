// Mapper 0: NROM boards (NROM-128, NROM-256) and NROM-layout flash boards.
// PRG is 16 KiB or 32 KiB at $8000 with no banking; CHR is 8 KiB at PPU $0000.
// A 16 KiB PRG is mirrored into both halves, so it is read, and flashed, at
// $C000 where the CPU vectors are.

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const PRG_MAX = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_MAX = 0x2000;

// Flash chips: the JEDEC command addresses 0x5555 and 0x2AAA as each bus sees
// them. The PRG chip starts at $8000; the 8 KiB CHR chip decodes 13 bits.
const PRG_UNLOCK_1 = 0xD555;
const PRG_UNLOCK_2 = 0xAAAA;
const CHR_UNLOCK_1 = 0x1555;
const CHR_UNLOCK_2 = 0x0AAA;

function prg_start(size)
{
    if (size > PRG_MAX)
        throw "NROM holds at most 32 KiB of PRG";
    return size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW;
}

function check_chr(size)
{
    if (size > CHR_MAX)
        throw "NROM holds at most 8 KiB of CHR";
}

function cpu_dump(d, size, crc)
{
    cpu_read(d, prg_start(size), size);
}

function ppu_dump(d, size, crc)
{
    check_chr(size);
    ppu_read(d, CHR_WINDOW, size);
}

function cpu_erase(d, size, unused)
{
    flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x80,
                       PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x10);
}

function ppu_erase(d, size, unused)
{
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x80,
                 CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x10);
}

function cpu_flash(d, size, unused)
{
    prg_flash(d, prg_start(size), size);
}

function ppu_flash(d, size, unused)
{
    check_chr(size);
    chr_flash(d, CHR_WINDOW, size);
}
