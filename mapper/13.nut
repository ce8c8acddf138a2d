// Mapper 13: CPROM (Videomation), 32 KiB PRG without banking at $8000 and
// 16 KiB of CHR-RAM in 4 KiB pages (a latch at $8000-$FFFF picks the page at
// PPU $1000). A dump reads the PRG only: the board carries no CHR-ROM and no
// PRG RAM, so nothing is written to the latch. A 16 KiB PRG, should one
// exist, mirrors into both halves and is read at $C000 where the vectors are.

board <- { name = "CPROM", prg_max = 0x8000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const PRG_HALF = 0x4000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "CPROM", 32);
    cpu_read(d, size <= PRG_HALF ? PRG_UPPER_HALF : PRG_WINDOW, size);
}
