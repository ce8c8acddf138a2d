// Mapper 19: Namco 129/163 boards, up to 512 KiB PRG and 256 KiB CHR, with
// one of two saves: 8 KiB of battery WRAM at $6000, or the 128 bytes of RAM
// inside the chip, kept by the battery when the board has no WRAM. Choose
// 128B or 8K as the RAM size to say which one the cartridge carries.
// Every register is $800 wide. $8000..$B800 map 1 KiB CHR banks at PPU
// $0000..$1C00; $E000, $E800 and $F000 map 8 KiB PRG banks at $8000, $A000
// and $C000, and the last bank stays at $E000. CHR values $E0-$FF select the
// console's nametable RAM, not the CHR chip, unless bits 6 (PPU $0000-$0FFF)
// and 7 ($1000-$1FFF) of $E800 are set: every job sets both, or the last
// 32 KiB of a 256 KiB CHR chip would read as an empty bus.
// $F800 is both the chip RAM's address port (bit 7 steps the address after
// each access of the data port at $4800) and the WRAM write protect (writes
// need $4 in the high nibble and bits 0-3, one a 2 KiB quarter, clear). No
// register has a defined power-on value.

board <- { name = "Namco 163", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x2000 };

const REG_CHR_FIRST = 0x8000;
const REG_STEP = 0x800;
const REG_PRG_0 = 0xE000;
const REG_PRG_1 = 0xE800;
const REG_PORT = 0xF800;
const DATA_PORT = 0x4800;
const CHR_ROM_ONLY = 0xC0;
const PORT_STEPPING = 0x80;
const WRAM_WRITABLE = 0x40;
const WRAM_PROTECTED = 0x0F;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;
const CHIP_RAM = 0x80;
const WRAM = 0x2000;

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, CHR_ROM_ONLY | (step * 2 + 1));
}

// 8 KiB of CHR at PPU $0000 in eight 1 KiB banks.
function map_chr(d, step)
{
    cpu_write(d, REG_PRG_1, CHR_ROM_ONLY);
    for (local i = 0; i < 8; i += 2)
        cpu_write(d, REG_CHR_FIRST + i * REG_STEP, step * 8 + i, REG_CHR_FIRST + (i + 1) * REG_STEP, step * 8 + i + 1);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Namco 163", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Namco 163", 256);
    for (local step = 0; step * CHR_STEP < size; step++) {
        map_chr(d, step);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// Whether RAM answers at address: two patterns, each the other's complement,
// written and read back, then the old bytes written again. Whatever an
// undriven bus returns, it cannot hold both.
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

// The same call reads or writes the RAM, whichever the job is.
function ram_dump(d, size, unused)
{
    if (size == CHIP_RAM) {
        cpu_write(d, REG_PORT, PORT_STEPPING);
        ram_read_write(d, DATA_PORT, size);
        cpu_write(d, REG_PORT, WRAM_PROTECTED);
        return;
    }
    if (size != WRAM)
        throw tr("Namco 163 boards save 128 bytes inside the chip (128B) or 8 KiB of WRAM (8K)");
    cpu_write(d, REG_PORT, WRAM_WRITABLE);
    if (!ram_answers(d, RAM_WINDOW)) {
        cpu_write(d, REG_PORT, WRAM_PROTECTED);
        throw tr("no WRAM answers at $6000: this cartridge keeps its save inside the chip (choose 128B)");
    }
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_PORT, WRAM_PROTECTED);
}
