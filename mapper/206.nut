// Mapper 206: Namco 108 boards (Namcot 3401, 3406, 3407, 3413-3417, ...;
// DxROM for Tengen and Nintendo), up to 128 KiB PRG and 64 KiB CHR, no RAM.
// The Namco 108 is the MMC3's bank switching without its mode bits: write
// the register number to $8000, then the bank to $8001. R6 and R7 map 8 KiB
// PRG banks at $8000 and $A000, the last 16 KiB stay at $C000; R0 and R1 map
// 2 KiB CHR banks at PPU $0000 and $0800, R2..R5 1 KiB banks at $1000..$1C00.
// The registers are undefined at power-on, so each job sets what it reads
// through. Mirroring is soldered on the board (four-screen on Gauntlet).
// The Namco 3407, 3417 and 3451 boards wire CPU A13/A14 straight to their
// 32 KiB ROM, so R6/R7 reach nothing and the upper 16 KiB shows only at
// $C000 (nesdev wiki, DxROM: the Namco board table). The dump tells the two
// wirings apart by comparing two states, never by what an undriven read gives.

board <- { name = "Namco 108 (DxROM)", prg_max = 0x20000, chr_max = 0x10000, ram_max = 0 };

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

const PRG_FIXED_WINDOW = 0xC000;
const PRG_FIXED_SIZE = 0x8000;
const PRG_LAST_BANKS = 14;

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// With R6/R7 on banks 14 and 15, a banked board shows its last 16 KiB at both
// $8000 and $C000 (the bank numbers wrap on every chip size the chip reaches).
// A board on CPU A13/A14 shows its two halves there instead: they differ,
// unless they are the same bytes, and then the banked reading is right too.
function prg_on_cpu_lines(d)
{
    map_prg(d, PRG_LAST_BANKS / 2);
    return !same_bytes(cpu_peek(d, PRG_WINDOW, PRG_STEP), cpu_peek(d, PRG_FIXED_WINDOW, PRG_STEP));
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Namco 108", 128);
    if (prg_on_cpu_lines(d)) {
        // The 32 KiB chip repeats over any larger size asked for.
        for (local at = 0; at < size; at += PRG_FIXED_SIZE)
            cpu_read(d, PRG_WINDOW, size < PRG_FIXED_SIZE ? size : PRG_FIXED_SIZE);
        return;
    }
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Namco 108", 64);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
