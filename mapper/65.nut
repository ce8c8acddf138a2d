// Mapper 65: Irem H3001 (Daiku no Gen San 2, Kaiketsu Yanchamaru 3,
// Spartan X 2), up to 512 KiB PRG in 8 KiB banks and 256 KiB CHR in 1 KiB
// banks ($B000-$B007); the last PRG bank is fixed at $E000. $8000 and $A000
// select the banks at $8000 and $A000 while bit 7 of $9000 is clear; set, it
// moves the $8000 bank to $C000. Sources differ on $C000: an older
// description has a third PRG register there, a newer one a layout bit at
// $9000 and bank $3E fixed at $C000. The dump clears $9000 and reads 16 KiB
// at a time through $8000 and $A000 alone, which both describe alike.

board <- { name = "Irem H3001", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0 };

const REG_PRG_0 = 0x8000;
const REG_LAYOUT = 0x9000;
const REG_PRG_1 = 0xA000;
const REG_CHR = 0xB000;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

function map_chr(d, first)
{
    cpu_write(d, REG_CHR, first, REG_CHR + 1, first + 1, REG_CHR + 2, first + 2, REG_CHR + 3, first + 3);
    cpu_write(d, REG_CHR + 4, first + 4, REG_CHR + 5, first + 5, REG_CHR + 6, first + 6, REG_CHR + 7, first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "H3001", 512);
    cpu_write(d, REG_LAYOUT, 0);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "H3001", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step * 8);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
