// Mapper 67: Sunsoft-3 boards, up to 256 KiB PRG in 16 KiB banks (the last
// one fixed at $C000) and 256 KiB CHR in 2 KiB banks, no RAM. The chip
// decodes A11-A14, so its registers answer at $x800: $8800/$9800/$A800/$B800
// select the CHR banks at PPU $0000/$0800/$1000/$1800 (counted in 2 KiB),
// $F800 the PRG bank at $8000. Nothing is defined at power-on.

board <- { name = "Sunsoft-3", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0 };

chr_registers <- [0x8800, 0x9800, 0xA800, 0xB800];
const REG_PRG = 0xF800;
const PRG_WINDOW = 0x8000;
const PRG_BANK = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sunsoft-3", 256);
    for (local bank = 0; bank * PRG_BANK < size; bank++) {
        cpu_write(d, REG_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Sunsoft-3", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 4;
        cpu_write(d, chr_registers[0], first, chr_registers[1], first + 1, chr_registers[2], first + 2, chr_registers[3], first + 3);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
