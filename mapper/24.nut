// Mapper 24: Konami VRC6a (Akumajou Densetsu), up to 256 KiB PRG, 256 KiB CHR and
// 8 KiB of RAM at $6000 (battery-backed on some boards). VRC6a: the chip's A0 and A1 pins sit on CPU A0 and A1, so the
// registers of each group answer at $x000-$x003 in order.
// $8000 selects the 16 KiB PRG bank at $8000; $B003 bits 0-1 set the CHR
// layout (0: eight 1 KiB banks from $D000-$D003 and $E000-$E003) and bit 7
// enables the RAM. The rest of $9000-$B002 is sound. Nothing is defined at
// power-on, so each job sets what it relies on.

board <- { name = "Konami VRC6a", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0x2000 };

const REG_PRG_16K = 0x8000;
const REG_CONTROL = 0xB003;
const CONTROL_DUMP = 0x00;  // eight 1 KiB CHR banks, RAM off
const CONTROL_RAM = 0x80;   // the same with the RAM on
CHR_REGISTERS <- [0xD000, 0xD001, 0xD002, 0xD003, 0xE000, 0xE001, 0xE002, 0xE003];

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

function map_chr(d, first)
{
    cpu_write(d, REG_CONTROL, CONTROL_DUMP,
                 CHR_REGISTERS[0], first, CHR_REGISTERS[1], first + 1,
                 CHR_REGISTERS[2], first + 2, CHR_REGISTERS[3], first + 3);
    cpu_write(d, CHR_REGISTERS[4], first + 4, CHR_REGISTERS[5], first + 5,
                 CHR_REGISTERS[6], first + 6, CHR_REGISTERS[7], first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC6", 256);
    cpu_write(d, REG_CONTROL, CONTROL_DUMP);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_PRG_16K, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "VRC6", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step * 8);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "VRC6", 8);
    cpu_write(d, REG_CONTROL, CONTROL_RAM);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_CONTROL, CONTROL_DUMP);
}
