// Mapper 52: Realtec 8213 and similar MMC3 multicarts (Gold 7-in-1), up to
// 1 MiB PRG and 1 MiB CHR, with 8 KiB of WRAM.
// The outer bank register at $6000-$7FFF takes writes only while the MMC3's
// RAM is enabled and writable ($A001 = $80). Bits 0-1 are PRG A17-A18 (bit 0
// only with bit 3 set), bit 2 PRG and CHR A19, bits 4-5 CHR A17-A18 (bit 4
// only with bit 6 set), bit 7 locks the register until a console reset. The
// script never sets the lock: the whole ROM reads in one pass.
// Two boards put 8 KiB of CHR-RAM beside the ROM. On one the RAM answers
// while PRG A17 and A18 are both high, so CHR is read with bit 3 set and bit
// 0 clear (PRG A17 low). On the AB892 bit 1 is CHR A18 as well as PRG A18,
// and bit 5 puts the RAM on the bus. Above 256 KiB of CHR the script looks
// for the wiring, comparing whole windows (one difference settles it):
// - bit 1 moves the CHR: an AB892, read with bit 1;
// - else bit 5 with the CHR banks moving the data: the ROM's upper half,
//   read with bit 5;
// - else bit 5 changes nothing: the halves are alike, read either way;
// - else what bit 5 shows may be the AB892's RAM: the script refuses.
// Documentation: nesdev wiki, "INES Mapper 052" (Outer Bank Register, Mixed
// CHR ROM/CHR RAM variants).

board <- { name = "Realtec 8213 multicart", prg_max = 0x100000, chr_max = 0x100000, ram_max = 0 };

const REG_OUTER = 0x6000;
const REG_BANK_SELECT = 0x8000;
const REG_BANK_DATA = 0x8001;
const REG_RAM_PROTECT = 0xA001;
const RAM_ENABLE = 0x80;

const R0 = 0;
const R1 = 1;
const R2 = 2;
const R3 = 3;
const R4 = 4;
const R5 = 5;
const R6 = 6;
const R7 = 7;

const PRG_WINDOW = 0x8000;
const PRG_STEP = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;
const BLOCK = 0x40000;

const OUTER_PRG_A18 = 0x02;
const OUTER_A19 = 0x04;
const OUTER_PRG_A17_FROM_BIT0 = 0x08;
const OUTER_CHR_A18 = 0x20;

// 256 KiB block n of PRG: A18 in bit 1, A19 in bit 2, A17 from the MMC3.
function select_prg_block(d, block)
{
    local outer = (block & 0x01 ? OUTER_PRG_A18 : 0) | (block & 0x02 ? OUTER_A19 : 0);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE, REG_OUTER, outer);
}

// 256 KiB block n of CHR, with PRG A17 held low; a18 is the outer bits that
// carry CHR A18 on this board.
function select_chr_block(d, block, a18)
{
    local outer = OUTER_PRG_A17_FROM_BIT0 | (block & 0x01 ? a18 : 0) | (block & 0x02 ? OUTER_A19 : 0);
    cpu_write(d, REG_RAM_PROTECT, RAM_ENABLE, REG_OUTER, outer);
}

function same_bytes(a, b)
{
    foreach (i, byte in a)
        if (byte != b[i])
            return false;
    return true;
}

// True when any 8 KiB of the first 256 KiB reads otherwise under outer bits
// a18 than under none.
function moves_chr(d, a18)
{
    for (local step = 0; step < BLOCK / CHR_STEP; step++) {
        map_chr(d, step);
        select_chr_block(d, 0, 0);
        local low = ppu_peek(d, CHR_WINDOW, CHR_STEP);
        select_chr_block(d, 1, a18);
        if (!same_bytes(low, ppu_peek(d, CHR_WINDOW, CHR_STEP)))
            return true;
    }
    return false;
}

// True when the CHR banks move what bit 5 shows: ROM, not the AB892's RAM.
function banked_under_bit5(d)
{
    select_chr_block(d, 1, OUTER_CHR_A18);
    map_chr(d, 0);
    local first = ppu_peek(d, CHR_WINDOW, CHR_STEP);
    for (local step = 1; step < BLOCK / CHR_STEP; step++) {
        map_chr(d, step);
        if (!same_bytes(first, ppu_peek(d, CHR_WINDOW, CHR_STEP)))
            return true;
    }
    return false;
}

// The outer bits that carry CHR A18 on this board.
function chr_a18_bits(d)
{
    if (moves_chr(d, OUTER_PRG_A18))
        return OUTER_PRG_A18;
    if (banked_under_bit5(d) || !moves_chr(d, OUTER_CHR_A18))
        return OUTER_CHR_A18;
    throw tr("this Realtec 8213 board's CHR above 256 KiB cannot be told from the CHR-RAM of an AB892 board: "
             + "its wiring is not confirmed, so it is not dumped");
}

function map_prg(d, step)
{
    cpu_write(d, REG_BANK_SELECT, R6, REG_BANK_DATA, step * 2,
                 REG_BANK_SELECT, R7, REG_BANK_DATA, step * 2 + 1);
}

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
        throw tr("%1 boards hold at most %2 KiB of PRG", "Realtec 8213 multicart", 1024);
    for (local at = 0; at < size; at += PRG_STEP) {
        if (at % BLOCK == 0)
            select_prg_block(d, at / BLOCK);
        map_prg(d, (at % BLOCK) / PRG_STEP);
        cpu_read(d, PRG_WINDOW, PRG_STEP);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "Realtec 8213 multicart", 1024);
    local a18 = size > BLOCK ? chr_a18_bits(d) : 0;
    for (local at = 0; at < size; at += CHR_STEP) {
        if (at % BLOCK == 0)
            select_chr_block(d, at / BLOCK, a18);
        map_chr(d, (at % BLOCK) / CHR_STEP);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}
