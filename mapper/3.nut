// Mapper 3: CNROM boards with 16 or 32 KiB PRG at $8000 and up to 32 KiB CHR
// in 8 KiB banks. Any write to $8000-$FFFF selects the CHR bank.

const REG_CHR_BANK = 0x8000;

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const PRG_MAX = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

// A 16 KiB PRG is mirrored into both halves.
function cpu_dump(d, size, crc)
{
    if (size > PRG_MAX)
        throw "CNROM holds at most 32 KiB of PRG";
    cpu_read(d, size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW, size);
}

function read_chr_bank(d, bank)
{
    cpu_write(d, REG_CHR_BANK, bank);
    ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
}

function ppu_dump(d, size, crc)
{
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++)
        read_chr_bank(d, bank);
}
