// Mapper 91: J.Y. Company JY830623C/YY840238C and EJ-006-1 boards (the
// list's jy830623c), up to 512 KiB PRG and 1 MiB CHR.
// $7000 and $7001 select the 8 KiB PRG banks at $8000 and $A000, $6000-$6003
// the 2 KiB CHR banks. On the JY830623C and YY840238C a write to $8000-$9FFF
// latches outer banks from its address (bits 1-2: PRG A17-A18, bit 0: CHR
// A19; the data is not used), and the bank registers reach only the lines
// below. The EJ-006-1 has no outer register: its bank registers reach the
// chips alone. The script writes both the outer bank and the whole bank
// number, which reads right on either board.
// Documentation: nesdev wiki, "INES Mapper 091".

board <- { name = "J.Y. Company JY830623C", prg_max = 0x80000, chr_max = 0x100000, ram_max = 0 };

const REG_CHR_2K = 0x6000;
const REG_PRG_8K = 0x7000;
const LATCH_OUTER = 0x8000;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BANK = 0x2000;
const PRG_BLOCK = 0x20000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BANK = 0x800;
const CHR_BLOCK = 0x80000;
const BANK_BITS = 0xFF;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "JY830623C", 512);
    for (local at = 0; at < size; at += PRG_STEP) {
        local bank = at / PRG_BANK;
        cpu_write(d, LATCH_OUTER | (at / PRG_BLOCK) << 1, 0,
                     REG_PRG_8K, bank, REG_PRG_8K + 1, bank + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "JY830623C", 1024);
    for (local at = 0; at < size; at += CHR_STEP) {
        local first = (at / CHR_BANK) & BANK_BITS;
        cpu_write(d, LATCH_OUTER | at / CHR_BLOCK, 0,
                     REG_CHR_2K, first, REG_CHR_2K + 1, first + 1, REG_CHR_2K + 2, first + 2, REG_CHR_2K + 3, first + 3);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
