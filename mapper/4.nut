// Mapper 4: TxROM boards with the MMC3 (TSROM, TKROM, TLROM, ...), up to
// 512 KiB PRG (1 MiB on the clones that wire all eight bank bits), 256 KiB
// CHR and 8 KiB battery-backed RAM at $6000, HKROM with the MMC6 (the same
// banking, 1 KiB of battery-backed RAM inside the chip at $7000), and
// MMC3-layout flash boards with JEDEC flash chips for PRG and CHR (512 KiB of
// PRG at most).
// Banks are set through R0..R7: write the register number to $8000, then the
// bank to $8001. The mode bits of $8000 stay clear, so R6 and R7 map 8 KiB
// PRG banks at $8000 and $A000, the second-last bank sits at $C000 and the
// last at $E000; R0 and R1 map 2 KiB CHR banks at PPU $0000 and $0800,
// R2..R5 map 1 KiB CHR banks at PPU $1000..$1C00. Nothing of the MMC3 is
// defined at power-on, so each job sets what it relies on.

board <- { name = "TxROM (MMC3)", prg_max = 0x100000, chr_max = 0x40000, ram_max = 0x2000, flash_prg_max = 0x80000 };

const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;

const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;
const R6 = 6;
const R7 = 7;

const RAM_ENABLE = 0x80;
const RAM_DISABLE = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const PRG_BANK = 0x2000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

// Flash chips: the command addresses must reach the chip while data banks
// move. On the PRG chip the fixed second-last bank (a bank number 2 modulo 4
// on every chip of 32 KiB or more) holds 0x5555 at $D555, and R7 = 1 puts
// 0x2AAA at $AAAA; data goes through R6 at $8000. On the CHR chip R2 and R3
// keep 0x5555 at PPU $1155 and 0x2AAA at $16AA; data goes through R0 and R1.
// Chips that decode fewer address lines (0x555/0x2AA) find their commands at
// the same addresses.
const PRG_UNLOCK_1 = 0xD555;
const PRG_UNLOCK_2 = 0xAAAA;
const PRG_UNLOCK_BANK_2 = 1;
const CHR_UNLOCK_1 = 0x1155;
const CHR_UNLOCK_2 = 0x16AA;
const CHR_UNLOCK_BANK_1 = 0x15;
const CHR_UNLOCK_BANK_2 = 0x0A;
const CHR_FLASH_STEP = 0x1000;
const PRG_POLL = 0xE000;

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
}

// 8 KiB of CHR at PPU $0000, counted in 1 KiB banks.
function map_chr(d, step)
{
    local first = step * 8;
    cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                 REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2,
                 REG_BANK_SELECT, R2, REG_BANK_DATA, first + 4,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, first + 5);
    cpu_write(d, REG_BANK_SELECT, R4, REG_BANK_DATA, first + 6,
                 REG_BANK_SELECT, R5, REG_BANK_DATA, first + 7);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "MMC3", 1024);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "MMC3", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The MMC6 enables its RAM with bank select bit 5 and then takes $A001 as
// read and write enables for the two 512-byte halves of $7000-$73FF (bit 7
// read and bit 6 write for the upper half, bits 5 and 4 for the lower); it has
// nothing at $6000-$6FFF (nesdev wiki, MMC6: registers). To the MMC3, $A001 =
// $F0 means "RAM on, writes refused" (MMC3: PRG RAM protect). So a pattern
// that $7000 takes with $A001 = $F0 tells an MMC6; failing that, one that
// $6000 takes with $A001 = $80 tells an MMC3 with its RAM. Each pattern is
// written twice, the second time inverted, and the old bytes are put back:
// whatever an undriven or write-protected bus shows, it cannot hold both.
const MMC6_RAM_ON = 0x20;
const MMC6_READ_WRITE = 0xF0;
const MMC6_RAM_WINDOW = 0x7000;
const MMC6_RAM_SIZE = 0x400;
const PROBE_LENGTH = 4;

function ram_answers(d, address)
{
    local kept = cpu_peek(d, address, PROBE_LENGTH);
    local answers = true;
    foreach (pattern in [[0x5A, 0xC3, 0x0F, 0x96], [0xA5, 0x3C, 0xF0, 0x69]]) {
        cpu_write(d, address, pattern[0], address + 1, pattern[1], address + 2, pattern[2], address + 3, pattern[3]);
        local seen = cpu_peek(d, address, PROBE_LENGTH);
        foreach (i, byte in pattern)
            if (seen[i] != byte)
                answers = false;
    }
    cpu_write(d, address, kept[0], address + 1, kept[1], address + 2, kept[2], address + 3, kept[3]);
    return answers;
}

function is_mmc6(d)
{
    cpu_write(d, REG_BANK_SELECT, MMC6_RAM_ON, REG_RAM_PROTECT, MMC6_READ_WRITE);
    local mmc6 = ram_answers(d, MMC6_RAM_WINDOW);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE, REG_BANK_SELECT, R0);
    if (mmc6)
        return true;
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    local mmc3 = ram_answers(d, RAM_WINDOW);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
    if (!mmc3)
        throw tr("the save RAM answers neither as an MMC3's nor as an MMC6's; check the cartridge's contacts");
    return false;
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "MMC3", 8);
    if (is_mmc6(d)) {
        if (size != MMC6_RAM_SIZE)
            throw tr("this is an MMC6 board (HKROM): its save RAM is the 1 KiB inside the chip, choose 1K");
        cpu_write(d, REG_BANK_SELECT, MMC6_RAM_ON, REG_RAM_PROTECT, MMC6_READ_WRITE);
        ram_read_write(d, MMC6_RAM_WINDOW, size);
        cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE, REG_BANK_SELECT, R0);
        return;
    }
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_PROTECT, RAM_DISABLE);
}

// JEDEC identification: maker and device code give the chip's size.
function flash_size(maker, device)
{
    local sizes = { [0xBF] = { [0xB5] = 0x20000, [0xB6] = 0x40000, [0xB7] = 0x80000 },
                    [0x01] = { [0x20] = 0x20000, [0xB0] = 0x40000, [0x34] = 0x40000, [0xA4] = 0x80000 } };
    if (!(maker in sizes) || !(device in sizes[maker]))
        return null;
    return sizes[maker][device];
}

// The size of the chip that answers the ID command, or an error before
// anything is erased. A mask ROM reads the same with and without the command.
function identify(before, id, kind, size)
{
    local chip = flash_size(id[0], id[1]);
    if (chip == null || (id[0] == before[0] && id[1] == before[1]))
        throw tr("no %1 flash chip answered the ID command: this is not a rewritable cartridge", kind);
    if (size > chip)
        throw tr("the image's %1 (%2 KiB) is larger than the flash chip (%3 KiB)", kind, size / 1024, chip / 1024);
    return chip;
}

function map_prg_unlock(d)
{
    cpu_write(d, REG_BANK_SELECT, R7, REG_BANK_DATA, PRG_UNLOCK_BANK_2);
}

function map_chr_unlock(d)
{
    cpu_write(d, REG_BANK_SELECT, R2, REG_BANK_DATA, CHR_UNLOCK_BANK_1,
                 REG_BANK_SELECT, R3, REG_BANK_DATA, CHR_UNLOCK_BANK_2);
}

prg_chip <- 0;
chr_chip <- 0;

function cpu_erase(d, size, unused)
{
    if (size > board.flash_prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "MMC3 flash", 512);
    flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
    map_prg_unlock(d);
    local before = cpu_peek(d, PRG_POLL, 2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x90);
    local id = cpu_peek(d, PRG_POLL, 2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xF0);
    prg_chip = identify(before, id, "PRG", size);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x80,
                       PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x10);
}

function ppu_erase(d, size, unused)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "MMC3", 256);
    map_chr_unlock(d);
    local before = ppu_peek(d, CHR_WINDOW, 2);
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x90);
    local id = ppu_peek(d, CHR_WINDOW, 2);
    ppu_write(d, CHR_UNLOCK_1, 0xF0);
    chr_chip = identify(before, id, "CHR", size);
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x80,
                 CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x10);
}

// A smaller image fills the chip in copies, so the fixed last banks, where
// the board starts, hold the image's last banks.
function cpu_flash(d, size, unused)
{
    map_prg_unlock(d);
    for (local at = 0; at < prg_chip; at += PRG_BANK) {
        if (at > 0 && at % size == 0)
            prg_rewind(d, size);
        cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, at / PRG_BANK);
        prg_flash(d, PRG_WINDOW, PRG_BANK);
    }
}

function ppu_flash(d, size, unused)
{
    map_chr_unlock(d);
    for (local at = 0; at < chr_chip; at += CHR_FLASH_STEP) {
        if (at > 0 && at % size == 0)
            chr_rewind(d, size);
        local first = at / 0x400;
        cpu_write(d, REG_BANK_SELECT, R0, REG_BANK_DATA, first,
                     REG_BANK_SELECT, R1, REG_BANK_DATA, first + 2);
        chr_flash(d, CHR_WINDOW, CHR_FLASH_STEP);
    }
}

// TxROM boards come with CHR-ROM or with CHR-RAM (TGROM, TNROM); only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
