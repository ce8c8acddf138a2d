// Mapper 52: Realtec 8213 and similar MMC3 multicarts (Gold 7-in-1), up to
// 1 MiB PRG and 1 MiB CHR, with 8 KiB of WRAM.
// The outer bank register at $6000-$7FFF takes writes only while the MMC3's
// RAM is enabled and writable ($A001 = $80). Bits 0-1 are PRG A17-A18 (bit 0
// only with bit 3 set), bit 2 PRG and CHR A19, bits 4-5 CHR A17-A18 (bit 4
// only with bit 6 set), bit 7 locks the register until a console reset. The
// script leaves bits 3 and 6 clear, so the MMC3 reads 256 KiB blocks of PRG
// and CHR, and never sets the lock: the whole ROM reads in one pass.
// Documentation: nesdev wiki, "INES Mapper 052".

board <- { name = "Realtec 8213 multicart", prg_max = 0x100000, chr_max = 0x100000, ram_max = 0 };

const REG_OUTER = 0x6000;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;
const RAM_ENABLE = 0x80;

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

// 256 KiB block n: PRG A18 in bit 1, CHR A18 in bit 5, A19 of both in bit 2.
function select_block(d, block)
{
    local outer = (block & 0x01) << 1 | (block & 0x01) << 5 | (block & 0x02) << 1;
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE, REG_OUTER, outer);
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
        throw tr("%1 boards hold at most %2 KiB of PRG", "Realtec 8213 multicart", 1024);
    for (local at = 0; at < size; at += PRG_STEP) {
        if (at % BLOCK == 0)
            select_block(d, at / BLOCK);
        map_prg(d, (at % BLOCK) / PRG_STEP);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Realtec 8213 multicart", 1024);
    for (local at = 0; at < size; at += CHR_STEP) {
        if (at % BLOCK == 0)
            select_block(d, at / BLOCK);
        map_chr(d, (at % BLOCK) / CHR_STEP);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
