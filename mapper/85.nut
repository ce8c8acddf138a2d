// Mapper 85: Konami VRC7, up to 512 KiB PRG in 8 KiB banks, 256 KiB CHR in
// 1 KiB banks (Lagrange Point has 8 KiB of CHR-RAM, banked the same way) and
// 8 KiB of RAM at $6000, battery-backed on Lagrange Point. Each $1000 group
// holds two registers; the second answers where the board wires the chip's
// select pin: CPU A4 on VRC7a ($x010, Lagrange Point), CPU A3 on VRC7b
// ($x008, Tiny Toon Adventures 2). The script writes the second registers
// at $x018, which both wirings decode as the second register, so it serves
// either board without being told which. $8000/$x018/$9000 select the PRG
// banks at $8000/$A000/$C000, $A000-$D018 the CHR banks, $E000 bit 7
// enables the RAM. Nothing is defined at power-on.

board <- { name = "Konami VRC7", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x2000 };

const REG_PRG_0 = 0x8000;
const REG_PRG_1 = 0x8018;
const REG_CONTROL = 0xE000;
const CONTROL_DUMP = 0x00;
const CONTROL_RAM = 0x80;
CHR_REGISTERS <- [0xA000, 0xA018, 0xB000, 0xB018, 0xC000, 0xC018, 0xD000, 0xD018];

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

function map_chr(d, first)
{
    cpu_write(d, CHR_REGISTERS[0], first, CHR_REGISTERS[1], first + 1,
                 CHR_REGISTERS[2], first + 2, CHR_REGISTERS[3], first + 3);
    cpu_write(d, CHR_REGISTERS[4], first + 4, CHR_REGISTERS[5], first + 5,
                 CHR_REGISTERS[6], first + 6, CHR_REGISTERS[7], first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC7", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "VRC7", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step * 8);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "VRC7", 8);
    cpu_write(d, REG_CONTROL, CONTROL_RAM);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_CONTROL, CONTROL_DUMP);
}

// VRC7 boards come with CHR-ROM or with CHR-RAM; only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
