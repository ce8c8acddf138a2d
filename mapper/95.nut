// Mapper 95: the Namco 3425 board (Dragon Buster), a Namco 108 whose CHR
// A15 line selects the nametable instead of CHR, so it reaches 32 KiB of
// CHR; up to 128 KiB PRG, no RAM. Banks as on mapper 206: write the register
// number to $8000, then the bank to $8001. R6 and R7 map 8 KiB PRG banks at
// $8000 and $A000, the last 16 KiB stay at $C000; R0 and R1 map 2 KiB CHR
// banks at PPU $0000 and $0800, R2..R5 1 KiB banks at $1000..$1C00. The
// registers are undefined at power-on, so each job sets what it reads
// through. Older notes describe the board as a full MMC3 with mode bits in
// $8000; the board carries a Namco 108, and this script leaves those bits
// clear, which both readings take as the plain layout.

board <- { name = "Namco 3425", prg_max = 0x20000, chr_max = 0x8000, ram_max = 0 };

const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;
const R6 = 6;
const R7 = 7;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

function set_bank(d, register, bank)
{
    cpu_write(d, REG_BANK_SELECT, register, REG_BANK_DATA, bank);
}

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    set_bank(d, R6, step * 2);
    set_bank(d, R7, step * 2 + 1);
}

// 8 KiB of CHR at PPU $0000, counted in 1 KiB banks.
function map_chr(d, step)
{
    local first = step * 8;
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                 REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2,
                 REG_BANK_SELECT, R2, REG_BANK_DATA, first + 4,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, first + 5);
    cpu_write(d, REG_BANK_SELECT, R4, REG_BANK_DATA, first + 6,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Namco 3425", 128);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Namco 3425", 32);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
