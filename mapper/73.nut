// Mapper 73: Konami VRC3 (Salamander), up to 128 KiB PRG in 16 KiB banks and
// CHR-RAM. A write to $F000-$FFFF selects the bank at $8000 (bits 0-2); the
// last bank stays fixed at $C000. $8000-$EFFF hold the IRQ counter. The
// 8 KiB of RAM at $6000 is work RAM without a battery, so there is no save.
// Sources differ on the bank bits: older notes give four (256 KiB), the
// current description three (128 KiB, as on Salamander); the script follows
// the latter.

board <- { name = "Konami VRC3", prg_max = 0x20000, chr_max = 0, ram_max = 0 };

const REG_PRG = 0xF000;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "VRC3", 128);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
