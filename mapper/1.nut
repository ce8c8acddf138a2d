// Mapper 1: SxROM boards with the MMC1 (SNROM, SLROM, SGROM, SUROM, ...), up
// to 512 KiB PRG, 128 KiB CHR and 8 KiB battery-backed RAM at $6000.
// The MMC1 takes each register value one bit at a time: five writes, lowest
// bit first, the fifth one naming the register by its address.

const REG_CONTROL = 0x8000;
const REG_CHR_0 = 0xA000;
const REG_CHR_1 = 0xC000;
const REG_PRG = 0xE000;

const SHIFT_RESET = 0x80;
// 16 KiB PRG banks switched at $8000, last bank fixed at $C000, 8 KiB CHR banks.
const CONTROL_MODE = 0x0C;
// Bit 4 of the PRG register disables the RAM; every bank value keeps it clear.
const PRG_BANK_MASK = 0x0F;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
// The PRG register reaches 16 banks (256 KiB); on 512 KiB boards bit 4 of the
// first CHR register picks the half they come from.
const PRG_BANKS_PER_HALF = 16;
const CHR_PRG_UPPER_HALF = 0x10;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const RAM_WINDOW = 0x6000;

function mmc1_write(d, register, value)
{
    cpu_write(d, register, SHIFT_RESET,
                 register, value & 1, register, (value >> 1) & 1, register, (value >> 2) & 1,
                 register, (value >> 3) & 1, register, (value >> 4) & 1);
}

function select_prg(d, bank)
{
    mmc1_write(d, REG_CONTROL, CONTROL_MODE);
    mmc1_write(d, REG_PRG, bank & PRG_BANK_MASK);
}

function cpu_dump(d, size, crc)
{
    local halves = size > PRG_BANKS_PER_HALF * PRG_BANK_SIZE;
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        if (halves && bank % PRG_BANKS_PER_HALF == 0)
            mmc1_write(d, REG_CHR_0, bank < PRG_BANKS_PER_HALF ? 0 : CHR_PRG_UPPER_HALF);
        select_prg(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// In 8 KiB mode the CHR register ignores its lowest bit: it counts 4 KiB.
function ppu_dump(d, size, crc)
{
    mmc1_write(d, REG_CONTROL, CONTROL_MODE);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        mmc1_write(d, REG_CHR_0, bank * 2);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}

function ram_dump(d, size, unused)
{
    select_prg(d, 0);
    ram_read_write(d, RAM_WINDOW, size);
}
