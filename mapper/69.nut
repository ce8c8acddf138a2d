// Mapper 69: Sunsoft FME-7, 5A and 5B boards, up to 512 KiB PRG in 8 KiB
// banks (the last one fixed at $E000), 256 KiB CHR in 1 KiB banks and 8 KiB
// of RAM at $6000, battery-backed on some. A write to $8000-$9FFF picks a
// register, a write to $A000-$BFFF sets it: 0-7 the CHR banks for PPU
// $0000-$1C00, 9-B the PRG banks at $8000/$A000/$C000, 8 what $6000 shows:
// bit 6 RAM instead of a ROM bank, bit 7 the RAM enabled. The save jobs set
// both bits and leave the RAM selected but disabled afterwards.
// Nothing is defined at power-on, so each job sets what it relies on.

board <- { name = "Sunsoft FME-7", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x2000 };

const COMMAND = 0x8000;
const PARAMETER = 0xA000;
const REG_RAM = 8;
const REG_PRG_8000 = 9;
const REG_PRG_A000 = 10;
const RAM_ON = 0xC0;
const RAM_OFF = 0x40;
const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "FME-7", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, COMMAND, REG_PRG_8000, PARAMETER, step * 2, COMMAND, REG_PRG_A000, PARAMETER, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "FME-7", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 8;
        cpu_write(d, COMMAND, 0, PARAMETER, first, COMMAND, 1, PARAMETER, first + 1,
                     COMMAND, 2, PARAMETER, first + 2, COMMAND, 3, PARAMETER, first + 3);
        cpu_write(d, COMMAND, 4, PARAMETER, first + 4, COMMAND, 5, PARAMETER, first + 5,
                     COMMAND, 6, PARAMETER, first + 6, COMMAND, 7, PARAMETER, first + 7);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "FME-7", 8);
    cpu_write(d, COMMAND, REG_RAM, PARAMETER, RAM_ON);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, COMMAND, REG_RAM, PARAMETER, RAM_OFF);
}
