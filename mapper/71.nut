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

// Size detection: bank n shows bank 0 again once n passes the chip's size
// (the unwired address lines wrap). Two samples a bank, at its start and in
// its middle, and the check of bank 2n-1 against bank n-1, keep a game whose
// banks repeat some data from being cut short.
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

function prg_sample(d, bank)
{
    select_bank(d, bank);
    return [cpu_peek(d, PRG_WINDOW, SAMPLE), cpu_peek(d, PRG_WINDOW + PRG_BANK_SIZE / 2, SAMPLE)];
}

function prg_size(d)
{
    return count_banks(d, prg_sample, board.prg_max / PRG_BANK_SIZE) * PRG_BANK_SIZE;
}

// Camerica boards carry CHR-RAM.
function chr_size(d)
{
    return 0;
}
