// Mapper 189: TXC boards with an MMC3 (or Namco 108) clone whose PRG banking
// is replaced by a 32 KiB bank register at $4120-$7FFF, up to 512 KiB PRG and
// 256 KiB CHR.
// Some boards latch only the upper nibble of the PRG register, others only
// the lower one, so the script writes the bank to both. Boards decode the
// register on A8 with A6, A7 and A9-A12 low, which $4120 satisfies. CHR is
// banked by the MMC3 as on TxROM.
// Documentation: nesdev wiki, "INES Mapper 189".

board <- { name = "TXC MMC3 (32 KiB PRG)", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0 };

const REG_PRG = 0x4120;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;

const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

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
        throw tr("%1 boards hold at most %2 KiB of PRG", "TXC 32 KiB PRG", 512);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_PRG, (bank << 4) | bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "TXC 32 KiB PRG", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
