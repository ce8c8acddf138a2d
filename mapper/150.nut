// Mapper 150: Sachen SA-015/SA-630 boards, an eight-register ASIC marked
// "74LS374N", up to 128 KiB PRG in 32 KiB banks and 64 KiB CHR in 8 KiB banks.
// $4100 selects a register, $4101 writes it (mask $C101): R5 bits 0-1 are
// PRG A15-A16, R4 bit 0 is CHR A15, R6 bits 0-1 are CHR A13-A14. The
// registers are outside ROM space, so there is no bus conflict.
// Documentation: nesdev wiki, "INES Mapper 150".

board <- { name = "Sachen SA-015 (74LS374N)", prg_max = 0x20000, chr_max = 0x10000, ram_max = 0 };

const REG_INDEX = 0x4100;
const REG_DATA = 0x4101;
const R4_CHR_HIGH = 4;
const R5_PRG = 5;
const R6_CHR_LOW = 6;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function set_register(d, number, value)
{
    cpu_write(d, REG_INDEX, number, REG_DATA, value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sachen SA-015", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        set_register(d, R5_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Sachen SA-015", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        set_register(d, R6_CHR_LOW, bank & 0x03);
        set_register(d, R4_CHR_HIGH, (bank >> 2) & 0x01);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
