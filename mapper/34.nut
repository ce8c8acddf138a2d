// Mapper 34: two unrelated boards share the number, and the script serves both
// without being told which one it has.
// BNROM: a latch anywhere in $8000-$FFFF selects a 32 KiB PRG bank, with bus
// conflicts; CHR-RAM. NES-BNROM wires two latch bits (128 KiB); homebrew
// boards in front of a flash chip wire four (512 KiB).
// NINA-001/002: 8 KiB of RAM at $6000-$7FFF with three registers on top of its
// last bytes: $7FFD the 32 KiB PRG bank (up to 128 KiB on NINA-002), $7FFE and
// $7FFF the 4 KiB CHR banks at PPU $0000 and $1000 (up to 64 KiB CHR-ROM).
// Each board ignores the other's registers (BNROM has nothing at $6000-$7FFF,
// NINA decodes nothing in ROM space), so a PRG bank is selected through both:
// $7FFD first, then the BNROM latch at an address whose ROM byte in the bank
// now showing lets the value through. CHR-ROM exists only on NINA boards.
// No bank is fixed and every register powers on undefined.
//
// Flash: on the flash BNROM CPU A0-A14 are the chip's A0-A14 and the latch
// drives A15 and up. Both chip kinds decode their command addresses within
// A0-A14 (SST39SF040 $5555/$2AAA, 29F040 $555/$2AA), so $D555 and $AAAA reach
// them in any bank and the latch stays on the bank being programmed: the
// device's block program needs no latch moves (flash_configure's third value
// is 0). The chip takes writes only with its OE# high, so the board has no bus
// conflicts; the latch is still set through a ROM byte that passes the value,
// which costs nothing there.

board <- { name = "BNROM / NINA-001", prg_max = 0x80000, chr_max = 0x10000, ram_max = 0, flash_chr_max = 0 };

const REG_NINA_PRG = 0x7FFD;
const REG_NINA_CHR_0 = 0x7FFE;
const REG_NINA_CHR_1 = 0x7FFF;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const BUS_END = 0x10000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;
const SEARCH_STEP = 0x200;

// An address in [start, end) whose ROM byte lets value through unchanged.
function latch_address(d, start, end, value)
{
    for (local block = start; block < end; block += SEARCH_STEP) {
        foreach (i, byte in cpu_peek(d, block, SEARCH_STEP))
            if ((byte & value) == value)
                return block + i;
    }
    throw tr("bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely", value);
}

function select_prg(d, bank)
{
    cpu_write(d, REG_NINA_PRG, bank);
    cpu_write(d, latch_address(d, PRG_WINDOW, BUS_END, bank), bank);
}

// 8 KiB of CHR through NINA's two 4 KiB banks.
function select_chr(d, bank)
{
    cpu_write(d, REG_NINA_CHR_0, bank * 2, REG_NINA_CHR_1, bank * 2 + 1);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "BNROM", 512);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_prg(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

const FLASH_UNLOCK_1 = 0xD555;
const FLASH_UNLOCK_2 = 0xAAAA;

function flash_command(d, command)
{
    cpu_write_flash(d, FLASH_UNLOCK_1, 0xAA, FLASH_UNLOCK_2, 0x55, FLASH_UNLOCK_1, command);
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

prg_chip <- 0;

// The chip must answer the ID command before anything is erased; a mask ROM
// (BNROM or NINA) reads the same with and without it. The ID is read in bank
// 0, where the chip's upper address lines are low as the datasheets ask.
function cpu_erase(d, size, unused)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "BNROM", 512);
    select_prg(d, 0);
    local before = cpu_peek(d, PRG_WINDOW, 2);
    flash_command(d, 0x90);
    local id = cpu_peek(d, PRG_WINDOW, 2);
    cpu_write_flash(d, FLASH_UNLOCK_1, 0xF0);
    local chip = flash_size(id[0], id[1]);
    if (chip == null || (id[0] == before[0] && id[1] == before[1]))
        throw tr("no %1 flash chip answered the ID command: this is not a rewritable cartridge", "PRG");
    if (size > chip)
        throw tr("the image's %1 (%2 KiB) is larger than the flash chip (%3 KiB)", "PRG", size / 1024, chip / 1024);
    prg_chip = chip;
    flash_configure(d, FLASH_UNLOCK_1, FLASH_UNLOCK_2, 0, 0);
    flash_command(d, 0x80);
    flash_command(d, 0x10);
}

// No bank is fixed and the latch powers on anywhere: a smaller image fills
// the chip in copies, so the board reads as a chip of the image's size would
// (its missing address lines wrap) whatever bank it starts in.
function cpu_flash(d, size, unused)
{
    for (local at = 0; at < prg_chip; at += PRG_BANK_SIZE) {
        if (at > 0 && at % size == 0)
            prg_rewind(d, size);
        select_prg(d, at / PRG_BANK_SIZE);
        prg_flash(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The flash board's CHR is RAM: an image with CHR-ROM (a NINA game) has no
// chip to go to. flash_chr_max has the core refuse it before any erase; this
// stays for a core that does not read it.
function ppu_erase(d, size, unused)
{
    throw tr("BNROM flash boards carry CHR-RAM: the image's %1 KiB of CHR-ROM cannot be written", size / 1024);
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "NINA-001/002", 64);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_chr(d, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}

// BNROM carries CHR-RAM, NINA-001 CHR-ROM; only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
