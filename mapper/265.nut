// Mapper 265: T-262 multicarts, up to 2 MiB PRG and 8 KiB of CHR-RAM.
// A write to $8000-$FFFF latches its address and its data. Address bits 5-6
// and 8-9 select the 128 KiB outer bank, bit 7 set mirrors one 16 KiB inner
// bank at $8000 and $C000 (NROM-128), bit 13 would lock the address bits
// until a console reset and stays clear, so the whole ROM reads in one pass.
// Data bits 0-2 select the 16 KiB inner bank.
// Documentation: nesdev wiki, "NES 2.0 Mapper 265".

board <- { name = "T-262 multicart", prg_max = 0x200000, chr_max = 0, ram_max = 0 };

const LATCH_BASE = 0x8000;
const LATCH_NROM_128 = 0x0080;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const INNER_BANKS = 8;

// The latch address for the 128 KiB outer bank n.
function latch_address(outer)
{
    return LATCH_BASE | LATCH_NROM_128 | (outer & 0x03) << 5 | ((outer >> 2) & 0x03) << 8;
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "T-262 multicart", 2048);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, latch_address(bank / INNER_BANKS), bank % INNER_BANKS);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
