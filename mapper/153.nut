// Mapper 153: Bandai LZ93D50 with 8 KiB of battery RAM (Famicom Jump II),
// up to 512 KiB PRG and CHR-RAM. Registers answer at $8000-$FFFF on A0-A3:
// $8008 selects the 16 KiB bank at $8000 within a 256 KiB half, whose last
// bank sits at $C000; bit 0 of the CHR registers $8000-$8003 drives PRG A18.
// Which of the four reaches the pin follows the PPU address, so all four get
// the same bit. $800D bit 5 enables the RAM (the Cart Reader and the nesdev
// page agree). Nothing is defined at power-on.

board <- { name = "Bandai LZ93D50 + SRAM", prg_max = 0x80000, chr_max = 0, ram_max = 0x2000 };

REG_OUTER <- [0x8000, 0x8001, 0x8002, 0x8003];
const REG_PRG = 0x8008;
const REG_RAM = 0x800D;
const RAM_ENABLE = 0x20;
const RAM_DISABLE = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const BANKS_PER_HALF = 16;
const RAM_WINDOW = 0x6000;

function select_bank(d, bank)
{
    local half = bank / BANKS_PER_HALF;
    cpu_write(d, REG_OUTER[0], half, REG_OUTER[1], half, REG_OUTER[2], half, REG_OUTER[3], half);
    cpu_write(d, REG_PRG, bank % BANKS_PER_HALF);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("this %1 board holds at most %2 KiB of PRG", "LZ93D50", 512);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_bank(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size > board.ram_max)
        throw tr("this %1 board holds at most %2 KiB of save RAM", "LZ93D50", 8);
    cpu_write(d, REG_RAM, RAM_ENABLE);
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM, RAM_DISABLE);
}
