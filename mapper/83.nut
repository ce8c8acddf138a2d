// Mapper 83: Cony/Yoko single-game boards (the list's cony1k), up to 256 KiB
// PRG and 256 KiB CHR in 1 KiB banks.
// Registers decode on A8-A9 and low address bits: $8100 is the mode register
// (bits 3-4 = 2: four 8 KiB PRG registers), $8000 the PRG base (PRG A18 and
// up, left 0), $8300-$8302 the 8 KiB PRG banks at $8000, $A000 and $C000,
// $8310-$8317 the 1 KiB CHR banks.
// The NC-24 boards (512 KiB of CHR) wire the chip so that only four CHR
// registers reach the chip in 2 KiB steps; the script tells them by
// register 2 not moving PPU $0800, and refuses them rather than read a
// scrambled half.
// Documentation: nesdev wiki, "INES Mapper 083".

board <- { name = "Cony/Yoko", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0 };

const REG_PRG_BASE = 0x8000;
const REG_MODE = 0x8100;
const REG_PRG_8K = 0x8300;
const REG_CHR_1K = 0x8310;
const MODE_8K_PRG = 0x10;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const CHR_BANK = 0x400;
const PROBE_WINDOW = 0x0800;
const PROBE = 0x40;

function map_chr(d, first)
{
    for (local slot = 0; slot < 8; slot++)
        cpu_write(d, REG_CHR_1K + slot, first + slot);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// True when CHR register 2 moves PPU $0800, as on the 1 KiB-bank boards.
function chr_in_1k_banks(d)
{
    map_chr(d, 0);
    cpu_write(d, REG_CHR_1K + 2, 0);
    local first = ppu_peek(d, PROBE_WINDOW, PROBE);
    for (local bank = 1; bank * CHR_BANK < board.chr_max; bank++) {
        cpu_write(d, REG_CHR_1K + 2, bank);
        if (!same_bytes(ppu_peek(d, PROBE_WINDOW, PROBE), first))
            return true;
    }
    return false;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Cony/Yoko", 256);
    cpu_write(d, REG_MODE, MODE_8K_PRG, REG_PRG_BASE, 0);
    for (local step = 0; step * PRG_STEP < size; step++) {
        cpu_write(d, REG_PRG_8K, step * 2, REG_PRG_8K + 1, step * 2 + 1);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Cony/Yoko", 256);
    if (!chr_in_1k_banks(d))
        throw tr("this Cony board banks its CHR in 2 KiB steps (a 512 KiB NC-24 board, or blank CHR), which this script does not read");
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step * 8);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
