// Mapper 75: Konami VRC1 boards, up to 128 KiB PRG and 128 KiB CHR, no RAM.
// One register a $1000 group: $8000, $A000 and $C000 map 8 KiB PRG banks at
// $8000, $A000 and $C000, the last bank stays at $E000; $E000 and $F000 take
// the low four bits of the 4 KiB CHR banks at PPU $0000 and $1000, and bits
// 1 and 2 of $9000 their fifth bit (bit 0 is the mirroring, which a dump
// does not see). Nothing is defined at power-on.

board <- { name = "Konami VRC1", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

const REG_PRG_0 = 0x8000;
const REG_CONTROL = 0x9000;
const REG_PRG_1 = 0xA000;
const REG_CHR_0 = 0xE000;
const REG_CHR_1 = 0xF000;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

// 4 KiB CHR banks at PPU $0000 and $1000.
function map_chr(d, bank0, bank1)
{
    cpu_write(d, REG_CONTROL, ((bank0 >> 4) & 1) << 1 | ((bank1 >> 4) & 1) << 2,
                 REG_CHR_0, bank0 & 0x0F, REG_CHR_1, bank1 & 0x0F);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC1", 128);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "VRC1", 128);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step * 2, step * 2 + 1);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
