// Mapper 227: address-latch multicarts (1200-in-1 and relatives, PCB
// 810449-C-A1) and the Chinese RPG boards that share the latch (Waixing
// FW-01), up to 1 MiB PRG, 8 KiB of CHR-RAM and, on the RPG boards, 8 KiB of
// battery-backed RAM at $6000.
// A write anywhere in $8000-$FFFF latches its address; the data is not used.
// With bits 0 and 7 set the board maps 32 KiB at $8000 (NROM-256): bits 3-4
// are PRG A15-A16, bits 5-6 PRG A17-A18, bit 8 PRG A19. Bit 10 would put the
// solder pads on the data bus and stays clear.
// Documentation: nesdev wiki, "INES Mapper 227".

board <- { name = "810449-C-A1 multicart", prg_max = 0x100000, chr_max = 0, ram_max = 0x2000 };

const LATCH_BASE = 0x8000;
const LATCH_NROM_256 = 0x0081;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const RAM_WINDOW = 0x6000;

// The latch address that maps 32 KiB bank n.
function latch_address(bank)
{
    return LATCH_BASE | LATCH_NROM_256 | (bank & 0x03) << 3 | ((bank >> 2) & 0x03) << 5 | ((bank >> 4) & 0x01) << 8;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "810449-C-A1", 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(bank), 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The RAM is always enabled; the same call reads or writes it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "810449-C-A1", 8);
    ram_read_write(d, RAM_WINDOW, size);
}
