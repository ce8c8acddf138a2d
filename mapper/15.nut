// Mapper 15: K-1029/K-1030P multicarts and the Waixing boards that share
// their latch (the list's waixing_wxzs2), up to 1 MiB PRG, 8 KiB of CHR-RAM
// and, on the Waixing boards, 8 KiB of battery-backed RAM at $6000.
// A write to $8000-$FFFF latches the data and address bits 0-1: the address
// bits select the banking mode (0: NROM-256, 32 KiB at $8000 with PRG A14
// from the CPU), data bits 0-5 are PRG A14-A19. The script reads in mode 0
// with even 16 KiB bank numbers.
// Documentation: nesdev wiki, "INES Mapper 015".

board <- { name = "K-1029 (100-in-1 Contra Function 16)", prg_max = 0x100000, chr_max = 0, ram_max = 0x2000 };

const REG_LATCH_NROM_256 = 0x8000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const RAM_WINDOW = 0x6000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "K-1029", 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_LATCH_NROM_256, bank << 1);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The RAM is always enabled; the same call reads or writes it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "K-1029", 8);
    ram_read_write(d, RAM_WINDOW, size);
}
