// Mapper 215: Sugar Softec UNL-8237 boards, an MMC3 clone with scrambled
// register addresses, up to 1 MiB PRG and 1 MiB CHR.
// $5007 = 0 turns the scrambling off, so $8000/$8001 work as on the MMC3;
// $5000 = 0 leaves PRG banking to the MMC3 and PRG A17/CHR A17 to it too
// (256 KiB inner banks). $5001 bits 0-1 select the 256 KiB outer PRG bank
// (PRG A18-A19), bits 2-3 the outer CHR bank (CHR A18-A19).
// The outer register returns to its power-up value when the board sees a
// reset (M2 stopping), so the script sets all three before every bank.
// Documentation: nesdev wiki, "INES Mapper 215".

board <- { name = "Sugar Softec UNL-8237", prg_max = 0x100000, chr_max = 0x100000, ram_max = 0 };

const REG_MODE = 0x5000;
const REG_OUTER = 0x5001;
const REG_SCRAMBLE = 0x5007;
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
const BLOCK = 0x40000;

function set_outer(d, prg_block, chr_block)
{
    cpu_write(d, REG_SCRAMBLE, 0, REG_MODE, 0, REG_OUTER, (chr_block & 0x03) << 2 | (prg_block & 0x03));
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "UNL-8237", 1024);
    for (local at = 0; at < size; at += PRG_STEP) {
        local step = (at % BLOCK) / PRG_STEP;
        set_outer(d, at / BLOCK, 0);
        cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                     REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "UNL-8237", 1024);
    for (local at = 0; at < size; at += CHR_STEP) {
        local first = (at % BLOCK) / 0x400;
        set_outer(d, 0, at / BLOCK);
        cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                     REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2,
                     REG_BANK_SELECT, R2, REG_BANK_DATA, first + 4,
                     REG_BANK_SELECT, R3, REG_BANK_DATA, first + 5);
        cpu_write(d, REG_BANK_SELECT, R4, REG_BANK_DATA, first + 6,
                     REG_BANK_SELECT, R5, REG_BANK_DATA, first + 7);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
