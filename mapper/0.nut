// Mapper 0: NROM boards (NROM-128, NROM-256) and NROM-layout flash boards.
// PRG is 16 KiB or 32 KiB at $8000 with no banking; CHR is 8 KiB at PPU $0000.
// A 16 KiB PRG is mirrored into both halves, so it is read at $C000 where the
// CPU vectors are, and flashed into both halves of a 32 KiB chip.
// Family BASIC carts keep 2 or 4 KiB of battery RAM at $6000, mirrored
// through the window: a save is the chip, read once, not its mirrors.

board <- { name = "NROM", prg_max = 0x8000, chr_max = 0x2000, ram_max = 0x1000 };

const PRG_WINDOW = 0x8000;
const PRG_UPPER_HALF = 0xC000;
const BUS_END = 0x10000;
const CHR_WINDOW = 0x0000;
const PRG_POLL = 0xE000;
const RAM_WINDOW = 0x6000;

// Flash chips: the JEDEC command addresses 0x5555 and 0x2AAA as each bus sees
// them. The PRG chip starts at $8000; the 8 KiB CHR chip decodes 13 bits.
// Chips that decode fewer address lines (0x555/0x2AA) find their commands at
// the same addresses.
const PRG_UNLOCK_1 = 0xD555;
const PRG_UNLOCK_2 = 0xAAAA;
const CHR_UNLOCK_1 = 0x1555;
const CHR_UNLOCK_2 = 0x0AAA;

function prg_start(size)
{
    if (size > board.prg_max)
        throw tr("%1 holds at most %2 KiB of PRG", "NROM", 32);
    return size <= 0x4000 ? PRG_UPPER_HALF : PRG_WINDOW;
}

function check_chr(size)
{
    if (size > board.chr_max)
        throw tr("%1 holds at most %2 KiB of CHR", "NROM", 8);
}

function cpu_dump(d, size, crc)
{
    cpu_read(d, prg_start(size), size);
}

function ppu_dump(d, size, crc)
{
    check_chr(size);
    ppu_read(d, CHR_WINDOW, size);
}

// The RAM has no enable line: the same call reads or writes it.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("NROM boards (Family BASIC) hold at most 4 KiB of save RAM");
    ram_read_write(d, RAM_WINDOW, size);
}

// Known JEDEC makers; every chip of theirs covers NROM's windows.
function is_flash_id(id)
{
    return id[0] == 0xBF || id[0] == 0x01;
}

// A mask ROM reads the same with and without the ID command.
function identify(before, id, kind)
{
    if (!is_flash_id(id) || (id[0] == before[0] && id[1] == before[1]))
        throw tr("no %1 flash chip answered the ID command: this is not a rewritable cartridge", kind);
}

function cpu_erase(d, size, unused)
{
    prg_start(size);
    flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
    local before = cpu_peek(d, PRG_POLL, 2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x90);
    local id = cpu_peek(d, PRG_POLL, 2);
    cpu_write_flash(d, PRG_UNLOCK_1, 0xF0);
    identify(before, id, "PRG");
    cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x80,
                       PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x10);
}

function ppu_erase(d, size, unused)
{
    check_chr(size);
    local before = ppu_peek(d, CHR_WINDOW, 2);
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x90);
    local id = ppu_peek(d, CHR_WINDOW, 2);
    ppu_write(d, CHR_UNLOCK_1, 0xF0);
    identify(before, id, "CHR");
    ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x80,
                 CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x10);
}

// A 16 KiB image goes into both halves: the board starts from $C000-$FFFF,
// and a game may run from $8000 as well.
function cpu_flash(d, size, unused)
{
    prg_start(size);
    for (local at = PRG_WINDOW; at < BUS_END; at += size) {
        if (at > PRG_WINDOW)
            prg_rewind(d, size);
        prg_flash(d, at, size);
    }
}

function ppu_flash(d, size, unused)
{
    check_chr(size);
    chr_flash(d, CHR_WINDOW, size);
}

// NROM boards come with 8 KiB of CHR-ROM or of CHR-RAM; only RAM takes a
// write, and a dump leaves RAM out.
function chr_size(d)
{
    return chr_is_ram(d, CHR_WINDOW) ? 0 : board.chr_max;
}
