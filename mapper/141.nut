// Mapper 141: Sachen 8259A boards (TC-A003-72), up to 256 KiB PRG in 32 KiB
// banks and 256 KiB CHR.
// $4100 selects a register, $4101 writes it (mask $C101). R5 bits 0-2 select
// the 32 KiB PRG bank. R0-R3 give the low three bits, R4 the high three bits
// of the CHR bank of the 2 KiB windows at PPU $0000, $0800, $1000 and $1800;
// this wiring takes the bank in 4 KiB units and passes PPU A11 to the chip,
// so two windows set to one bank show its 4 KiB. R7 bit 0 (simple mode, all
// windows from R0) stays clear. The registers are outside ROM space: no bus
// conflict.
// Documentation: nesdev wiki, "Sachen 8259".

board <- { name = "Sachen 8259A", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0 };

const REG_INDEX = 0x4100;
const REG_DATA = 0x4101;
const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4_CHR_HIGH = 4;
const R5_PRG = 5;
const R7_MODE = 7;
const MODE_SEPARATE = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BANK_SIZE = 0x1000;

function set_register(d, number, value)
{
    cpu_write(d, REG_INDEX, number, REG_DATA, value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sachen 8259A", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        set_register(d, R5_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// 8 KiB of CHR: 4 KiB banks 2n and 2n + 1, which share their high bits.
function map_chr(d, step)
{
    local low = (step * 2) & 0x07;
    set_register(d, R7_MODE, MODE_SEPARATE);
    set_register(d, R4_CHR_HIGH, (step * 2) >> 3);
    set_register(d, R0, low);
    set_register(d, R1, low);
    set_register(d, R2, low + 1);
    set_register(d, R3, low + 1);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Sachen 8259A", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// One board of the list carries CHR-RAM.
function chr_size(d)
{
    map_chr(d, 0);
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
