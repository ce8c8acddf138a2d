// Mapper 232: Camerica BF9096 (Quattro) boards, up to 256 KiB PRG as four
// 64 KiB blocks of four 16 KiB pages, and 8 KiB of CHR-RAM. A register at
// $8000-$BFFF selects the block (bits 3-4), one at $C000-$FFFF the page shown
// at $8000 (bits 0-1); $C000-$FFFF shows the block's last page. Both power on
// undefined, so no window is fixed. No bus conflicts (the ASIC keeps the ROM
// off the bus while a register is written).
// The Aladdin Deck Enhancer's wiring swaps the block bits (bit 4 drives A16,
// bit 3 A17). Which register bit moves the window tells the wirings apart on a
// 128 KiB chip, where one of them reaches nothing; on a 256 KiB chip both
// bits move it and the two wirings only exchange blocks 1 and 2, which no
// probe can see: the dump then takes the BF9096's order.
// Sources differ on the block bits: one revision of the register description
// gives bits 4-5; the ASIC's pinout has D0-D4 only, so bits 3-4 are used.

board <- { name = "Camerica BF9096 (Quattro)", prg_max = 0x40000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_PAGE_SIZE = 0x4000;
const BLOCK_SIZE = 0x10000;
const PAGES_PER_BLOCK = 4;
const REG_BLOCK = 0x8000;
const REG_PAGE = 0xC000;
const FIXED_PAGE = 0xC000;
const BLOCK_BIT_3 = 0x08;
const BLOCK_BIT_4 = 0x10;
const SAMPLE = 0x100;

function window_sample(d)
{
    return [cpu_peek(d, PRG_WINDOW, SAMPLE), cpu_peek(d, FIXED_PAGE + PRG_PAGE_SIZE / 2, SAMPLE)];
}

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

// True when bit 4 is A16: bit 3 leaves the window where it was and bit 4
// moves it.
function block_bits_swapped(d)
{
    cpu_write(d, REG_PAGE, 0);
    cpu_write(d, REG_BLOCK, 0);
    local first = window_sample(d);
    cpu_write(d, REG_BLOCK, BLOCK_BIT_3);
    local bit_3 = window_sample(d);
    cpu_write(d, REG_BLOCK, BLOCK_BIT_4);
    local bit_4 = window_sample(d);
    return same_samples(bit_3, first) && !same_samples(bit_4, first);
}

function block_value(block, swapped)
{
    if (swapped)
        return ((block & 1) ? BLOCK_BIT_4 : 0) | ((block & 2) ? BLOCK_BIT_3 : 0);
    return ((block & 1) ? BLOCK_BIT_3 : 0) | ((block & 2) ? BLOCK_BIT_4 : 0);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Camerica BF9096", 256);
    local swapped = block_bits_swapped(d);
    // The image is right for its header either way (blocks in the order the
    // register selects them); only a comparison with a dump in chip order
    // would differ, so the user is told.
    if (size > 2 * BLOCK_SIZE)
        print(tr("Camerica BF9096: on a 256 KiB board the Aladdin wiring looks like the Quattro one; the blocks are "
                 + "in register order, which plays as mapper 232, but an Aladdin cartridge's blocks 1 and 2 are "
                 + "exchanged against a dump in chip order."));
    for (local at = 0; at < size; at += PRG_PAGE_SIZE) {
        local page = (at / PRG_PAGE_SIZE) % PAGES_PER_BLOCK;
        if (page == 0)
            cpu_write(d, REG_BLOCK, block_value(at / BLOCK_SIZE, swapped));
        cpu_write(d, REG_PAGE, page);
        cpu_read(d, PRG_WINDOW, PRG_PAGE_SIZE);
    }
}
