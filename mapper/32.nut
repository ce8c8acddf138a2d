// Mapper 32: Irem G-101 boards, up to 256 KiB PRG in 8 KiB banks and up to
// 256 KiB CHR in 1 KiB banks. Registers (address mask $F007): $8000 PRG bank
// at $8000 or $C000 by the PRG mode, $9000 bit 1 the PRG mode (bit 0
// mirroring), $A000 PRG bank at $A000, $B000-$B007 the eight CHR banks. The
// last bank is fixed at $E000; everything else powers on undefined.
// Major League (submapper 1) wires CIRAM A10 for one-screen mirroring and,
// by the nesdev page, leaves the PRG mode register unconnected (kevtris's
// submapper list names only the mirroring). The $A000 window moves the same
// way in both modes and on both wirings, so the PRG is read through it alone
// and the script need not find out which board it has.

board <- { name = "Irem G-101", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0 };

const REG_PRG_A000 = 0xA000;
const REG_MODE = 0x9000;
const REG_CHR = 0xB000;
const PRG_WINDOW = 0xA000;
const PRG_BANK_SIZE = 0x2000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const CHR_REGISTERS = 8;

function select_prg(d, bank)
{
    cpu_write(d, REG_MODE, 0, REG_PRG_A000, bank);
}

// One 8 KiB stretch of CHR through the eight 1 KiB registers.
function select_chr(d, bank)
{
    for (local i = 0; i < CHR_REGISTERS; i++)
        cpu_write(d, REG_CHR + i, bank * CHR_REGISTERS + i);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "G-101", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_prg(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "G-101", 256);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_chr(d, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
