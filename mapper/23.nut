// Mapper 23: Konami VRC2b boards and VRC4e/VRC4f boards, up to 256 KiB PRG,
// 512 KiB CHR and 8 KiB of RAM at $6000.
// The chip selects one of four registers in each $1000 group by two CPU
// address lines, and boards wire different lines: A0/A1 on VRC2b and VRC4f
// (registers at $x000, $x001, $x002, $x003), A2/A3 on VRC4e ($x000, $x004,
// $x008, $x00C). A write meant for one wiring lands on another register of
// the other, so each job first finds the wiring from the cartridge: only a
// VRC4 has the PRG swap mode (register 2 of $9000, bit 1), which moves the
// $8000 bank to $C000. The wiring whose swap moves the bank is the chip's;
// when none does, the chip is a VRC2, which on this number is a VRC2b. The
// CHR registers are then checked at the addresses found.
// Banks: $8000 and $A000 take 8 KiB PRG banks (swap mode off), $C000 and
// $E000 hold the last two; each 1 KiB CHR bank takes its low nibble in
// register 0 or 2 and its high bits in register 1 or 3 of $B000..$E000.
// The VRC4's WRAM answers while bit 0 of register 2 of $9000 is set; a
// VRC2's RAM, where a board has it, always answers. Sources differ here: the
// enable bit is in the nesdev VRC2/VRC4 page since 2021, older notes give
// the VRC4 no RAM enable (setting the bit costs nothing then); they also
// differ on 4 or 5 PRG bank bits for the VRC2, which no bank of a VRC2
// board's size reaches. Nothing of either chip is defined at power-on.

board <- { name = "Konami VRC2b/VRC4e/f", prg_max = 0x40000, chr_max = 0x80000, ram_max = 0x2000 };

// The CPU address lines on the chip's register select bits 0 and 1.
wirings <- [{ name = "VRC2b/VRC4f", low = 0, high = 1 }, { name = "VRC4e", low = 2, high = 3 }];
// The wiring of a chip without swap mode (a VRC2) on this number.
vrc2_wiring <- wirings[0];
// CHR bank numbers go to the registers shifted left this far.
chr_shift <- 0;
board_number <- 23;

const REG_PRG_0 = 0x8000;
const REG_CONTROL = 0x9000;
const REG_PRG_1 = 0xA000;
const REG_CHR_FIRST = 0xB000;
const GROUP = 0x1000;
const CONTROL_REGISTER = 2;
const SWAP_MODE = 0x02;
const WRAM_ON = 0x01;
const CONTROL_OFF = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BANK = 0x2000;
const SECOND_LAST_WINDOW = 0xC000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BANK = 0x400;
const RAM_WINDOW = 0x6000;
const RAM_SMALL = 0x800;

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
    if (wiring == null)
        throw tr("no VRC4 swap mode answered at the %1 or %2 addresses: this is not a mapper %3 board",
                 wirings[0].name, wirings[1].name, board_number);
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
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC2/VRC4", 256);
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
        throw tr("%1 boards hold at most %2 KiB of CHR", "VRC2/VRC4", 512);
    find_wiring(d);
    for (local step = 0; step * CHR_STEP < size; step++) {
        for (local k = 0; k < 8; k++)
            set_chr(d, k, step * 8 + k);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// Whether RAM answers at address: two patterns, each the other's complement,
// written and read back, then the old bytes written again. Whatever an
// undriven bus returns, it cannot hold both (nor can a VRC2's one-bit latch).
const PROBE_LENGTH = 4;

function ram_answers(d, address)
{
    local kept = cpu_peek(d, address, PROBE_LENGTH);
    local answers = true;
    foreach (pattern in [[0x5A, 0xC3, 0x0F, 0x96], [0xA5, 0x3C, 0xF0, 0x69]]) {
        cpu_write(d, address, pattern[0], address + 1, pattern[1], address + 2, pattern[2], address + 3, pattern[3]);
        local seen = cpu_peek(d, address, PROBE_LENGTH);
        foreach (i, byte in pattern)
            if (seen[i] != byte)
                answers = false;
    }
    cpu_write(d, address, kept[0], address + 1, kept[1], address + 2, kept[2], address + 3, kept[3]);
    return answers;
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size != RAM_SMALL && size != board.ram_max)
        throw tr("VRC2/VRC4 boards carry 2 KiB or 8 KiB of RAM (choose 2K or 8K)");
    find_wiring(d);
    local control = register(REG_CONTROL, CONTROL_REGISTER);
    if (vrc4)
        cpu_write(d, control, WRAM_ON);
    if (!ram_answers(d, RAM_WINDOW)) {
        cpu_write(d, control, CONTROL_OFF);
        throw tr("no RAM answers at $6000: this %1 board has no save", wiring.name);
    }
    ram_read_write(d, RAM_WINDOW, size);
    if (vrc4)
        cpu_write(d, control, CONTROL_OFF);
}
