// Mapper 245: Waixing F003 boards (the list's waixing_h), an MMC3 clone
// with 8 KiB of CHR-RAM and 8 KiB of battery-backed RAM at $6000, up to
// 1 MiB PRG.
// The MMC3's CHR A11 output drives PRG A19 and its PPU A12 input is tied
// low, so CHR registers R0 and R1 (bit 1) choose the 512 KiB half for all of
// $8000-$FFFF, whichever of them the PPU address picks: the script sets both.
// R6 and R7 then read the half as on TxROM.
// Documentation: nesdev wiki, "INES Mapper 245".

board <- { name = "Waixing F003 (MMC3)", prg_max = 0x100000, chr_max = 0, ram_max = 0x2000 };

const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;
const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;

const R0 = 0;
const R1 = 1;
const R6 = 6;
const R7 = 7;
const HALF_BIT = 0x02;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_HALF = 0x80000;
const RAM_WINDOW = 0x6000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Waixing F003", 1024);
    for (local at = 0; at < size; at += PRG_STEP) {
        local half = at / PRG_HALF ? HALF_BIT : 0;
        local step = (at % PRG_HALF) / PRG_STEP;
        cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, half, REG_BANK_SELECT, R1, REG_BANK_DATA, half,
                     REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2, REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Waixing F003", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
