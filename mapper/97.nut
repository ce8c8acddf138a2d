// Mapper 97: Irem TAM-S1 (Kaiketsu Yanchamaru): the last 16 KiB bank is
// fixed at $8000 and the register (bits 0-3) selects the bank at $C000;
// bits 6-7 set the mirroring, which a dump does not see. CHR-RAM. The window
// holding the reset vector is the switched one, so nothing there is known at
// power-on: every bank, the last included, is selected before it is read.
// The register is inside Irem's chip and should see no bus conflict; the
// sources read here do not say so outright, so a byte of the fixed bank that
// lets the value through is used where there is one.

board <- { name = "Irem TAM-S1", prg_max = 0x40000, chr_max = 0, ram_max = 0 };

const FIXED_BANK = 0x8000;
const SWITCHED_BANK = 0xC000;
const PRG_BANK_SIZE = 0x4000;
const SEARCH_STEP = 0x200;

function register_address(d, value)
{
    for (local block = FIXED_BANK; block < SWITCHED_BANK; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    return FIXED_BANK;
}

function select_bank(d, bank)
{
    cpu_write(d, register_address(d, bank), bank);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "TAM-S1", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, SWITCHED_BANK, PRG_BANK_SIZE);
    }
}
