// Mapper 210: Namco 175 and Namco 340 boards, up to 512 KiB PRG and 256 KiB
// CHR. Both bank like the Namco 163: $8000..$B800 map 1 KiB CHR banks at PPU
// $0000..$1C00, $E000, $E800 and $F000 map 8 KiB PRG banks at $8000, $A000
// and $C000, and the last bank stays at $E000. Every register is $800 wide
// and undefined at power-on. The two chips differ where a dump does not
// look: the 340 takes mirroring in bits 6-7 of $E000 (left clear here), the
// 175 has soldered mirroring and may carry 2 KiB of battery RAM, mirrored
// four times over $6000-$7FFF and enabled by bit 0 of $C000. So one script
// dumps both; a save job finds out whether RAM answers. (The nesdev summary
// box gives the 175 up to 8 KiB of RAM; its game table and bank map, 2 KiB
// mirrored, are what the one battery game carries.)

board <- { name = "Namco 175/340", prg_max = 0x80000, chr_max = 0x40000, ram_max = 0x800 };

const REG_CHR_FIRST = 0x8000;
const REG_STEP = 0x800;
const REG_RAM_ENABLE = 0xC000;
const REG_PRG_0 = 0xE000;
const REG_PRG_1 = 0xE800;
const RAM_ON = 0x01;
const RAM_OFF = 0x00;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const RAM_WINDOW = 0x6000;

// 16 KiB of PRG at $8000: the 8 KiB banks 2n and 2n + 1.
function map_prg(d, step)
{
    cpu_write(d, REG_PRG_0, step * 2, REG_PRG_1, step * 2 + 1);
}

// 8 KiB of CHR at PPU $0000 in eight 1 KiB banks.
function map_chr(d, step)
{
    for (local i = 0; i < 8; i += 2)
        cpu_write(d, REG_CHR_FIRST + i * REG_STEP, step * 8 + i, REG_CHR_FIRST + (i + 1) * REG_STEP, step * 8 + i + 1);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "Namco 175/340", 512);
    for (local step = 0; step * PRG_STEP < size; step++) {
        map_prg(d, step);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Namco 175/340", 256);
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

// The same call reads or writes the RAM, whichever the job is. Only the
// chip's 2 KiB are saved, not its mirrors.
function ram_dump(d, size, unused)
{
    if (size != board.ram_max)
        throw tr("Namco 175 boards save 2 KiB (choose 2K)");
    cpu_write(d, REG_RAM_ENABLE, RAM_ON);
    if (!ram_answers(d, RAM_WINDOW)) {
        cpu_write(d, REG_RAM_ENABLE, RAM_OFF);
        throw tr("no RAM answers at $6000: this board (a Namco 340, or a 175 without RAM) has no save");
    }
    ram_read_write(d, RAM_WINDOW, size);
    cpu_write(d, REG_RAM_ENABLE, RAM_OFF);
}
