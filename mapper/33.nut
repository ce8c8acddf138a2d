// Mapper 33: Taito TC0190 (and TC0350) boards, up to 512 KiB PRG in 8 KiB
// banks and 256 KiB CHR, no RAM. $8000 (bits 0-5) and $8001 select the PRG
// banks at $8000 and $A000; the last two 8 KiB stay at $C000 and $E000.
// $8002/$8003 select 2 KiB CHR banks at PPU $0000/$0800 (counted in 2 KiB),
// $A000-$A003 1 KiB banks at $1000-$1C00. Bit 6 of $8000 is the mirroring,
// which a dump does not see. Nothing is defined at power-on.

board <- { name = "Taito TC0190", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0 };

const REG_PRG_8000 = 0x8000;
const REG_PRG_A000 = 0x8001;
const REG_CHR_2K_0 = 0x8002;
const REG_CHR_2K_1 = 0x8003;
const REG_CHR_1K_0 = 0xA000;
const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "TC0190", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_8000, step * 2, REG_PRG_A000, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

// 2 KiB banks count in 2 KiB, 1 KiB banks in 1 KiB.
function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "TC0190", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 8;
        cpu_write(d, REG_CHR_2K_0, step * 4, REG_CHR_2K_1, step * 4 + 1,
                     REG_CHR_1K_0, first + 4, REG_CHR_1K_0 + 1, first + 5,
                     REG_CHR_1K_0 + 2, first + 6, REG_CHR_1K_0 + 3, first + 7);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
