// Mapper 4: TxROM boards with the MMC3 (TSROM, TKROM, TLROM, ...), up to
// 512 KiB PRG, 256 KiB CHR and 8 KiB battery-backed RAM at $6000, and
// MMC3-layout flash boards with JEDEC flash chips for PRG and CHR.
// Banks are set through R0..R7: write the register number to $8000, then the
// bank to $8001. With the mode bits left clear, R6 and R7 map 8 KiB PRG banks
// at $8000 and $A000, R0 and R1 map 2 KiB CHR banks at PPU $0000 and $0800,
// R2..R5 map 1 KiB CHR banks at PPU $1000..$1C00.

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

// Flash chips: the JEDEC command addresses 0x5555 and 0x2AAA are reached by
// mapping the banks that hold them.
const PRG_UNLOCK_BANK_1 = 2;     // chip 0x4000-0x5FFF at $8000 through R6
const PRG_UNLOCK_BANK_2 = 1;     // chip 0x2000-0x3FFF at $A000 through R7
const PRG_UNLOCK_1 = 0x9555;
const PRG_UNLOCK_2 = 0xAAAA;
const CHR_UNLOCK_BANK_1 = 0x15;  // chip 0x5400-0x57FF at PPU $1000 through R2
const CHR_UNLOCK_BANK_2 = 0x0A;  // chip 0x2800-0x2BFF at PPU $1400 through R3
const CHR_UNLOCK_1 = 0x1155;
const CHR_UNLOCK_2 = 0x16AA;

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
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}

function cpu_erase(d, size, unused)
{
    flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, PRG_UNLOCK_BANK_1,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, PRG_UNLOCK_BANK_2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x80,
                       PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x10);
}

function ppu_erase(d, size, unused)
{
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, CHR_UNLOCK_BANK_1,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, CHR_UNLOCK_BANK_2);
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x80,
                 CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x10);
}

function cpu_flash(d, size, unused)
{
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        prg_flash(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_flash(d, size, unused)
{
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        chr_flash(d, CHR_WINDOW, CHR_STEP);
    }
}
