// Mapper 45: GA23C multicarts (Super HiK 8-in-1 and relatives), an MMC3
// clone with four outer bank registers, up to 4 MiB PRG and 2 MiB CHR-ROM,
// or CHR-RAM.
// The outer registers share $6000: successive writes fill #0 (CHR-OR A10-A17),
// #1 (PRG-OR A13-A20), #2 (CHR-AND size in bits 0-3, CHR-OR A18-A21, PRG-OR
// A21-A22 in bits 6-7) and #3 (inverted PRG-AND, bit 6 locks the four). A
// write to $6001 clears them and the lock and points the next write at #0,
// so the script clears them before every block and never sets the lock: the
// whole ROM reads in one pass without a console reset.
// Each block is read through the MMC3 registers as on TxROM: 512 KiB of PRG
// (PRG-AND $3F) or 256 KiB of CHR (CHR-AND $FF) at a time.
// Documentation: nesdev wiki, "INES Mapper 045".

board <- { name = "GA23C multicart", prg_max = 0x400000, chr_max = 0x200000, ram_max = 0 };

const REG_OUTER = 0x6000;
const REG_OUTER_RESET = 0x6001;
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

const PRG_AND_512K = 0x80;
const PRG_AND_8K = 0xBF;
const CHR_AND_1K = 0x00;
const CHR_AND_256K = 0x0F;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BLOCK = 0x80000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BLOCK = 0x40000;

// The four outer registers, after clearing them.
function set_outer(d, chr_or, prg_or, chr_size_high, prg_and)
{
    cpu_write(d, REG_OUTER_RESET, 0, REG_OUTER, chr_or, REG_OUTER, prg_or,
                 REG_OUTER, chr_size_high, REG_OUTER, prg_and);
}

// 512 KiB block n of PRG: PRG A19-A20 in #1 bits 6-7, A21-A22 in #2 bits 6-7.
function select_prg_block(d, block)
{
    set_outer(d, 0, (block & 0x03) << 6, CHR_AND_1K | ((block >> 2) & 0x03) << 6, PRG_AND_512K);
}

// 256 KiB block n of CHR: CHR A18-A19 in #2 bits 4-5, A20-A21 in bits 6-7.
function select_chr_block(d, block)
{
    set_outer(d, 0, 0, CHR_AND_256K | (block & 0x0F) << 4, PRG_AND_8K);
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

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "GA23C multicart", 4096);
    for (local at = 0; at < size; at += PRG_STEP) {
        if (at % PRG_BLOCK == 0)
            select_prg_block(d, at / PRG_BLOCK);
        map_prg(d, (at % PRG_BLOCK) / PRG_STEP);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "GA23C multicart", 2048);
    for (local at = 0; at < size; at += CHR_STEP) {
        if (at % CHR_BLOCK == 0)
            select_chr_block(d, at / CHR_BLOCK);
        map_chr(d, (at % CHR_BLOCK) / CHR_STEP);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// Some multicarts carry CHR-RAM instead of CHR-ROM.
function chr_size(d)
{
    select_chr_block(d, 0);
    map_chr(d, 0);
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
