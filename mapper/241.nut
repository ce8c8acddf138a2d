// Mapper 241: BxROM-like boards with 8 KiB of WRAM at $6000 (battery-backed
// on most), up to 1 MiB PRG in 32 KiB banks and 8 KiB of CHR-RAM: the
// TXC "Commandos" boards and the educational computer cartridges of the list.
// A write anywhere in $8000-$FFFF selects the 32 KiB bank. The page says the
// board has no bus conflicts, but nothing is lost by writing each value over
// a ROM byte that lets it through, so a board that had them reads right too.
// Mirroring is wired. The latch powers on undefined, so every
// job sets it.
// Documentation: nesdev wiki, "INES Mapper 241".

board <- { name = "BxROM with WRAM", prg_max = 0x100000, chr_max = 0, ram_max = 0x2000 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const RAM_WINDOW = 0x6000;
const BUS_END = 0x10000;
const SEARCH_STEP = 0x200;

// An address in the current bank whose ROM byte lets value through unchanged.
function latch_address(d, value)
{
    for (local block = PRG_WINDOW; block < BUS_END; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    throw tr("bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely", value);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "BxROM with WRAM", 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(d, bank), bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The RAM is always enabled; the same call reads or writes it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "BxROM with WRAM", 8);
    ram_read_write(d, RAM_WINDOW, size);
}
