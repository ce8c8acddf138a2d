// Mapper 184: Sunsoft-1 boards, 16 or 32 KiB of PRG that is not banked and
// up to 32 KiB CHR in 4 KiB banks, no RAM. One register anywhere in
// $6000-$7FFF: bits 0-2 select the CHR bank at PPU $0000, bits 4-5 the one
// at $1000, whose bank number always has bit 2 set; so every bank is read
// through PPU $0000. The register is undefined at power-on.

board <- { name = "Sunsoft-1", prg_max = 0x8000, chr_max = 0x8000, ram_max = 0 };

const REG_CHR = 0x6000;
const PRG_WINDOW = 0x8000;
const PRG_HALF = 0x4000;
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

// Size detection: bank n shows bank 0 again once n passes the chip's size
// (the unwired address lines wrap). Two samples a bank, past its first bytes
// and in its middle, and the check of bank 2n-1 against bank n-1, keep a game
// whose banks repeat some data from being cut short.
const SAMPLE = 0x100;

function same_samples(a, b)
{
    foreach (i, part in a) {
        local other = b[i];
        foreach (j, byte in part)
            if (byte != other[j])
                return false;
    }
    return true;
}

function count_banks(d, sample, max_banks)
{
    local first = sample(d, 0);
    for (local n = 1; n < max_banks; n *= 2) {
        if (same_samples(sample(d, n), first) && same_samples(sample(d, 2 * n - 1), sample(d, n - 1)))
            return n;
    }
    return max_banks;
}

function chr_sample(d, bank)
{
    cpu_write(d, REG_CHR, bank);
    return [ppu_peek(d, CHR_WINDOW, SAMPLE), ppu_peek(d, CHR_WINDOW + CHR_BANK / 2, SAMPLE)];
}

// 16 KiB of PRG shows the same bytes at $8000 and $C000.
function prg_size(d)
{
    local low = [cpu_peek(d, PRG_WINDOW + SAMPLE, SAMPLE), cpu_peek(d, PRG_WINDOW + PRG_HALF / 2, SAMPLE)];
    local high = [cpu_peek(d, PRG_WINDOW + PRG_HALF + SAMPLE, SAMPLE),
                  cpu_peek(d, PRG_WINDOW + PRG_HALF + PRG_HALF / 2, SAMPLE)];
    return same_samples(low, high) ? PRG_HALF : 2 * PRG_HALF;
}

function chr_size(d)
{
    return count_banks(d, chr_sample, board.chr_max / CHR_BANK) * CHR_BANK;
}
