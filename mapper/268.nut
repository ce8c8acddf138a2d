// Mapper 268: AA6023 (SMD132/SMD133) multicarts and Chinese RPGs, an MMC3
// clone with outer bank registers, up to 32 MiB PRG, CHR-ROM up to 256 KiB
// or CHR-RAM, and 8 KiB of WRAM, battery-backed on some.
// A solder pad puts the outer registers at $6000-$6003 (COOLBOY) or
// $5000-$5003 (MINDKIDS). The script reads PRG in 128 KiB blocks: the MMC3
// gives PRG A13-A16, the outer offset A17-A24 (#0 bit 6 and #1 bit 7 take A17
// and A18 from the offset, #1 bits 5-6 clear take A19 and A20 from it). #3
// stays 0 (MMC3 mode), so its lock bit never closes the registers. CHR is
// read through the MMC3 alone (#0 bit 7 clear).
// Which pad a board has shows on the cartridge: a block selected through
// $5000 moves the PRG window only on a MINDKIDS board. A COOLBOY board is
// then driven at $6000; writing there on a MINDKIDS board would reach its
// save RAM, so $5000 is always tried first.
// Documentation: nesdev wiki, "NES 2.0 Mapper 268".

board <- { name = "AA6023 (COOLBOY/MINDKIDS)", prg_max = 0x2000000, chr_max = 0x40000, ram_max = 0x2000 };

const REG_OUTER_5K = 0x5000;
const REG_OUTER_6K = 0x6000;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;

const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;
const R6 = 6;
const R7 = 7;

const OUTER0_A17_FROM_OFFSET = 0x40;
const OUTER1_A18_FROM_OFFSET = 0x80;
const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BLOCK = 0x20000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;
const CPU_WINDOW_SIZE = 0x8000;

outer <- null;

function bit(value, n)
{
    return (value >> n) & 1;
}

// 128 KiB block n: offset A17-A19 in #0 bits 0-2, A23-A24 in #0 bits 4-5,
// A20 in #1 bit 4, A22 in #1 bit 3, A21 in #1 bit 2.
// The WRAM is shut first: at $6000 the register writes would land in it too.
function select_prg_block(d, regs, block)
{
    local outer0 = OUTER0_A17_FROM_OFFSET | (block & 0x07) | bit(block, 6) << 4 | bit(block, 7) << 5;
    local outer1 = OUTER1_A18_FROM_OFFSET | bit(block, 3) << 4 | bit(block, 5) << 3 | bit(block, 4) << 2;
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
    cpu_write(d, regs, outer0, regs + 1, outer1, regs + 2, 0, regs + 3, 0);
}

function map_prg(d, step)
{
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
}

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

// The whole CPU window: the first and last 16 KiB of the block. A short
// sample can fall in stretches that many banks share (zeros, padding).
function window_sample(d)
{
    return cpu_peek(d, PRG_WINDOW, CPU_WINDOW_SIZE);
}

function same_samples(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// The outer registers' address, told by whether block 1 through $5000 moves
// the window; blocks 0 and 1 of a 128 KiB chip are the same, and such a
// board is driven at $6000.
function find_outer(d)
{
    if (outer != null)
        return outer;
    map_prg(d, 0);
    select_prg_block(d, REG_OUTER_5K, 0);
    local first = window_sample(d);
    select_prg_block(d, REG_OUTER_5K, 1);
    local moved = !same_samples(window_sample(d), first);
    select_prg_block(d, REG_OUTER_5K, 0);
    outer = moved ? REG_OUTER_5K : REG_OUTER_6K;
    print(moved ? tr("AA6023: outer bank registers at $5000 (MINDKIDS).")
                : tr("AA6023: outer bank registers at $6000 (COOLBOY); $5000 moved nothing."));
    return outer;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "AA6023", 32768);
    local regs = find_outer(d);
    for (local at = 0; at < size; at += PRG_STEP) {
        if (at % PRG_BLOCK == 0)
            select_prg_block(d, regs, at / PRG_BLOCK);
        map_prg(d, (at % PRG_BLOCK) / PRG_STEP);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "AA6023", 256);
    select_prg_block(d, find_outer(d), 0);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// Most boards carry CHR-RAM, a few CHR-ROM.
function chr_size(d)
{
    select_prg_block(d, find_outer(d), 0);
    map_chr(d, 0);
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}

// The same call reads or writes the RAM, whichever the job is. On a COOLBOY
// board the registers overlay the RAM without touching it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "AA6023", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
