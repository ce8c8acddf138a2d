// Mapper 178: Waixing FS305, Nanjing NJ0430 and related boards (the list's
// waixing_sgzlz), up to 2 MiB PRG, 8 KiB of CHR-RAM and up to 32 KiB of
// PRG-RAM at $6000 in 8 KiB banks, battery-backed on most.
// $4800 bits 1-2 select the PRG banking mode (0: NROM-256, PRG A14 from the
// CPU), $4801 bits 0-2 are PRG A14-A16, $4802 PRG A17 and up, $4803 the 8 KiB
// RAM bank. The script reads 32 KiB banks in mode 0, the one mode the FS305
// (PRG A14 wired to CPU A14) shares with the chipset.
// Submapper 3 boards answer every PRG read with their menu solder pads once
// bit 0 is written at $6801, and nothing says that switch is off at
// power-on: the script clears it first. $6801 is also a save RAM byte on
// boards with a battery, so its value is kept and written back afterwards.
// Documentation: nesdev wiki, "INES Mapper 178".

board <- { name = "Waixing FS305", prg_max = 0x200000, chr_max = 0, ram_max = 0x8000 };

const REG_MODE = 0x4800;
const REG_PRG_LOW = 0x4801;
const REG_PRG_HIGH = 0x4802;
const REG_RAM_BANK = 0x4803;
const MODE_NROM_256 = 0x00;
const PAD_SWITCH = 0x6801;
const PAD_SWITCH_ON = 0x01;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;
const RAM_WINDOW = 0x6000;
const RAM_PAGE = 0x2000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Waixing FS305", 2048);
    local kept = cpu_peek(d, PAD_SWITCH, 1)[0];
    cpu_write(d, PAD_SWITCH, kept & ~PAD_SWITCH_ON);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, REG_MODE, MODE_NROM_256, REG_PRG_HIGH, bank >> 2, REG_PRG_LOW, (bank & 0x03) << 1);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
    cpu_write(d, PAD_SWITCH, kept);
}

// The same call reads or writes the RAM, one 8 KiB bank at a time.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("%1 boards hold at most %2 KiB of save RAM", "Waixing FS305", 32);
    for (local page = 0; page * RAM_PAGE < size; page++) {
        cpu_write(d, REG_RAM_BANK, page);
        ram_read_write(d, RAM_WINDOW, size < RAM_PAGE ? size : RAM_PAGE);
    }
    cpu_write(d, REG_RAM_BANK, 0);
}
