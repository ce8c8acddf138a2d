// Mapper 119: TQROM boards with the MMC3 (High Speed, Pin*Bot): up to
// 512 KiB PRG in 8 KiB banks, 64 KiB CHR-ROM, and beside it 8 KiB of CHR-RAM
// that bit 6 of a CHR bank number selects in place of the ROM; no PRG RAM.
// Banks are set through R0..R7 (register number to $8000, bank to $8001)
// with the mode bits clear: R6/R7 map 8 KiB PRG at $8000/$A000 (the last
// bank sits at $E000), R0/R1 2 KiB CHR at PPU $0000/$0800, R2..R5 1 KiB CHR
// at PPU $1000..$1C00. Every CHR bank number written here stays below 64, so
// bit 6 is clear and the PPU reads the ROM, never the RAM, whose contents are
// whatever the game or power-on left there and which a dump leaves out.
// Nothing of the MMC3 is defined at power-on, so each job sets what it
// relies on.

board <- { name = "TQROM (MMC3)", prg_max = 0x80000, chr_max = 0x10000, ram_max = 0 };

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
const CHR_ROM_BANKS = 0x40;  // bank numbers from here on reach the RAM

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

// A CHR-ROM bank number, refused where it would select the RAM.
function rom_bank(bank)
{
    if (bank >= CHR_ROM_BANKS)
        throw tr("TQROM CHR bank %1 would select the CHR-RAM", bank);
    return bank;
}

// 8 KiB of CHR-ROM at PPU $0000, counted in 1 KiB banks.
function map_chr(d, step)
{
    local first = step * 8;
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, rom_bank(first),
                 REG_BANK_SELECT, R1, REG_BANK_DATA, rom_bank(first + 2),
                 REG_BANK_SELECT, R2, REG_BANK_DATA, rom_bank(first + 4),
                 REG_BANK_SELECT, R3, REG_BANK_DATA, rom_bank(first + 5));
    cpu_write(d, REG_BANK_SELECT, R4, REG_BANK_DATA, rom_bank(first + 6),
                 REG_BANK_SELECT, R5, REG_BANK_DATA, rom_bank(first + 7));
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "TQROM", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR-ROM", "TQROM", 64);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
