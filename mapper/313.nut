// Mapper 313: MMC3 multicarts that pick their game on a console reset (the
// list's "resettxrom"), 128 or 256 KiB of PRG and of CHR per game, up to
// 1 MiB of each. A counter on the board steps to the next game each time the
// console's reset line is pulled; nothing the CPU writes moves it, and the
// reader cannot pull the reset line. Only the game the counter showed at
// power-on could be read, and the dump would look complete while missing the
// others: the script refuses instead. "dumps = false" keeps the board out of
// the coverage count.
// Documentation: nesdev wiki, "NES 2.0 Mapper 313".

board <- { name = "Reset-based TxROM multicart", prg_max = 0x100000, chr_max = 0x100000, ram_max = 0, dumps = false };

function cpu_dump(d, size, crc)
{
    throw tr("this multicart selects its game only on a console reset, which the reader cannot give: it cannot be dumped whole");
}

function ppu_dump(d, size, crc)
{
    throw tr("this multicart selects its game only on a console reset, which the reader cannot give: it cannot be dumped whole");
}
