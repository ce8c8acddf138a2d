// Mapper 58: NROM/CNROM multicarts with an address latch (the list's
// bmc_gkb), up to 128 KiB PRG and 64 KiB CHR.
// A write anywhere in $8000-$FFFF latches its address; the data is not used.
// Bits 0-2 are PRG A14-A16 (bit 6 clear: 32 KiB at $8000, PRG A14 from the
// CPU), bits 3-5 are CHR A13-A15.
// Documentation: nesdev wiki, "INES Mapper 058".

board <- { name = "NROM/CNROM multicart (GKB)", prg_max = 0x20000, chr_max = 0x10000, ram_max = 0 };

const LATCH_BASE = 0x8000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "GKB multicart", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, LATCH_BASE | bank << 1, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "GKB multicart", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        cpu_write(d, LATCH_BASE | bank << 3, 0);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
