// Mapper 86: Jaleco JF-13 (Moero!! Pro Yakyuu), 128 KiB PRG in 32 KiB banks and
// 64 KiB CHR in 8 KiB banks. The bank register sits at $6000-$6FFF: bits 4-5
// PRG, bits 0-1 and 6 CHR (bit 6 is CHR A15). $7000-$7FFF starts the speech
// chip and is left alone. The register also answers at $E000-$EFFF (its
// decoder ignores M2), so the script never writes into ROM space.
// No bank is fixed and the register powers on undefined: every job sets it.

board <- { name = "Jaleco JF-13", prg_max = 0x20000, chr_max = 0x10000, ram_max = 0 };

const REG_BANK = 0x6000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function select_banks(d, prg, chr)
{
    cpu_write(d, REG_BANK, (prg << 4) | (chr & 3) | ((chr & 4) << 4));
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "JF-13", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 holds at most %2 KiB of CHR", "JF-13", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
