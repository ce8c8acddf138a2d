// Mapper 184: Sunsoft-1 boards, 16 or 32 KiB of PRG that is not banked and
// up to 32 KiB CHR in 4 KiB banks, no RAM. One register anywhere in
// $6000-$7FFF: bits 0-2 select the CHR bank at PPU $0000, bits 4-5 the one
// at $1000, whose bank number always has bit 2 set; so every bank is read
// through PPU $0000. The register is undefined at power-on.

board <- { name = "Sunsoft-1", prg_max = 0x8000, chr_max = 0x8000, ram_max = 0 };

const REG_CHR = 0x6000;
const PRG_WINDOW = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK = 0x1000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Sunsoft-1", 32);
    cpu_read(d, PRG_WINDOW, size);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Sunsoft-1", 32);
    for (local bank = 0; bank * CHR_BANK < size; bank++) {
        cpu_write(d, REG_CHR, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK);
    }
}
