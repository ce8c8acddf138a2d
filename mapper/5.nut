// Mapper 5: ExROM boards with the MMC5 (EKROM, ELROM, ETROM, EWROM, ...), up to
// 1 MiB PRG and 1 MiB CHR. All registers sit at $5100-$5130:
//   $5100 PRG mode; 3 = four 8 KiB banks, set through $5114-$5117 with bit 7
//   set (ROM; with it clear $5114-$5116 map PRG RAM into ROM space)
//   $5101 CHR mode; 0 = one 8 KiB bank, from $5127 (set A) or $512B (set B):
//   with the picture off the chip uses the set written last, so set B is
//   written first and set A last. $5130 gives the upper CHR bank bits.
//   $5102 = 2 and $5103 = 1 let writes into PRG RAM; anything else guards it.
//   $5113 picks the 8 KiB RAM page at $6000: bits 0-1 the page, bit 2 the chip.
// Nothing is defined at power-on, not even the bank at $E000, so every job
// sets the modes and banks it uses.
// Saves (battery RAM on chip 0): EKROM 8 KiB; ETROM 8 KiB with 8 KiB of work
// RAM on chip 1, which is not saved; EWROM 32 KiB in four pages. An 8 KiB chip
// answers in all four pages, so an 8 KiB save is read from page 0 alone.
// The ExRAM at $5C00-$5FFF is inside the chip and has no battery.

board <- { name = "ExROM (MMC5)", prg_max = 0x100000, chr_max = 0x100000, ram_max = 0x8000 };

const REG_PRG_MODE = 0x5100;
const REG_CHR_MODE = 0x5101;
const REG_PROTECT_1 = 0x5102;
const REG_PROTECT_2 = 0x5103;
const REG_RAM_PAGE = 0x5113;
const REG_PRG_8000 = 0x5114;
const REG_CHR_A_8K = 0x5127;
const REG_CHR_B_8K = 0x512B;
const REG_CHR_UPPER = 0x5130;

const PRG_MODE_8K = 3;
const CHR_MODE_8K = 0;
const ROM_BANK = 0x80;
const PROTECT_1_OPEN = 2;
const PROTECT_2_OPEN = 1;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x2000;
const PRG_SLOTS = 4;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const RAM_WINDOW = 0x6000;
const RAM_PAGE = 0x2000;
const EWROM_RAM = 0x8000;

// Four consecutive 8 KiB ROM banks from first on at $8000-$FFFF.
function select_prg(d, first)
{
    cpu_write(d, REG_PROTECT_1, 0, REG_PROTECT_2, 0, REG_PRG_MODE, PRG_MODE_8K);
    for (local slot = 0; slot < PRG_SLOTS; slot++)
        cpu_write(d, REG_PRG_8000 + slot, ROM_BANK | (first + slot));
}

function select_chr(d, bank)
{
    cpu_write(d, REG_CHR_MODE, CHR_MODE_8K, REG_CHR_UPPER, 0, REG_CHR_B_8K, bank, REG_CHR_A_8K, bank);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "MMC5", 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank += PRG_SLOTS) {
        select_prg(d, bank);
        local left = size - bank * PRG_BANK_SIZE;
        cpu_read(d, PRG_WINDOW, left < PRG_SLOTS * PRG_BANK_SIZE ? left : PRG_SLOTS * PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "MMC5", 1024);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_chr(d, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}

// The same call reads or writes the RAM, whichever the job is. The write
// protection is opened for the job and closed again afterwards.
function ram_dump(d, size, unused)
{
    if (size != RAM_PAGE && size != EWROM_RAM)
        throw tr("MMC5 boards keep 8 KiB of battery RAM (EKROM, ETROM, whose second 8 KiB is work RAM without a "
                 + "battery) or 32 KiB (EWROM)");
    cpu_write(d, REG_PROTECT_1, PROTECT_1_OPEN, REG_PROTECT_2, PROTECT_2_OPEN);
    for (local page = 0; page * RAM_PAGE < size; page++) {
        cpu_write(d, REG_RAM_PAGE, page);
        ram_read_write(d, RAM_WINDOW, RAM_PAGE);
    }
    cpu_write(d, REG_PROTECT_1, 0, REG_PROTECT_2, 0);
}

// ExROM boards come with CHR-ROM or with CHR-RAM; only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
