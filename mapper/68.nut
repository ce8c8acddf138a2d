// Mapper 68: Sunsoft-4 boards, up to 256 KiB PRG in 16 KiB banks (the last
// one fixed at $C000), 256 KiB CHR in 2 KiB banks and 8 KiB of RAM at $6000,
// battery-backed on some. $8000/$9000/$A000/$B000 select the CHR banks at
// PPU $0000/$0800/$1000/$1800 (counted in 2 KiB); $F000 bits 0-3 the PRG
// bank at $8000, bit 4 enables the RAM. The nametable ROM registers ($C000,
// $D000, $E000) do not reach the CHR window. The save jobs enable the RAM
// and disable it afterwards. Nothing is defined at power-on.

board <- { name = "Sunsoft-4", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0x2000 };

chr_registers <- [0x8000, 0x9000, 0xA000, 0xB000];
const REG_PRG = 0xF000;
const RAM_ENABLE = 0x10;
const PRG_WINDOW = 0x8000;
const PRG_BANK = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sunsoft-4", 256);
    for (local bank = 0; bank * PRG_BANK < size; bank++) {
        cpu_write(d, REG_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Sunsoft-4", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 4;
        cpu_write(d, chr_registers[0], first, chr_registers[1], first + 1, chr_registers[2], first + 2, chr_registers[3], first + 3);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Sunsoft-4", 8);
    cpu_write(d, REG_PRG, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_PRG, 0);
}
