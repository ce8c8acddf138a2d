// Mapper 118: TxSROM boards (TKSROM, TLSROM) with the MMC3: its banking, but
// bit 7 of each CHR bank drives the nametable select (CIRAM A10) instead of
// CHR A17, so up to 512 KiB PRG and 128 KiB CHR; TKSROM adds 8 KiB of
// battery-backed RAM at $6000 behind $A001 as on other MMC3 boards.
// Banks are set through R0..R7 (register number to $8000, bank to $8001)
// with the mode bits clear: R6/R7 map 8 KiB PRG at $8000/$A000, R0/R1 2 KiB
// CHR at PPU $0000/$0800, R2..R5 1 KiB CHR at PPU $1000..$1C00. Nothing of
// the MMC3 is defined at power-on, so each job sets what it relies on; the
// nametable bits the CHR banks carry are left clear, which a dump does not see.

board <- { name = "TxSROM (MMC3)", prg_max = 0x80000, chr_max = 0x20000, ram_max = 0x2000 };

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
const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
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

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "TxSROM", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "TxSROM", 128);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "TxSROM", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
