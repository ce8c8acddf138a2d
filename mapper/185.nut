// Mapper 185: CNROM boards whose 8 KiB CHR ROM is a copy-protection chip. Its
// two chip-select inputs take bits 0-1 of the latch, and it drives the PPU bus
// only for the one value it was made for, which differs per game (Bird Week
// $0F, B-Wings $33, Mighty Bomb Jack $11, Sansuu 1/2 Nen and Othello $22,
// Sansuu 3 Nen $FF, Spy vs Spy $21, Seicross v2 $20: the low two bits are 3,
// 3, 1, 2, 3, 1, 0). Bits 4-5 only feed the security diodes.
// The script does not go by the title: it tries the four values, keeps one
// whose CHR reads are not the floating bus (every byte the low byte of its
// address, or one byte throughout) and checks it with a second read after
// the chip has been switched off and on again.
// PRG is fixed (16 or 32 KiB). The latch has bus conflicts: each value goes
// to an address where the ROM holds a byte with all of its bits set.

board <- { name = "CNROM (CHR enable)", prg_max = 0x8000, chr_max = 0x2000, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const BUS_END = 0x10000;
const CHR_WINDOW = 0x0000;
const CHR_SIZE = 0x2000;
const CHIP_SELECTS = 4;
const SEARCH_STEP = 0x200;

// An address in [start, end) whose ROM byte lets value through unchanged.
function latch_address(d, start, end, value)
{
    for (local block = start; block < end; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    throw "bus conflict: no ROM byte lets bank " + value + " through, so this board cannot be switched safely";
}

function select_latch(d, value)
{
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, value), value);
}

// What a disabled chip leaves on the bus: the address's low byte, or one value.
function floating(bytes)
{
    local as_address = true;
    local constant = true;
    foreach (i, byte in bytes) {
        if (byte != (i & 0xFF))
            as_address = false;
        if (byte != bytes[0])
            constant = false;
        if (!as_address && !constant)
            return false;
    }
    return true;
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// Any other chip-select value: 0 passes every ROM byte; for 0 itself the
// first of 1-3 the ROM lets through.
function switch_off(d, value)
{
    if (value != 0) {
        select_latch(d, 0);
        return;
    }
    for (local other = 1; other < CHIP_SELECTS; other++) {
        try {
            select_latch(d, other);
            return;
        } catch (unreachable) {
        }
    }
    throw "bus conflict: no ROM byte lets a chip-select value other than 0 through, so the CHR ROM cannot be checked";
}

// The chip-select value that enables this cartridge's CHR ROM.
function chr_enable(d)
{
    for (local value = 0; value < CHIP_SELECTS; value++) {
        select_latch(d, value);
        local first = ppu_peek(d, CHR_WINDOW, CHR_SIZE);
        if (floating(first))
            continue;
        switch_off(d, value);
        select_latch(d, value);
        if (same_bytes(ppu_peek(d, CHR_WINDOW, CHR_SIZE), first))
            return value;
    }
    throw "the CHR ROM answers to none of the four chip-select values: not a mapper 185 board, or a bad contact";
}

// A 16 KiB PRG is mirrored into both halves.
function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw "mapper 185 boards hold at most 32 KiB of PRG";
    cpu_read(d, size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW, size);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw "mapper 185 boards hold 8 KiB of CHR";
    select_latch(d, chr_enable(d));
    ppu_read(d, CHR_WINDOW, size);
}
