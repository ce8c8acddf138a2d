// Mapper 163: Nanjing FC-001 boards, up to 2 MiB PRG in 32 KiB banks, 8 KiB of
// CHR-RAM and 8 KiB of battery-backed RAM at $6000.
// The 32 KiB bank is PRG A15-A18 from $5000 bits 0-3 and PRG A19-A20 from
// $5200 bits 0-1 (registers decoded with mask $FF00). The mode register at
// $5300 powers on 0, which forces PRG A15-A16 high and can swap D0 and D1 of
// the bank writes; $04 takes both bank registers as written, so the script
// sets it before every bank, and leaves $5000 bit 7 (the automatic CHR-RAM
// switch) clear. The feedback registers at $5100-$5101 are a copy protection
// that the dump does not touch.
// 1 MiB boards tie the chip's A19 to both PRG A19 and A20, so only $5200
// values 0 and 3 drive it cleanly; 1 or 2 set the two outputs against each
// other. On such a board the bank with both bits set shows what one of the
// single-bit banks shows, and the script then reads the upper half with both
// bits set, so a 2 MiB read repeats the 1 MiB chip, as the size check expects.
// Documentation: nesdev wiki, "INES Mapper 163".

board <- { name = "Nanjing FC-001", prg_max = 0x200000, chr_max = 0, ram_max = 0x2000 };

const REG_PRG_LOW = 0x5000;
const REG_PRG_HIGH = 0x5200;
const REG_MODE = 0x5300;
const MODE_PLAIN = 0x04;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const RAM_WINDOW = 0x6000;

const A19_BANK = 0x10;
const A20_BANK = 0x20;
const SAMPLE = 0x100;

function select_bank(d, bank)
{
    cpu_write(d, REG_MODE, MODE_PLAIN, REG_PRG_LOW, bank & 0x0F, REG_PRG_HIGH, (bank >> 4) & 0x03);
}

function window_sample(d, bank)
{
    select_bank(d, bank);
    local samples = [];
    // Off the starts, middles and ends of 8 KiB pages, which games often
    // share between banks; the last lies in the bank's final 8 KiB.
    foreach (at in [0x0400, 0x4400, 0x7400])
        samples.append(cpu_peek(d, PRG_WINDOW + at, SAMPLE));
    return samples;
}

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

// True when A19 and A20 drive one ROM line (the 1 MiB wiring). The last
// bank of each quarter is compared: a repeated game differs there first.
function a20_tied_to_a19(d)
{
    local top = A19_BANK | A20_BANK | 0x0F;
    local both = window_sample(d, top);
    return same_samples(both, window_sample(d, top & ~A20_BANK))
        || same_samples(both, window_sample(d, top & ~A19_BANK));
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Nanjing FC-001", 2048);
    local tied = size > A19_BANK * PRG_BANK_SIZE && a20_tied_to_a19(d);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        local upper = (bank & A19_BANK) ? (A19_BANK | A20_BANK) : 0;
        select_bank(d, tied ? (bank & 0x0F) | upper : bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The RAM is always enabled; the same call reads or writes it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Nanjing FC-001", 8);
    ram_read_write(d, RAM_WINDOW, size);
}
