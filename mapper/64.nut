// Mapper 64: Tengen's 800032 boards with the RAMBO-1, up to 256 KiB PRG in
// 8 KiB banks and 256 KiB CHR-ROM in 1 KiB banks; no PRG RAM.
// The RAMBO-1 takes the MMC3's select/data pair ($8000 register number,
// $8001 bank) with more register numbers: R6, R7 and RF map 8 KiB PRG banks
// at $8000, $A000 and $C000 while bank select bit 6 is clear ($E000 always
// holds the last bank); with bit 5 set, R0, R8, R1, R9 map 1 KiB CHR banks
// at PPU $0000-$0C00 and R2..R5 at $1000-$1C00. The descriptions of PRG
// mode 1 disagree, and without bit 5 R0/R1 are 2 KiB banks, so every bank
// select here has bit 5 set and bits 6 and 7 clear. Nothing of the chip is
// defined at power-on, so each job sets what it relies on.

board <- { name = "Tengen RAMBO-1", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0 };

const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
// Register numbers with bank select bit 5 (1 KiB CHR banks throughout).
const R0 = 0x20;
const R1 = 0x21;
const R2 = 0x22;
const R3 = 0x23;
const R4 = 0x24;
const R5 = 0x25;
const R6 = 0x26;
const R7 = 0x27;
const R8 = 0x28;
const R9 = 0x29;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
}

// 8 KiB of CHR at PPU $0000 in eight 1 KiB banks.
function map_chr(d, step)
{
    local first = step * 8;
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                 REG_BANK_SELECT, R8, REG_BANK_DATA, first + 1,
                 REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2,
                 REG_BANK_SELECT, R9, REG_BANK_DATA, first + 3);
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, first + 4,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, first + 5,
                 REG_BANK_SELECT, R4, REG_BANK_DATA, first + 6,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "RAMBO-1", 256);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "RAMBO-1", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
