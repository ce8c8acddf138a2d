// Mapper 140: Jaleco JF-11 and JF-14 boards, up to 128 KiB PRG in 32 KiB banks
// and up to 128 KiB CHR in 8 KiB banks: J87's register at $6000-$7FFF, bits in
// order, with GNROM-like PRG banking added: bits 4-5 PRG, bits 0-3 CHR. The
// register sits below the ROM (no bus conflict, no save RAM). No bank is
// fixed and the register powers on undefined: every job sets it.

board <- { name = "Jaleco JF-11/14", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

const REG_BANK = 0x6000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function select_banks(d, prg, chr)
{
    cpu_write(d, REG_BANK, (prg << 4) | chr);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "JF-11/14", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "JF-11/14", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
