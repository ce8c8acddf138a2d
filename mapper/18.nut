// Mapper 18: Jaleco SS88006 boards, up to 512 KiB PRG in 8 KiB banks (the
// last one fixed at $E000), 256 KiB CHR in 1 KiB banks and 8 KiB of RAM at
// $6000, battery-backed on some. The chip sees only A12-A14, A0-A1 and
// D0-D3: every bank number is written as two nibbles to a pair of
// addresses, the low nibble first. PRG: $8000/1 ($8000), $8002/3 ($A000),
// $9000/1 ($C000). CHR: $A000/1, $A002/3, $B000/1, ... $D002/3 for PPU
// $0000, $0400, ... $1C00. $9002: bit 0 enables the RAM, bit 1 allows
// writes; the save jobs set both and clear them afterwards.
// Nothing is defined at power-on, so each job sets what it relies on.

board <- { name = "Jaleco SS88006", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x2000 };

const RAM_CONTROL = 0x9002;
const RAM_ON = 0x03;
const RAM_OFF = 0x00;
const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

// Low-nibble address of each register; the high nibble goes one above.
const PRG_0 = 0x8000;
const PRG_1 = 0x8002;

function chr_register(i)
{
    return 0xA000 + (i / 2) * 0x1000 + (i % 2) * 2;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "SS88006", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        local bank = step * 2;
        cpu_write(d, PRG_0, bank & 0x0F, PRG_0 + 1, bank >> 4, PRG_1, (bank + 1) & 0x0F, PRG_1 + 1, (bank + 1) >> 4);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function map_chr(d, first, count)
{
    for (local i = first; i < first + count; i += 2) {
        local a = chr_register(i);
        local b = chr_register(i + 1);
        cpu_write(d, a, i & 0x0F, a + 1, i >> 4, b, (i + 1) & 0x0F, b + 1, (i + 1) >> 4);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "SS88006", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 8;
        for (local i = 0; i < 8; i += 4) {
            local r = [chr_register(i), chr_register(i + 1), chr_register(i + 2), chr_register(i + 3)];
            local v = [first + i, first + i + 1, first + i + 2, first + i + 3];
            cpu_write(d, r[0], v[0] & 0x0F, r[0] + 1, v[0] >> 4, r[1], v[1] & 0x0F, r[1] + 1, v[1] >> 4,
                         r[2], v[2] & 0x0F, r[2] + 1, v[2] >> 4, r[3], v[3] & 0x0F, r[3] + 1, v[3] >> 4);
        }
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "SS88006", 8);
    cpu_write(d, RAM_CONTROL, RAM_ON);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, RAM_CONTROL, RAM_OFF);
}
