// Mapper 176: boards with the 8025 enhanced MMC3 (FK-xxx multicarts, the
// list's fk23c and fk23ca, and the Hengge Dianzi boards the list assigns to
// this number), up to 2 MiB PRG and 2 MiB CHR-ROM, or CHR-RAM, and 8 KiB of
// battery-backed RAM at $6000 enabled through the MMC3's $A001.
// The outer registers sit at $5xx0-$5xx3; which address bit (A4-A11) must be
// set is a solder pad, so the script writes them at $5FF0-$5FF3, which every
// pad decodes. $5xx3 = 0 turns the extended MMC3 mode off (some boards power
// on with it), so the banking mode in $5xx0 applies:
// - PRG: mode 4 (NROM-256) maps 32 KiB at $8000 whose PRG A15-A20 are $5xx1
//   bits 1-6;
// - CHR: mode 0, MMC3 CHR with 256 KiB outer banks, CHR A18-A20 from $5xx2
//   bits 5-7, $5xx0 bit 5 clear selecting CHR-ROM on boards that carry both.
// Documentation: nesdev wiki, "INES Mapper 176".

board <- { name = "8025 enhanced MMC3 (FK23C)", prg_max = 0x200000, chr_max = 0x200000, ram_max = 0x2000 };

const REG_MODE = 0x5FF0;
const REG_PRG_BASE = 0x5FF1;
const REG_CHR_BASE = 0x5FF2;
const REG_EXTENDED = 0x5FF3;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;
const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;
const RAM_WINDOW = 0x6000;

const MODE_MMC3 = 0x00;
const MODE_NROM_256 = 0x04;
const EXTENDED_OFF = 0x00;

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
const CHR_BLOCK = 0x40000;

function select_prg_bank(d, bank)
{
    cpu_write(d, REG_EXTENDED, EXTENDED_OFF, REG_MODE, MODE_NROM_256, REG_PRG_BASE, bank << 1);
}

function select_chr_block(d, block)
{
    cpu_write(d, REG_EXTENDED, EXTENDED_OFF, REG_MODE, MODE_MMC3, REG_CHR_BASE, block << 5);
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
        throw tr("%1 boards hold at most %2 KiB of PRG", "8025", 2048);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_prg_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "8025", 2048);
    for (local at = 0; at < size; at += CHR_STEP) {
        if (at % CHR_BLOCK == 0)
            select_chr_block(d, at / CHR_BLOCK);
        map_chr(d, (at % CHR_BLOCK) / CHR_STEP);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// Some boards carry CHR-RAM only.
function chr_size(d)
{
    select_chr_block(d, 0);
    map_chr(d, 0);
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "8025", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
