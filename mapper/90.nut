// Mapper 90: J.Y. Company ASIC boards with ROM nametables jumpered off (the
// list's jyc_a), up to 2 MiB PRG and 2 MiB CHR.
// $D000 selects the banking modes: $04 gives one 32 KiB PRG bank at $8000,
// chosen by $8003 within a 512 KiB outer bank, and one 8 KiB CHR bank,
// chosen by $9000 (low byte) and $A000 (high byte). $D003 bits 1-2 are the
// outer PRG bank (PRG A19-A20); with bit 5 set the CHR bank is masked to
// 512 KiB and bits 3-4 are CHR A19-A20. Bit 7 (automatic MMC4-like CHR
// switching) stays clear. The registers decode only up to $x7FF and are
// written at their base addresses.
// Documentation: nesdev wiki, "J.Y. Company ASIC".

board <- { name = "J.Y. Company ASIC", prg_max = 0x200000, chr_max = 0x200000, ram_max = 0 };

const REG_PRG_32K = 0x8003;
const REG_CHR_LOW = 0x9000;
const REG_CHR_HIGH = 0xA000;
const REG_MODE = 0xD000;
const REG_OUTER = 0xD003;

const MODE_32K_PRG_8K_CHR = 0x04;
const OUTER_CHR_512K = 0x20;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const PRG_BANKS_PER_OUTER = 16;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const CHR_BANKS_PER_OUTER = 64;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "J.Y. Company", 2048);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        local outer = bank / PRG_BANKS_PER_OUTER;
        cpu_write(d, REG_MODE, MODE_32K_PRG_8K_CHR, REG_OUTER, OUTER_CHR_512K | outer << 1,
                     REG_PRG_32K, bank % PRG_BANKS_PER_OUTER);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "J.Y. Company", 2048);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        local outer = bank / CHR_BANKS_PER_OUTER;
        cpu_write(d, REG_MODE, MODE_32K_PRG_8K_CHR, REG_OUTER, OUTER_CHR_512K | outer << 3,
                     REG_CHR_LOW, bank % CHR_BANKS_PER_OUTER, REG_CHR_HIGH, 0);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
