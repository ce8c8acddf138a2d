// Mapper 221: NTDEC N625092 multicarts, up to 2 MiB PRG and 8 KiB of
// CHR-RAM.
// Two address latches; the data is not used. A write to $8000-$BFFF sets the
// mode and outer bank: bit 1 set and bit 8 clear map 32 KiB at $8000, bits
// 2-4 are PRG A17-A19, bit 9 PRG A20. A write to $C000-$FFFF sets the inner
// bank in bits 0-2 (the 32 KiB bank is the inner bank shifted right once);
// bit 3 would write-protect the CHR-RAM and stays clear.
// Documentation: nesdev wiki, "INES Mapper 221".

board <- { name = "NTDEC N625092 multicart", prg_max = 0x200000, chr_max = 0, ram_max = 0 };

const LATCH_OUTER = 0x8000;
const LATCH_INNER = 0xC000;
const OUTER_32K = 0x0002;

const PRG_WINDOW = 0x8000;
const PRG_BANK_SIZE = 0x8000;

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", "N625092 multicart", 2048);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        local outer = LATCH_OUTER | OUTER_32K | ((bank >> 2) & 0x07) << 2 | ((bank >> 5) & 0x01) << 9;
        cpu_write(d, outer, 0, LATCH_INNER | (bank & 0x03) << 1, 0);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}
