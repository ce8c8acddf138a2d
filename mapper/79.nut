// Mapper 79: AVE NINA-03/06 boards, up to 64 KiB PRG in 32 KiB banks and up to
// 64 KiB CHR in 8 KiB banks. The register is decoded at $4100-$5FFF wherever
// A8 is set (address mask $E100): bit 3 selects the PRG bank, bits 0-2 the
// CHR bank. Older notes give the register more PRG and CHR bits; no board
// with more than 64 KiB of either is known, so the script stays within the
// four bits the NINA boards carry. No bank is fixed and the register powers
// on undefined: every job sets it. The register is outside ROM space, so
// there is no bus conflict.

board <- { name = "NINA-03/06", prg_max = 0x10000, chr_max = 0x10000, ram_max = 0 };

const REG_BANK = 0x4100;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function select_banks(d, prg, chr)
{
    cpu_write(d, REG_BANK, (prg << 3) | chr);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "NINA-03/06", 64);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_banks(d, bank, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "NINA-03/06", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_banks(d, 0, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
