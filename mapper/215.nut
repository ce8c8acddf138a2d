// Mapper 215: Sugar Softec boards with an MMC3 clone behind scrambled
// register addresses, UNL-8237 (submapper 0) and UNL-8237A (submapper 1), up
// to 2 MiB PRG and 2 MiB CHR.
// $5007 = 0 turns the scrambling off, so $8000/$8001 work as on the MMC3;
// $5000 = 0 leaves PRG banking to the MMC3 and PRG A17/CHR A17 to it too
// (256 KiB inner banks). $5001 selects the outer banks: bits 0-1 are PRG
// A18-A19 on both boards and bit 3 PRG A20 on the 8237A; the outer CHR bank
// is bits 2-3 (CHR A18-A19) on the 8237 but bits 1-3 (CHR A18-A20) on the
// 8237A. Bit 1 thus reaches the pattern tables on the 8237A only, which is
// how the script tells the two apart before it reads CHR.
// The outer register returns to its power-up value when the board sees a
// reset (M2 stopping), so the script sets all three before every bank.
// Documentation: nesdev wiki, "INES Mapper 215".

board <- { name = "Sugar Softec UNL-8237", prg_max = 0x200000, chr_max = 0x200000, ram_max = 0 };

const REG_MODE = 0x5000;
const REG_OUTER = 0x5001;
const REG_SCRAMBLE = 0x5007;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const OUTER_8237A_CHR_A18 = 0x02;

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
const BLOCK = 0x40000;

function set_outer(d, value)
{
    cpu_write(d, REG_SCRAMBLE, 0, REG_MODE, 0, REG_OUTER, value);
}

// PRG A18-A19 in bits 0-1, A20 in bit 3: right on both boards, since bits
// 2-3 only reach the pattern tables on the 8237.
function prg_outer(block)
{
    return (block & 0x03) | (block & 0x04) << 1;
}

// The 8 KiB of CHR at offset `at` inside the 256 KiB block the outer
// register selects, into the pattern tables.
function map_chr(d, at)
{
    local first = (at % BLOCK) / 0x400;
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                 REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2,
                 REG_BANK_SELECT, R2, REG_BANK_DATA, first + 4,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, first + 5);
    cpu_write(d, REG_BANK_SELECT, R4, REG_BANK_DATA, first + 6,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, first + 7);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// True on the 8237A: bit 1 changes what some outer CHR bank shows. Every
// pair of blocks it would tell apart is compared whole; where it changes
// nothing anywhere, the board reads exactly as an 8237 does.
function chr_a18_on_bit1(d, size)
{
    for (local high = 0; high == 0 || high * 2 * BLOCK < size; high++) {
        for (local at = 0; at < BLOCK; at += CHR_STEP) {
            map_chr(d, at);
            set_outer(d, high << 2);
            local even = ppu_peek(d, CHR_WINDOW, CHR_STEP);
            set_outer(d, high << 2 | OUTER_8237A_CHR_A18);
            if (!same_bytes(even, ppu_peek(d, CHR_WINDOW, CHR_STEP)))
                return true;
        }
    }
    return false;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "UNL-8237", 2048);
    for (local at = 0; at < size; at += PRG_STEP) {
        local step = (at % BLOCK) / PRG_STEP;
        set_outer(d, prg_outer(at / BLOCK));
        cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                     REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "UNL-8237", 2048);
    local shift = chr_a18_on_bit1(d, size) ? 1 : 2;
    for (local at = 0; at < size; at += CHR_STEP) {
        set_outer(d, (at / BLOCK) << shift);
        map_chr(d, at);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
