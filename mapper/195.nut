// Mapper 195: Waixing's FS303 board (the list's WAIXING-E), an MMC3 clone
// with up to 512 KiB PRG, 256 KiB CHR-ROM and 8 KiB of battery-backed RAM at
// $6000, and a GAL that lets some 1 KiB CHR banks reach an 8 KiB CHR-RAM
// instead of the ROM (nesdev wiki, iNES Mapper 195). A PPU write to a 1 KiB
// CHR-ROM bank numbered $80 or above sets that window by the bank's number:
// it powers on as $80, banks $28-$2B on RAM; $CA, or a number with bit 4 set,
// leaves every bank on ROM. Bank $CA is ROM under every setting the page
// lists, so the write goes there, and bank $28 must then refuse a write
// before the CHR is read.
// The MMC3 part: R0..R7 through $8000/$8001, mode bits clear (R6, R7 at
// $8000 and $A000; R0, R1 2 KiB at PPU $0000, $0800; R2..R5 1 KiB at
// $1000..$1C00); $A001 bit 7 enables the RAM. Nothing of it is defined at
// power-on.

board <- { name = "Waixing FS303 (MMC3)", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x2000 };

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

const GAL_WINDOW = 0x1000;
const ROM_ONLY_BANK = 0xCA;
const POWER_ON_RAM_BANK = 0x28;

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

// Every bank back on ROM, and proof of it: a RAM left in the window would be
// read as if it were the game's tiles.
function chr_rom_only(d)
{
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, ROM_ONLY_BANK);
    ppu_write(d, GAL_WINDOW, 0);
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, POWER_ON_RAM_BANK);
    if (chr_is_ram(d, GAL_WINDOW))
        throw tr("the CHR-RAM could not be switched off, so the CHR-ROM cannot be read whole");
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Waixing FS303", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Waixing FS303", 256);
    chr_rom_only(d);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// A pattern and its complement, then the old bytes back: whatever an undriven
// bus shows, it cannot hold both.
const PROBE_LENGTH = 4;

function ram_answers(d, address)
{
    local kept = cpu_peek(d, address, PROBE_LENGTH);
    local answers = true;
    foreach (pattern in [[0x5A, 0xC3, 0x0F, 0x96], [0xA5, 0x3C, 0xF0, 0x69]]) {
        cpu_write(d, address, pattern[0], address + 1, pattern[1], address + 2, pattern[2], address + 3, pattern[3]);
        local seen = cpu_peek(d, address, PROBE_LENGTH);
        foreach (i, byte in pattern)
            if (seen[i] != byte)
                answers = false;
    }
    cpu_write(d, address, kept[0], address + 1, kept[1], address + 2, kept[2], address + 3, kept[3]);
    return answers;
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Waixing FS303", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    if (!ram_answers(d, RAM_WINDOW)) {
        cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
        throw tr("the save RAM does not answer: this cartridge has none, or it is not a %1 board", "Waixing FS303");
    }
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
