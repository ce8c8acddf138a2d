// Mapper 121: Kasheng A9711 and A9713 boards (the list's kay), an MMC3 clone
// with a copy protection, up to 512 KiB PRG and 512 KiB CHR.
// The protection can take over the banks at $A000-$FFFF; a write to $8003
// with an index it does not know ($00) gives them back to the MMC3 (and
// writes $00 to $8000 too). PRG is then read through R6 and R7.
// The two boards reach 512 KiB differently, which the cartridge shows:
// - A9713 has 512 KiB of PRG and an outer register at $5180 whose bit 7 is
//   PRG A18 and CHR A18; it moves the PRG window.
// - A9711 has 256 KiB of PRG; on its 512 KiB CHR board, CHR A18 follows PPU
//   A12, so the left pattern table shows the first 256 KiB and the right one
//   the second, whatever the banks say.
// Documentation: nesdev wiki, "INES Mapper 121".

board <- { name = "Kasheng A9711/A9713", prg_max = 0x80000, chr_max = 0x80000, ram_max = 0 };

const REG_OUTER = 0x5180;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_PROTECTION_INDEX = 0x8003;
const PROTECTION_OFF = 0x00;
const OUTER_HIGH = 0x80;

const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;
const R6 = 6;
const R7 = 7;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_HALF = 0x1000;
const CHR_STEP = 0x2000;
const BLOCK = 0x40000;

function map_prg(d, step)
{
    cpu_write(d, REG_PROTECTION_INDEX, PROTECTION_OFF,
                 REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
}

// 4 KiB at PPU $0000 (R0, R1) and 4 KiB at PPU $1000 (R2-R5), in 1 KiB units.
function map_left(d, first)
{
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first, REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2);
}

function map_right(d, first)
{
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, first,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, first + 1,
                 REG_BANK_SELECT, R4, REG_BANK_DATA, first + 2,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, first + 3);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// True on an A9713: its outer register moves the left pattern table, which
// on an A9711 always shows the first 256 KiB. Games repeat tiles and pad
// banks alike, so every 4 KiB of the first half is compared and one
// difference settles it. Where none differs the two halves of CHR are the
// same, and reading the A9711 way gives the right bytes on either board.
function has_outer_register(d)
{
    local moved = false;
    for (local first = 0; first < BLOCK / 0x400 && !moved; first += 4) {
        map_left(d, first);
        cpu_write(d, REG_OUTER, 0);
        local low = ppu_peek(d, 0x0000, CHR_HALF);
        cpu_write(d, REG_OUTER, OUTER_HIGH);
        moved = !same_bytes(low, ppu_peek(d, 0x0000, CHR_HALF));
    }
    cpu_write(d, REG_OUTER, 0);
    return moved;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Kasheng A9711/A9713", 512);
    for (local at = 0; at < size; at += PRG_STEP) {
        if (at % BLOCK == 0)
            cpu_write(d, REG_OUTER, at / BLOCK ? OUTER_HIGH : 0);
        map_prg(d, (at % BLOCK) / PRG_STEP);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Kasheng A9711/A9713", 512);
    // The A9713's outer register powers on undefined; on the A9711 $5180
    // reaches only the protection.
    cpu_write(d, REG_OUTER, 0);
    local outer = size > BLOCK && has_outer_register(d);
    if (size > BLOCK)
        print(outer ? tr("Kasheng A9713: CHR A18 from the outer register.")
                    : tr("Kasheng A9711: CHR A18 follows PPU A12 (left table: first half, right table: second half)."));
    for (local at = 0; at < size; at += CHR_STEP) {
        local high = at >= BLOCK;
        local first = (at % BLOCK) / 0x400;
        if (outer) {
            cpu_write(d, REG_OUTER, high ? OUTER_HIGH : 0);
            map_left(d, first);
            map_right(d, first + 4);
            ppu_read(d, 0x0000, CHR_STEP);
        } else {
            // Each half of the chip shows only through its own pattern table.
            local half = high ? 0x1000 : 0x0000;
            foreach (part in [0, 4]) {
                if (high)
                    map_right(d, first + part);
                else
                    map_left(d, first + part);
                ppu_read(d, half, CHR_HALF);
            }
        }
    }
}
