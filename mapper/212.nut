// Mapper 212: Super HiK 300-in-1 multicarts, a discrete address latch, up to
// 128 KiB PRG and 64 KiB CHR.
// A write anywhere in $8000-$FFFF latches its address: A0-A2 select the 8 KiB
// CHR bank and the 16 KiB PRG bank; with A14 set, A1-A2 select a 32 KiB PRG
// bank instead. The data is not used, so a bus conflict cannot change the
// bank.
// Documentation: nesdev wiki, "INES Mapper 212".

board <- { name = "Super HiK 300-in-1", prg_max = 0x20000, chr_max = 0x10000, ram_max = 0 };

const REG_LATCH = 0x8000;
const LATCH_32K = 0x4000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Super HiK 300-in-1", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_LATCH | LATCH_32K | bank << 1, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Super HiK 300-in-1", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_LATCH | bank, 0);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
