// Mapper 30: UNROM 512 boards, up to 512 KiB PRG in 16 KiB banks and up to
// 32 KiB of CHR-RAM. One latch: bits 0-4 the PRG bank at $8000, bits 5-6 the
// CHR-RAM bank, bit 7 the one-screen select; the last bank stays fixed at
// $C000. Wired for mask ROM the latch answers at $8000-$FFFF and meets the
// ROM on the data bus (bus conflicts); wired to flash itself it answers at
// $C000-$FFFF alone, without conflicts. Every latch value goes to an address
// in $C000-$FFFF whose ROM byte lets it through, which serves both wirings.
//
// Flash: on the self-flashing wiring the chip takes writes at $8000-$BFFF in
// the bank the latch selects, so latch bit 0 is the chip's A14. The
// SST39SF040 decodes A0-A14 of its command addresses: $9555 reaches 0x5555
// with bank 1 and $AAAA reaches 0x2AAA with bank 0, so the latch moves
// between the command cycles (chips that decode A0-A10, as the 29F040, take
// the same cycles). For the bytes of a block program the device moves the
// latch itself: flash_configure names the latch as its third value and the
// banks (first unlock, second unlock, byte) in the fourth.

board <- { name = "UNROM 512", prg_max = 0x80000, chr_max = 0, ram_max = 0 };

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const FIXED_BANK = 0xC000;
const BUS_END = 0x10000;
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

function select_bank(d, bank)
{
    cpu_write(d, latch_address(d, FIXED_BANK, BUS_END, bank), bank);
}

const REG_LATCH = 0xC000;
const FLASH_UNLOCK_1 = 0x9555;
const FLASH_UNLOCK_2 = 0xAAAA;
const UNLOCK_BANK_1 = 1;
const UNLOCK_BANK_2 = 0;

function flash_cycle(d, bank, address, value)
{
    cpu_write(d, REG_LATCH, bank);
    cpu_write_flash(d, address, value);
}

function flash_command(d, command)
{
    flash_cycle(d, UNLOCK_BANK_1, FLASH_UNLOCK_1, 0xAA);
    flash_cycle(d, UNLOCK_BANK_2, FLASH_UNLOCK_2, 0x55);
    flash_cycle(d, UNLOCK_BANK_1, FLASH_UNLOCK_1, command);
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
// reads the same with and without it.
function cpu_erase(d, size, unused)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "UNROM 512", 512);
    cpu_write(d, REG_LATCH, UNLOCK_BANK_1);
    local before = cpu_peek(d, PRG_WINDOW, 2);
    flash_command(d, 0x90);
    local id = cpu_peek(d, PRG_WINDOW, 2);
    flash_cycle(d, UNLOCK_BANK_1, FLASH_UNLOCK_1, 0xF0);
    local chip = flash_size(id[0], id[1]);
    if (chip == null || (id[0] == before[0] && id[1] == before[1]))
        throw tr("no %1 flash chip answered the ID command: this is not a rewritable cartridge", "PRG");
    if (size > chip)
        throw tr("the image's %1 (%2 KiB) is larger than the flash chip (%3 KiB)", "PRG", size / 1024, chip / 1024);
    prg_chip = chip;
    flash_command(d, 0x80);
    flash_command(d, 0x10);
}

// A smaller image fills the chip in copies, so the fixed last bank, where
// the board starts, holds the image's last bank.
function cpu_flash(d, size, unused)
{
    for (local at = 0; at < prg_chip; at += PRG_BANK_SIZE) {
        if (at > 0 && at % size == 0)
            prg_rewind(d, size);
        local bank = at / PRG_BANK_SIZE;
        flash_configure(d, FLASH_UNLOCK_1, FLASH_UNLOCK_2, REG_LATCH,
                        bank * 256 + UNLOCK_BANK_2 * 16 + UNLOCK_BANK_1);
        cpu_write(d, REG_LATCH, bank);
        prg_flash(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "UNROM 512", 512);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
