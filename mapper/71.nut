// Mapper 71: Camerica / Codemasters boards with up to 256 KiB PRG in 16 KiB
// banks and 8 KiB of CHR-RAM. BF9093: a register at $C000-$FFFF selects the
// bank at $8000 (bits 0-3); the last bank stays fixed at $C000. BF9097 (Fire
// Hawk) has three bank bits (128 KiB) and a one-screen select at $8000-$9FFF,
// which a dump leaves alone. A write at $E000-$FFFF also reaches the latch
// behind the lockout defeat (its A0), so the bank goes to $C000.
// The ASIC drives the ROM's chip enable and keeps it off the bus while a
// register is written: no bus conflicts (an early register description left
// this open; the later one and the pinout, with R/W and the ROM's /CE on the
// ASIC, agree).

board <- { name = "Camerica BF9093/BF9097", prg_max = 0x40000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const REG_BANK = 0xC000;

function select_bank(d, bank)
{
    cpu_write(d, REG_BANK, bank);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Camerica BF9093", 256);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
