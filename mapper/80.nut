// Mapper 80: Taito X1-005 boards, up to 256 KiB PRG in 8 KiB banks (the last
// one fixed at $E000), 256 KiB CHR, and 128 bytes of RAM inside the chip,
// battery-backed on some. Registers at $7EF0-$7EFF: $7EF0/$7EF1 2 KiB CHR
// banks at PPU $0000/$0800 (a 1 KiB bank number, the lowest bit ignored),
// $7EF2-$7EF5 1 KiB banks at $1000-$1C00, $7EFA/$7EFC/$7EFE the PRG banks at
// $8000/$A000/$C000 (each also at the next address). The RAM sits at $7F00
// (and again at $7F80) and answers only while $7EF8 holds $A3; the save jobs
// write the key and clear it afterwards. The save is the chip's 128 bytes.
// Nothing is defined at power-on.

board <- { name = "Taito X1-005", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0x80 };

const REG_CHR_2K_0 = 0x7EF0;
const REG_CHR_2K_1 = 0x7EF1;
const REG_CHR_1K_0 = 0x7EF2;
const REG_RAM_KEY = 0x7EF8;
const REG_PRG_8000 = 0x7EFA;
const REG_PRG_A000 = 0x7EFC;
const RAM_KEY = 0xA3;
const RAM_LOCK = 0x00;
const RAM_WINDOW = 0x7F00;
const RAM_SIZE = 0x80;
const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "X1-005", 256);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_8000, step * 2, REG_PRG_A000, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "X1-005", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 8;
        cpu_write(d, REG_CHR_2K_0, first, REG_CHR_2K_1, first + 2, REG_CHR_1K_0, first + 4,
                     REG_CHR_1K_0 + 1, first + 5, REG_CHR_1K_0 + 2, first + 6, REG_CHR_1K_0 + 3, first + 7);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size != RAM_SIZE)
        throw tr("the X1-005 keeps its save in 128 bytes of RAM inside the chip: choose 128B");
    cpu_write(d, REG_RAM_KEY, RAM_KEY);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_KEY, RAM_LOCK);
}
