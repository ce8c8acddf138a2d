// Mapper 199: Waixing FS309 boards (the list's waixing_g), a TNROM-like MMC3
// clone whose PRG registers use all eight bits, up to 1 MiB PRG, 8 KiB of
// CHR-RAM and battery-backed RAM at $6000.
// R6 and R7 read 16 KiB at a time as on TxROM. Boards of the list that carry
// CHR-ROM beside CHR-RAM are not this board and are left out.
// Documentation: nesdev wiki, "INES Mapper 199".

board <- { name = "Waixing FS309 (MMC3)", prg_max = 0x100000, chr_max = 0, ram_max = 0x2000 };

const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;
const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;

const R6 = 6;
const R7 = 7;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const RAM_WINDOW = 0x6000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Waixing FS309", 1024);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                     REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Waixing FS309", 8);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}
