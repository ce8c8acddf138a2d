// Mapper 88: Namco 3433/3443 (Quinty, Namcot Mahjong 3, Dragon Spirit), a Namco 108 with PPU A12 on CHR A16:
// the left pattern table ($0000-$0FFF) shows the first 64 KiB of CHR, the
// right one ($1000-$1FFF) the second; up to 128 KiB PRG and 128 KiB CHR, no
// RAM. Banks as on mapper 206: write the register number to $8000, then
// the bank to $8001. R6 and R7 map 8 KiB PRG banks at $8000 and $A000, the
// last 16 KiB stay at $C000; R0 and R1 map 2 KiB CHR banks at PPU $0000 and
// $0800, R2..R5 1 KiB banks at $1000..$1C00. So the first 64 KiB are read
// through R0/R1 and the rest through R2..R5. With 64 KiB of CHR or less the
// line is not on the chip and both tables see all of it. The registers are
// undefined at power-on, so each job sets what it reads through.

board <- { name = "Namco 3433/3443", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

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
const CHR_STEP = 0x1000;
const CHR_BANK = 0x400;
const CHR_RIGHT = 0x1000;
// 1 KiB banks in each half of the chip (CHR A10-A15).
const HALF_BANKS = 0x40;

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

// 4 KiB of CHR from 1 KiB bank first on: through the left pattern table in
// the first 64 KiB, through the right one above. Returns the PPU address.
function map_chr(d, first)
{
    if (first < HALF_BANKS) {
        cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first, REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2);
        return CHR_WINDOW;
    }
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, first % HALF_BANKS,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, (first + 1) % HALF_BANKS,
                 REG_BANK_SELECT, R4, REG_BANK_DATA, (first + 2) % HALF_BANKS,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, (first + 3) % HALF_BANKS);
    return CHR_RIGHT;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Namco 3433/3443", 128);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Namco 3433/3443", 128);
    for (local at = 0; at < size; at += CHR_STEP)
        ppu_read(d, map_chr(d, at / CHR_BANK), CHR_STEP);
}
