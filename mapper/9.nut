// Mapper 9: PxROM (MMC2) boards, up to 128 KiB PRG and 128 KiB CHR in 4 KiB banks.
// $A000 selects the PRG bank at $8000 (8 KiB; the banks behind it are fixed
// to the last ones). Each half of the pattern tables has two CHR registers,
// one for each state of a latch that the PPU flips by reading tiles $FD and
// $FE ($B000/$C000 for $0000, $D000/$E000 for $1000), and a burst read of
// the pattern tables passes those addresses. So both registers of a half get
// the same bank: whatever the latch does, the bytes come from that bank.
// Nothing is defined at power-on; every job sets the registers it uses.

board <- { name = "PxROM (MMC2)", prg_max = 0x20000, chr_max = 0x20000, ram_max = 0 };

const PRG_BANK_SIZE = 0x2000;
const REG_PRG = 0xA000;
const REG_CHR_FD_0000 = 0xB000;
const REG_CHR_FE_0000 = 0xC000;
const REG_CHR_FD_1000 = 0xD000;
const REG_CHR_FE_1000 = 0xE000;
const PRG_WINDOW = 0x8000;
const CHR_WINDOW = 0x0000;
const CHR_BANK_SIZE = 0x2000;

function select_prg(d, bank)
{
    cpu_write(d, REG_PRG, bank);
}

// 8 KiB of CHR: 4 KiB banks 2n and 2n+1, each in both latch states.
function select_chr(d, bank)
{
    cpu_write(d, REG_CHR_FD_0000, bank * 2, REG_CHR_FE_0000, bank * 2,
                 REG_CHR_FD_1000, bank * 2 + 1, REG_CHR_FE_1000, bank * 2 + 1);
}

function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB of PRG", board.name, board.prg_max / 1024);
    for (local bank = 0; bank * PRG_BANK_SIZE < size; bank++) {
        select_prg(d, bank);
        cpu_read(d, PRG_WINDOW, PRG_BANK_SIZE);
    }
}

function ppu_dump(d, size, crc)
{
    if (size > board.chr_max)
        throw tr("%1 boards hold at most %2 KiB of CHR", board.name, 128);
    for (local bank = 0; bank * CHR_BANK_SIZE < size; bank++) {
        select_chr(d, bank);
        ppu_read(d, CHR_WINDOW, CHR_BANK_SIZE);
    }
}
