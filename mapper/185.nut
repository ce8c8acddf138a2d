// Mapper 185: CNROM boards whose 8 KiB CHR ROM is a copy-protection chip. Its
// two chip-select inputs take bits 0-1 of the latch, and it drives the PPU bus
// only for the one value it was made for, which differs per game (Bird Week
// $0F, B-Wings $33, Mighty Bomb Jack $11, Sansuu 1/2 Nen and Othello $22,
// Sansuu 3 Nen $FF, Spy vs Spy $21, Seicross v2 $20: the low two bits are 3,
// 3, 1, 2, 3, 1, 0). Bits 4-5 only feed the security diodes.
// The script does not go by the title: it reads the CHR under each value the
// latch can take and keeps the one whose bytes differ from every other
// value's and come back the same once it is selected again. What an undriven
// PPU bus answers is not documented for the reader, so that comparison of
// states decides. Only where the ROM lets just two values through can it not:
// then the one whose bytes look like a console's floating bus (each byte the
// low byte of its address, or one byte throughout) is taken for the off
// state, and if neither or both do, the dump stops rather than guess.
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
    throw tr("bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely", value);
}

function select_latch(d, value)
{
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, value), value);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// What a console's disabled chip leaves on the bus: the address's low byte,
// or one value throughout.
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

// The chip-select value that enables this cartridge's CHR ROM.
function chr_enable(d)
{
    local reads = [];
    local reachable = 0;
    for (local value = 0; value < CHIP_SELECTS; value++) {
        try {
            select_latch(d, value);
            reads.push(ppu_peek(d, CHR_WINDOW, CHR_SIZE));
            reachable++;
        } catch (unreachable) {
            reads.push(null);
        }
    }
    local found = [];
    foreach (value, bytes in reads) {
        if (bytes == null)
            continue;
        local alone = true;
        foreach (other, other_bytes in reads)
            if (other != value && other_bytes != null && same_bytes(other_bytes, bytes))
                alone = false;
        if (!alone)
            continue;
        select_latch(d, value);
        if (same_bytes(ppu_peek(d, CHR_WINDOW, CHR_SIZE), bytes))
            found.push(value);
    }
    if (found.len() == 2 && reachable == 2) {
        local chip = [];
        foreach (value in found)
            if (!floating(reads[value]))
                chip.push(value);
        if (chip.len() == 1)
            found = chip;
    }
    if (found.len() == 1)
        return found[0];
    if (found.len() == 0)
        throw tr("the CHR ROM answers to none of the four chip-select values: not a mapper 185 board, or a bad contact");
    throw tr("the CHR ROM cannot be told from the empty bus with the values the ROM lets through: this cartridge cannot be dumped safely");
}

// A 16 KiB PRG is mirrored into both halves.
function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "mapper 185", 32);
    cpu_read(d, size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW, size);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("mapper 185 boards hold 8 KiB of CHR");
    select_latch(d, chr_enable(d));
    ppu_read(d, CHR_WINDOW, size);
}
