// Mapper 1: SxROM boards with the MMC1 (SNROM, SLROM, SGROM, SUROM, SOROM,
// SXROM, ...), up to 512 KiB PRG, 128 KiB CHR and battery-backed RAM at $6000:
// 8 KiB, or on SOROM 8 KiB of work RAM plus 8 KiB of battery RAM (page 1),
// or on SXROM 32 KiB in four 8 KiB pages.
// The MMC1 takes each register value one bit at a time: five writes, lowest
// bit first, the fifth one naming the register by its address. Nothing of it
// is defined at power-on, so every job resets the serial port and sets every
// register before it relies on one.
// The save RAM is disabled by bit 4 of the PRG register (MMC1B) and, on
// SNROM, by bit 4 of the CHR registers; the save jobs clear both and set
// them again afterwards, so the RAM is guarded while the cartridge is out.
// The RAM page follows CHR register bits: bit 3 (CHR A15) on SOROM, bit 4
// (CHR A16) on SZROM, bits 2-3 on SXROM (nesdev wiki, SxROM and MMC1 pinout;
// SZROM: the nesdev forum's board trace, the game writes $10 to reach its
// battery RAM). An 8 KiB save is taken with both bits set, the battery page
// on SOROM and SZROM, mere CHR lines on the boards with one page; but on
// SNROM bit 4 disables the RAM, so a pattern written and read back (and the
// old bytes put back) tells whether the RAM answers before it is used.
// PRG is read in the MMC1's 32 KiB mode: SEROM, SHROM and SH1ROM take PRG A14
// from the CPU instead of the MMC1 (MMC1 pinout), and a 32 KiB window read
// whole is right on either wiring.

board <- { name = "SxROM (MMC1)", prg_max = 0x80000, chr_max = 0x20000, ram_max = 0x8000 };

const REG_CONTROL = 0x8000;
const REG_CHR_0 = 0xA000;
const REG_CHR_1 = 0xC000;
const REG_PRG = 0xE000;

const SHIFT_RESET = 0x80;
// 16 KiB PRG banks switched at $8000, last bank fixed at $C000, 8 KiB CHR banks.
const CONTROL_MODE = 0x0C;
// 32 KiB PRG banks (the register's lowest bit ignored), 8 KiB CHR banks.
const CONTROL_PRG_32K = 0x00;
const PRG_BANK_MASK = 0x0F;
const PRG_RAM_DISABLE = 0x10;
const CHR_RAM_DISABLE = 0x10;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const PRG_32K = 0x8000;
// The PRG register reaches 16 banks (256 KiB); on 512 KiB boards bit 4 of the
// first CHR register picks the half they come from.
const PRG_BANKS_PER_HALF = 16;
const CHR_PRG_UPPER_HALF = 0x10;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const RAM_WINDOW = 0x6000;
const RAM_PAGE = 0x2000;
const SXROM_RAM = 0x8000;
// SOROM's battery page (CHR A15) and SZROM's (CHR A16) at once.
const BATTERY_PAGE = 0x18;
const SOROM_BATTERY_PAGE = 0x08;
const SXROM_PAGE_SHIFT = 2;

function mmc1_write(d, register, value)
{
    cpu_write(d, register, value & 1, register, (value >> 1) & 1, register, (value >> 2) & 1,
                 register, (value >> 3) & 1, register, (value >> 4) & 1);
}

// Every register to a known value; the PRG register last, as it also holds
// the RAM enable.
function set_registers(d, chr0, chr1, prg)
{
    cpu_write(d, REG_CONTROL, SHIFT_RESET);
    mmc1_write(d, REG_CONTROL, CONTROL_MODE);
    mmc1_write(d, REG_CHR_0, chr0);
    mmc1_write(d, REG_CHR_1, chr1);
    mmc1_write(d, REG_PRG, prg);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "MMC1", 512);
    local halves = size > PRG_BANKS_PER_HALF * PRG_BANK_SIZE;
    set_registers(d, 0, 0, PRG_RAM_DISABLE);
    mmc1_write(d, REG_CONTROL, CONTROL_PRG_32K);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank += 2) {
        if (halves && bank % PRG_BANKS_PER_HALF == 0)
            mmc1_write(d, REG_CHR_0, bank < PRG_BANKS_PER_HALF ? 0 : CHR_PRG_UPPER_HALF);
        mmc1_write(d, REG_PRG, (bank & PRG_BANK_MASK) | PRG_RAM_DISABLE);
        cpu_read(d, PRG_WINDOW, size < PRG_32K ? size : PRG_32K);
    }
    mmc1_write(d, REG_CONTROL, CONTROL_MODE);
}

// In 8 KiB mode the CHR register ignores its lowest bit: it counts 4 KiB.
function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "MMC1", 128);
    set_registers(d, 0, 0, PRG_RAM_DISABLE);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        mmc1_write(d, REG_CHR_0, bank * 2);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}

// Whether RAM answers at address: two patterns, each the other's complement,
// written and read back, then the old bytes written again. Whatever an
// undriven bus returns, it cannot hold both.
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
    if (size > RAM_PAGE && size != SXROM_RAM)
        throw tr("MMC1 boards keep 8 KiB of save RAM, or 32 KiB on SXROM");
    if (size <= RAM_PAGE) {
        set_registers(d, BATTERY_PAGE, BATTERY_PAGE, 0);
        if (!ram_answers(d, RAM_WINDOW)) {
            set_registers(d, SOROM_BATTERY_PAGE, SOROM_BATTERY_PAGE, 0);
            if (!ram_answers(d, RAM_WINDOW)) {
                set_registers(d, CHR_RAM_DISABLE, CHR_RAM_DISABLE, PRG_RAM_DISABLE);
                throw tr("the save RAM does not answer: this cartridge has none, or it is not an MMC1 board");
            }
        }
        ram_read_write(d, RAM_WINDOW, size);
    } else {
        for (local page = 0; page * RAM_PAGE < size; page++) {
            local chr = page << SXROM_PAGE_SHIFT;
            set_registers(d, chr, chr, 0);
            ram_read_write(d, RAM_WINDOW, RAM_PAGE);
        }
    }
    set_registers(d, CHR_RAM_DISABLE, CHR_RAM_DISABLE, PRG_RAM_DISABLE);
}

// SxROM boards come with CHR-ROM or with CHR-RAM (SNROM, SUROM, ...); only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
