// Mapper 57: GK multicarts (the list's bmc_gka), up to 128 KiB PRG and
// 128 KiB CHR.
// Two registers, told apart by A11: $8000 holds the CHR mode (bit 7: NROM)
// and CHR A16 (bit 6); $8800 holds the PRG bank (bits 5-7: 16 KiB bank, bit
// 4 clear: the same bank at $8000 and $C000), CHR A15 (bit 2) and, in NROM
// CHR mode, CHR A13-A14 (bits 0-1).
// Documentation: nesdev wiki, "INES Mapper 057".

board <- { name = "GK multicart (GKA)", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

const REG_CHR = 0x8000;
const REG_PRG_CHR = 0x8800;
const CHR_NROM_MODE = 0x80;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "GK multicart", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_PRG_CHR, bank << 5);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// 8 KiB bank n: A13-A14 in $8800 bits 0-1, A15 in $8800 bit 2, A16 in $8000 bit 6.
function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "GK multicart", 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_CHR, CHR_NROM_MODE | ((bank >> 3) & 0x01) << 6, REG_PRG_CHR, bank & 0x07);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
