// Mapper 7: AxROM boards (ANROM, AMROM, AOROM) with up to 256 KiB PRG in
// 32 KiB banks and CHR-RAM. Any write to $8000-$FFFF selects the PRG bank
// with its low three bits; bit 4 picks the one-screen nametable.

const REG_BANK = 0x8000;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;

function read_prg_bank(d, bank)
{
    cpu_write(d, REG_BANK, bank);
    cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
}

function cpu_dump(d, size, crc)
{
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++)
        read_prg_bank(d, bank);
}
