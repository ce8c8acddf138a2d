// Mapper 22: Konami VRC2a boards (TwinBee 3, Ganbare Pennant Race), up to
// 128 KiB PRG and 128 KiB CHR, no RAM. The board wires CPU A1 and A0 to the
// chip's register select bits 0 and 1 (registers at $x000, $x002, $x001,
// $x003) and does not use the chip's lowest CHR bank line, so every 1 KiB
// bank number goes to the registers doubled. The wiring is checked on the
// CHR registers before a job relies on it.
// Banks: $8000 and $A000 take 8 KiB PRG banks, $C000 and $E000 hold the
// last two; each 1 KiB CHR bank takes its low nibble in register 0 or 2 and
// its high bits in register 1 or 3 of $B000..$E000.
// Sources differ on 4 or 5 PRG bank bits for the VRC2, which no bank of a
// VRC2a board's size reaches. Nothing of the chip is defined at power-on;
// register 2 of $9000 (a VRC4's swap mode) is mirroring on the VRC2.

board <- { name = "Konami VRC2a", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

// The CPU address lines on the chip's register select bits 0 and 1.
wirings <- [{ name = "VRC2a", low = 1, high = 0 }];
// The wiring of a chip without swap mode (a VRC2) on this number.
vrc2_wiring <- wirings[0];
// CHR bank numbers go to the registers shifted left this far.
chr_shift <- 1;
board_number <- 22;

const REG_PRG_0 = 0x8000;
const REG_CONTROL = 0x9000;
const REG_PRG_1 = 0xA000;
const REG_CHR_FIRST = 0xB000;
const GROUP = 0x1000;
const CONTROL_REGISTER = 2;
const SWAP_MODE = 0x02;
const CONTROL_OFF = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BANK = 0x2000;
const SECOND_LAST_WINDOW = 0xC000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BANK = 0x400;

wiring <- null;
vrc4 <- false;

function register_in(w, group, number)
{
    return group | ((number & 1) << w.low) | (((number >> 1) & 1) << w.high);
}

function register(group, number)
{
    return register_in(wiring, group, number);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// 1 KiB CHR bank number k (0-7, PPU $0000 + k * $400).
function set_chr(d, k, bank)
{
    local group = REG_CHR_FIRST + (k >> 1) * GROUP;
    local number = (k & 1) * 2;
    local value = bank << chr_shift;
    cpu_write(d, register(group, number), value & 0x0F, register(group, number + 1), value >> 4);
}

// Two CHR banks set to the same number show the same bytes, for a few numbers
// that reach both nibble registers.
function chr_registers_answer(d)
{
    foreach (bank in [0x01, 0x02, 0x11]) {
        set_chr(d, 0, bank);
        set_chr(d, 1, bank);
        if (!same_bytes(ppu_peek(d, CHR_WINDOW, CHR_BANK), ppu_peek(d, CHR_WINDOW + CHR_BANK, CHR_BANK)))
            return false;
    }
    return true;
}

function find_wiring(d)
{
    if (wiring != null)
        return;
    cpu_write(d, REG_PRG_0, 0);
    foreach (w in wirings)
        cpu_write(d, register_in(w, REG_CONTROL, CONTROL_REGISTER), CONTROL_OFF);
    local first = cpu_peek(d, PRG_WINDOW, PRG_BANK);
    local second_last = cpu_peek(d, SECOND_LAST_WINDOW, PRG_BANK);
    if (same_bytes(first, second_last))
        throw tr("PRG bank 0 and the second-last bank read the same: the VRC wiring cannot be told");
    foreach (w in wirings) {
        cpu_write(d, register_in(w, REG_CONTROL, CONTROL_REGISTER), SWAP_MODE);
        local moved = same_bytes(cpu_peek(d, SECOND_LAST_WINDOW, PRG_BANK), first) &&
                      same_bytes(cpu_peek(d, PRG_WINDOW, PRG_BANK), second_last);
        cpu_write(d, register_in(w, REG_CONTROL, CONTROL_REGISTER), CONTROL_OFF);
        if (moved) {
            wiring = w;
            vrc4 = true;
            break;
        }
    }
    if (wiring == null)
        wiring = vrc2_wiring;
    if (!chr_registers_answer(d)) {
        local found = wiring.name;
        wiring = null;
        throw tr("the CHR registers do not answer at the %1 addresses: this is not a mapper %2 board",
                 found, board_number);
    }
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC2a", 128);
    find_wiring(d);
    cpu_write(d, register(REG_CONTROL, CONTROL_REGISTER), CONTROL_OFF);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "VRC2a", 128);
    find_wiring(d);
    for (local step = 0; step * CHR_STEP < size; step++) {
        for (local k = 0; k < 8; k++)
            set_chr(d, k, step * 8 + k);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
