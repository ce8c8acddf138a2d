<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>MapperScript</name>
    <message>
        <source>%1 boards hold at most %2 KiB of CHR</source>
        <translation>%1 板的 CHR 最多 %2 KiB</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of CHR-ROM</source>
        <translation>%1 板的 CHR-ROM 最多 %2 KiB</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of PRG</source>
        <translation>%1 板的 PRG 最多 %2 KiB</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of save RAM</source>
        <translation>%1 板的存档 RAM 最多 %2 KiB</translation>
    </message>
    <message>
        <source>%1 holds at most %2 KiB of CHR</source>
        <translation>%1 的 CHR 最多 %2 KiB</translation>
    </message>
    <message>
        <source>%1 holds at most %2 KiB of PRG</source>
        <translation>%1 的 PRG 最多 %2 KiB</translation>
    </message>
    <message>
        <source>BNROM flash boards carry CHR-RAM: the image's %1 KiB of CHR-ROM cannot be written</source>
        <translation>BNROM 闪存板使用 CHR-RAM：无法写入映像中 %1 KiB 的 CHR-ROM</translation>
    </message>
    <message>
        <source>Camerica BF9096: on a 256 KiB board the Aladdin wiring looks like the Quattro one; the blocks are in register order, which plays as mapper 232, but an Aladdin cartridge's blocks 1 and 2 are exchanged against a dump in chip order.</source>
        <translation>Camerica BF9096：在 256 KiB 的板上，Aladdin 的接线与 Quattro 的无法区分；各块按寄存器顺序排列，可作为 mapper 232 运行，但与按芯片顺序的转储相比，Aladdin 卡带的第 1 块和第 2 块是互换的。</translation>
    </message>
    <message>
        <source>FxROM boards keep 8 KiB of save RAM</source>
        <translation>FxROM 板的存档 RAM 为 8 KiB</translation>
    </message>
    <message>
        <source>MMC1 boards keep 8 KiB of save RAM, or 32 KiB on SXROM</source>
        <translation>MMC1 板的存档 RAM 为 8 KiB（SXROM 为 32 KiB）</translation>
    </message>
    <message>
        <source>MMC5 boards keep 8 KiB of battery RAM (EKROM, ETROM, whose second 8 KiB is work RAM without a battery) or 32 KiB (EWROM)</source>
        <translation>MMC5 板的电池 RAM 为 8 KiB（EKROM、ETROM，其后 8 KiB 是无电池的工作 RAM）或 32 KiB（EWROM）</translation>
    </message>
    <message>
        <source>NROM boards (Family BASIC) hold at most 4 KiB of save RAM</source>
        <translation>NROM 板（Family BASIC）的存档 RAM 最多 4 KiB</translation>
    </message>
    <message>
        <source>Namco 163 boards save 128 bytes inside the chip (128B) or 8 KiB of WRAM (8K)</source>
        <translation>Namco 163 板的存档为芯片内的 128 字节（128B）或 8 KiB 的 WRAM（8K）</translation>
    </message>
    <message>
        <source>Namco 175 boards save 2 KiB (choose 2K)</source>
        <translation>Namco 175 板的存档为 2 KiB（请选择 2K）</translation>
    </message>
    <message>
        <source>PRG bank 0 and the second-last bank read the same: the VRC wiring cannot be told</source>
        <translation>PRG 第 0 块与倒数第二块读出相同：无法判断 VRC 的接线</translation>
    </message>
    <message>
        <source>TQROM CHR bank %1 would select the CHR-RAM</source>
        <translation>TQROM 的 CHR 块 %1 会选中 CHR-RAM</translation>
    </message>
    <message>
        <source>VRC2/VRC4 boards carry 2 KiB or 8 KiB of RAM (choose 2K or 8K)</source>
        <translation>VRC2/VRC4 板的 RAM 为 2 KiB 或 8 KiB（请选择 2K 或 8K）</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets a chip-select value other than 0 through, so the CHR ROM cannot be checked</source>
        <translation>总线冲突：没有 ROM 字节能让 0 以外的片选值通过，因此无法检查 CHR ROM</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely</source>
        <translation>总线冲突：没有 ROM 字节能让块 %1 通过，因此无法安全切换此板</translation>
    </message>
    <message>
        <source>the PRG bank register did not answer: this board is not wired as %1 expects</source>
        <translation>PRG 块寄存器没有响应：此板的接线与 %1 的预期不同</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets latch value %1 through, so this board cannot be switched safely</source>
        <translation>总线冲突：没有 ROM 字节能让锁存值 %1 通过，因此无法安全切换此板</translation>
    </message>
    <message>
        <source>mapper 185 boards hold 8 KiB of CHR</source>
        <translation>mapper 185 板的 CHR 为 8 KiB</translation>
    </message>
    <message>
        <source>no %1 flash chip answered the ID command: this is not a rewritable cartridge</source>
        <translation>没有 %1 闪存芯片响应 ID 命令：这不是可重写的卡带</translation>
    </message>
    <message>
        <source>no Bandai FCG registers answer at $6000 or $8000: the PRG bank does not move</source>
        <translation>$6000 和 $8000 处都没有 Bandai FCG 寄存器响应：PRG 块没有切换</translation>
    </message>
    <message>
        <source>no LZ93D50 registers answer at $8000: the PRG bank does not move</source>
        <translation>$8000 处没有 LZ93D50 寄存器响应：PRG 块没有切换</translation>
    </message>
    <message>
        <source>no RAM answers at $6000: this %1 board has no save</source>
        <translation>$6000 处没有 RAM 响应：此 %1 板没有存档</translation>
    </message>
    <message>
        <source>no RAM answers at $6000: this board (a Namco 340, or a 175 without RAM) has no save</source>
        <translation>$6000 处没有 RAM 响应：此板（Namco 340，或不带 RAM 的 175）没有存档</translation>
    </message>
    <message>
        <source>no VRC4 swap mode answered at the %1 or %2 addresses: this is not a mapper %3 board</source>
        <translation>%1 和 %2 地址处都没有 VRC4 交换模式响应：这不是 mapper %3 的板</translation>
    </message>
    <message>
        <source>no WRAM answers at $6000: this cartridge keeps its save inside the chip (choose 128B)</source>
        <translation>$6000 处没有 WRAM 响应：此卡带的存档在芯片内（请选择 128B）</translation>
    </message>
    <message>
        <source>the %1 EEPROM does not answer: this board has no serial EEPROM, or the save size is wrong</source>
        <translation>%1 EEPROM 没有响应：此板没有串行 EEPROM，或存档大小不对</translation>
    </message>
    <message>
        <source>the %1 EEPROM stays busy after a write</source>
        <translation>%1 EEPROM 写入后一直忙</translation>
    </message>
    <message>
        <source>the %1 board holds at most %2 KiB of CHR</source>
        <translation>%1 板的 CHR 最多 %2 KiB</translation>
    </message>
    <message>
        <source>the %1 board holds at most %2 KiB of PRG</source>
        <translation>%1 板的 PRG 最多 %2 KiB</translation>
    </message>
    <message>
        <source>the CHR ROM answers to none of the four chip-select values: not a mapper 185 board, or a bad contact</source>
        <translation>CHR ROM 对四个片选值都没有响应：不是 mapper 185 的板，或接触不良</translation>
    </message>
    <message>
        <source>the CHR registers do not answer at the %1 addresses: this is not a mapper %2 board</source>
        <translation>%1 地址处 CHR 寄存器没有响应：这不是 mapper %2 的板</translation>
    </message>
    <message>
        <source>the X1-005 keeps its save in 128 bytes of RAM inside the chip: choose 128B</source>
        <translation>X1-005 的存档在芯片内 128 字节的 RAM 中：请选择 128B</translation>
    </message>
    <message>
        <source>the X1-017 keeps its save in 5 KiB of RAM inside the chip: choose 5K</source>
        <translation>X1-017 的存档在芯片内 5 KiB 的 RAM 中：请选择 5K</translation>
    </message>
    <message>
        <source>the X1-017's PRG bank does not move: is this mapper 82?</source>
        <translation>X1-017 的 PRG 块没有切换：这是 mapper 82 吗？</translation>
    </message>
    <message>
        <source>the image's %1 (%2 KiB) is larger than the flash chip (%3 KiB)</source>
        <translation>映像的 %1（%2 KiB）大于闪存芯片（%3 KiB）</translation>
    </message>
    <message>
        <source>the save RAM answers neither as an MMC3's nor as an MMC6's; check the cartridge's contacts</source>
        <translation>存档 RAM 既不像 MMC3 的也不像 MMC6 的那样响应；请检查卡带的触点</translation>
    </message>
    <message>
        <source>the save of this board is a %1-byte %2 EEPROM: choose that RAM size</source>
        <translation>此板的存档是 %1 字节的 %2 EEPROM：请选择该 RAM 大小</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of CHR</source>
        <translation>此 %1 板的 CHR 最多 %2 KiB</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of CHR-ROM</source>
        <translation>此 %1 板的 CHR-ROM 最多 %2 KiB</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of PRG</source>
        <translation>此 %1 板的 PRG 最多 %2 KiB</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of save RAM</source>
        <translation>此 %1 板的存档 RAM 最多 %2 KiB</translation>
    </message>
    <message>
        <source>this board has the FCG-1/2 chip, which has no save memory</source>
        <translation>此板使用 FCG-1/2 芯片，没有存档存储器</translation>
    </message>
    <message>
        <source>this board holds at most %1 KiB of PRG</source>
        <translation>此板的 PRG 最多 %1 KiB</translation>
    </message>
    <message>
        <source>this is an MMC6 board (HKROM): its save RAM is the 1 KiB inside the chip, choose 1K</source>
        <translation>这是 MMC6 板（HKROM）：其存档 RAM 是芯片内的 1 KiB，请选择 1K</translation>
    </message>
    <message>
        <source>the save RAM does not answer: this cartridge has none, or it is not an MMC1 board</source>
        <translation>存档 RAM 没有响应: 此卡带没有 RAM，或者不是 MMC1 板</translation>
    </message>
    <message>
        <source>the CHR ROM cannot be told from the empty bus with the values the ROM lets through: this cartridge cannot be dumped safely</source>
        <translation>用 ROM 允许通过的值无法区分 CHR ROM 与空总线: 此卡带无法安全读取</translation>
    </message>
    <message>
        <source>this Cony board banks its CHR in 2 KiB steps (a 512 KiB NC-24 board, or blank CHR), which this script does not read</source>
        <translation>此 Cony 基板以 2 KiB 为单位切换 CHR（512 KiB 的 NC-24 基板，或 CHR 为空），本脚本无法读取</translation>
    </message>
    <message>
        <source>Kasheng A9713: CHR A18 from the outer register.</source>
        <translation>Kasheng A9713：CHR A18 取自外部寄存器。</translation>
    </message>
    <message>
        <source>Kasheng A9711: CHR A18 follows PPU A12 (left table: first half, right table: second half).</source>
        <translation>Kasheng A9711：CHR A18 跟随 PPU A12（左图案表：前半，右图案表：后半）。</translation>
    </message>
    <message>
        <source>AA6023: outer bank registers at $5000 (MINDKIDS).</source>
        <translation>AA6023：外部 bank 寄存器位于 $5000（MINDKIDS）。</translation>
    </message>
    <message>
        <source>AA6023: outer bank registers at $6000 (COOLBOY); $5000 moved nothing.</source>
        <translation>AA6023：外部 bank 寄存器位于 $6000（COOLBOY）；$5000 没有切换任何内容。</translation>
    </message>
    <message>
        <source>this multicart selects its game only on a console reset, which the reader cannot give: it cannot be dumped whole</source>
        <translation>此合卡只在主机复位时切换游戏，而读卡器无法发出复位：无法完整读取</translation>
    </message>
</context>
</TS>
