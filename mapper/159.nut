// Mapper 159: Bandai boards with the LZ93D50 and a 128-byte X24C01 serial
// EEPROM as the save; up to 256 KiB PRG in 16 KiB banks (the last one fixed
// at $C000) and 256 KiB CHR in 1 KiB banks. Registers x0-x7 at $8000-$FFFF
// select the CHR banks, x8 the PRG bank at $8000 (A0-A3 decoded). The script
// checks that the PRG bank moves before it relies on the registers.
// Nothing is defined at power-on, so every job sets each register it uses.
//
// The EEPROM is reached over its two I2C lines: writes to $800D drive SCL
// (bit 5) and SDA (bit 6); bit 7 set lets go of SDA so the chip can drive
// it, and bit 4 of any read in $6000-$7FFF shows SDA. The X24C01 takes no
// control byte: the first byte after a start is the word address with the
// R/W bit. Bandai's games clock address and data lowest bit first; the
// script does the same, so the save file holds the bytes at the addresses
// the game uses, as emulators keep them. (nesdev notes the chip itself
// counts the address highest bit first; Xicor's datasheet draws the address
// lowest bit first. Either way the bytes round-trip unchanged.)

board <- { name = "Bandai LZ93D50 + X24C01", prg_max = 0x40000, chr_max = 0x40000, ram_max = 0x80 };

const LZ93D50_REGISTERS = 0x8000;
const REG_PRG = 8;
const REG_EEPROM = 0x0D;
const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x4000;
const CHR_WINDOW = 0x0000;
const CHR_STEP = 0x2000;

const EEPROM_SIZE = 0x80;
const EEPROM_LSB_FIRST = true;
const EEPROM_ADDRESS_IN_CONTROL = true;
const EEPROM_NAME = "X24C01";

// Wiring probes: samples at the start and in the middle of a bank, past
// the first bytes that many banks share.
const SAMPLE = 0x100;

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

function prg_window_sample(d)
{
    return [cpu_peek(d, PRG_WINDOW + SAMPLE, SAMPLE), cpu_peek(d, PRG_WINDOW + PRG_BANK_SIZE / 2, SAMPLE)];
}

// The chip answers where a PRG bank write moves the window to another bank
// and a second write brings the first back.
function moves_prg(d, regs)
{
    cpu_write(d, regs + REG_PRG, 0);
    local first = prg_window_sample(d);
    cpu_write(d, regs + REG_PRG, 1);
    local second = prg_window_sample(d);
    cpu_write(d, regs + REG_PRG, 0);
    return !same_samples(first, second) && same_samples(first, prg_window_sample(d));
}

registers <- null;

function register_base(d)
{
    if (registers != null)
        return registers;
    foreach (regs in [LZ93D50_REGISTERS]) {
        if (moves_prg(d, regs)) {
            registers = regs;
            return regs;
        }
    }
    throw tr("no LZ93D50 registers answer at $8000: the PRG bank does not move");
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "LZ93D50", 256);
    local regs = register_base(d);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        cpu_write(d, regs + REG_PRG, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", "LZ93D50", 256);
    local regs = register_base(d);
    for (local step = 0; step * CHR_STEP < size; step++) {
        local first = step * 8;
        cpu_write(d, regs + 0, first, regs + 1, first + 1, regs + 2, first + 2, regs + 3, first + 3,
                     regs + 4, first + 4, regs + 5, first + 5, regs + 6, first + 6, regs + 7, first + 7);
        ppu_read(d, CHR_WINDOW, CHR_STEP);
    }
}

// The I2C lines. Levels queue up and go out in batches of eight writes; a
// read of SDA sends the queue first.
const SCL = 0x20;
const SDA = 0x40;
const RELEASE = 0x80;
// SDA is read on bit 4 at $6000-$7FFF. Where no chip drives it, the reader's
// bus may answer anything, so eeprom_answers() checks first that the line
// shows both levels a chip gives it.
const EEPROM_DATA = 0x7000;
const SDA_BIT = 0x10;
const WRITE_PAGE = 4;
const POLL_LIMIT = 64;

levels <- [];

function level(value)
{
    levels.push(value);
}

function send_levels(d)
{
    while (levels.len() > 0) {
        local count = levels.len() < 8 ? levels.len() : 8;
        local args = [this, d];
        for (local i = 0; i < count; i++)
            args.extend([LZ93D50_REGISTERS + REG_EEPROM, levels[i]]);
        cpu_write.acall(args);
        levels = levels.slice(count);
    }
}

function sda(d)
{
    send_levels(d);
    return (cpu_peek(d, EEPROM_DATA, 1)[0] & SDA_BIT) != 0;
}

// SDA falls while SCL is high; SCL is left low.
function start()
{
    level(SDA);
    level(SDA | SCL);
    level(SCL);
    level(0);
}

// SDA rises while SCL is high.
function stop()
{
    level(0);
    level(SCL);
    level(SDA | SCL);
}

function send_bit(bit)
{
    local value = bit ? SDA : 0;
    level(value);
    level(value | SCL);
    level(value);
}

// True when the chip acknowledged the byte.
function send_byte(d, value)
{
    for (local i = 0; i < 8; i++)
        send_bit((value >> (EEPROM_LSB_FIRST ? i : 7 - i)) & 1);
    level(RELEASE);
    level(RELEASE | SCL);
    local ack = !sda(d);
    level(RELEASE);
    return ack;
}

function receive_byte(d, acknowledge)
{
    local value = 0;
    for (local i = 0; i < 8; i++) {
        level(RELEASE);
        level(RELEASE | SCL);
        if (sda(d))
            value = value | (1 << (EEPROM_LSB_FIRST ? i : 7 - i));
    }
    level(RELEASE);
    send_bit(acknowledge ? 0 : 1);
    return value;
}

// Released and idle, SDA is high (the chip lets go of it); the chip pulls it
// low to acknowledge its address. An undriven line does not show both, trial
// after trial. The address is written without data, which writes nothing.
const PRESENCE_TRIALS = 8;

function eeprom_answers(d)
{
    for (local trial = 0; trial < PRESENCE_TRIALS; trial++) {
        stop();
        level(RELEASE);
        if (!sda(d))
            return false;
        local acknowledged = address_chip(d, 0, false);
        stop();
        send_levels(d);
        if (!acknowledged)
            return false;
    }
    return true;
}

function no_answer()
{
    return tr("the %1 EEPROM does not answer: this board has no serial EEPROM, or the save size is wrong", EEPROM_NAME);
}

// 24C02: a control byte 1010 000 R/W, then the word address. X24C01: one
// byte, the word address and R/W together. False when the chip does not
// acknowledge the first byte (busy, or absent).
function address_chip(d, address, read)
{
    start();
    if (EEPROM_ADDRESS_IN_CONTROL)
        return send_byte(d, address | (read ? 0x80 : 0));
    if (!send_byte(d, 0xA0))
        return false;
    if (!send_byte(d, address))
        throw no_answer();
    if (read) {
        start();
        if (!send_byte(d, 0xA1))
            throw no_answer();
    }
    return true;
}

function read_eeprom(d)
{
    if (!address_chip(d, 0, true))
        throw no_answer();
    for (local at = 0; at < EEPROM_SIZE; at++)
        ram_store(d, receive_byte(d, at + 1 < EEPROM_SIZE));
    stop();
    send_levels(d);
}

// Pages of four bytes, which every chip of the kind takes whole; after each
// page the chip acknowledges again once its write cycle is over.
function write_eeprom(d)
{
    for (local at = 0; at < EEPROM_SIZE; at += WRITE_PAGE) {
        if (!address_chip(d, at, false))
            throw no_answer();
        for (local i = 0; i < WRITE_PAGE; i++) {
            if (!send_byte(d, ram_fetch(d)))
                throw no_answer();
        }
        stop();
        local polls = 0;
        for (;;) {
            local ready = address_chip(d, at, false);
            stop();
            if (ready)
                break;
            if (++polls == POLL_LIMIT)
                throw tr("the %1 EEPROM stays busy after a write", EEPROM_NAME);
        }
    }
    send_levels(d);
}

// A save read stores what the chip sends; a save write sends the file's bytes.
function ram_dump(d, size, unused)
{
    if (size != EEPROM_SIZE)
        throw tr("the save of this board is a %1-byte %2 EEPROM: choose that RAM size", EEPROM_SIZE, EEPROM_NAME);
    register_base(d);
    if (!eeprom_answers(d))
        throw no_answer();
    if ("ram_store" in getroottable())
        read_eeprom(d);
    else
        write_eeprom(d);
}
