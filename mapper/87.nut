// Mapper 87: Jaleco J87 boards (JF-05 to JF-10 and the Konami/Taito boards
// wired alike) with 16 or 32 KiB PRG, fixed, and up to 32 KiB CHR in 8 KiB
// banks. The bank register sits at $6000-$7FFF (so there is no save RAM and
// no bus conflict) and takes the bank number with its two bits swapped:
// bit 0 drives CHR A14, bit 1 CHR A13.

board <- { name = "Jaleco J87", prg_max = 0x8000, chr_max = 0x8000, ram_max = 0 };

const REG_BANK = 0x6000;
const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function select_chr(d, bank)
{
    cpu_write(d, REG_BANK, ((bank & 1) << 1) | ((bank >> 1) & 1));
}

// A 16 KiB PRG is mirrored into both halves.
function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "J87", 32);
    cpu_read(d, size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW, size);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "J87", 32);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_chr(d, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
