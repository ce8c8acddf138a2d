// Mapper 82: Taito X1-017 boards, up to 512 KiB PRG in 8 KiB banks (the last
// one fixed at $E000), 256 KiB CHR, and 5 KiB of battery-backed RAM inside
// the chip at $6000-$73FF. Registers at $7EF0-$7EFF: $7EF0/$7EF1 2 KiB CHR
// banks at PPU $0000/$0800 (a 1 KiB bank number, the lowest bit ignored),
// $7EF2-$7EF5 1 KiB banks at $1000-$1C00 while bit 1 of $7EF6 is clear;
// $7EFA/$7EFB/$7EFC the PRG banks at $8000/$A000/$C000.
// The PRG bank number sits in bits 2-7 of its register on the boards as
// nesdev describes mapper 82; the script does not rely on it: it finds out
// whether a write of 1 or of 4 moves the bank, and uses that step.
// The RAM comes in three parts, each unlocked by its own key: $CA at $7EF7
// ($6000-$67FF), $69 at $7EF8 ($6800-$6FFF), $84 at $7EF9 ($7000-$73FF);
// the save jobs write the keys and clear them afterwards. The save is the
// chip's 5 KiB. Nothing is defined at power-on.

board <- { name = "Taito X1-017", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x1400 };

const REG_CHR_2K_0 = 0x7EF0;
const REG_CHR_2K_1 = 0x7EF1;
const REG_CHR_1K_0 = 0x7EF2;
const REG_CHR_MODE = 0x7EF6;
const REG_KEY_1 = 0x7EF7;
const REG_KEY_2 = 0x7EF8;
const REG_KEY_3 = 0x7EF9;
const REG_PRG_8000 = 0x7EFA;
const REG_PRG_A000 = 0x7EFB;
const KEY_1 = 0xCA;
const KEY_2 = 0x69;
const KEY_3 = 0x84;
const RAM_WINDOW = 0x6000;
const RAM_SIZE = 0x1400;
const PRG_WINDOW = 0x8000;
const PRG_BANK = 0x2000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

// Wiring probes: samples at the start and in the middle of a bank, past
// the first bytes that many banks share.
const SAMPLE = 0x100;

function same_samples(a, b)
{
    foreach (i, part in a) {
        local other = b[i];
        foreach (j, byte in part)
            if (byte != other[j])
                return false;
    }
    return true;
}

function prg_window(d)
{
    return [cpu_peek(d, PRG_WINDOW + SAMPLE, SAMPLE), cpu_peek(d, PRG_WINDOW + PRG_BANK / 2, SAMPLE)];
}

// How far apart two bank numbers are in the PRG registers: 1, or 4 when the
// number starts at bit 2.
prg_step <- null;

function prg_unit(d)
{
    if (prg_step != null)
        return prg_step;
    cpu_write(d, REG_PRG_8000, 0);
    local first = prg_window(d);
    foreach (step in [1, 4]) {
        cpu_write(d, REG_PRG_8000, step);
        local moved = !same_samples(prg_window(d), first);
        cpu_write(d, REG_PRG_8000, 0);
        if (moved && same_samples(prg_window(d), first)) {
            prg_step = step;
            return step;
        }
    }
    throw tr("the X1-017's PRG bank does not move: is this mapper 82?");
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "X1-017", 512);
    local unit = prg_unit(d);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_8000, step * 2 * unit, REG_PRG_A000, (step * 2 + 1) * unit);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "X1-017", 256);
    cpu_write(d, REG_CHR_MODE, 0);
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
        throw tr("the X1-017 keeps its save in 5 KiB of RAM inside the chip: choose 5K");
    cpu_write(d, REG_KEY_1, KEY_1, REG_KEY_2, KEY_2, REG_KEY_3, KEY_3);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_KEY_1, 0, REG_KEY_2, 0, REG_KEY_3, 0);
}
