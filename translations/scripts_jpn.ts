<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>MapperScript</name>
    <message>
        <source>%1 boards hold at most %2 KiB of CHR</source>
        <translation>%1 ボードの CHR は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of CHR-ROM</source>
        <translation>%1 ボードの CHR-ROM は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of PRG</source>
        <translation>%1 ボードの PRG は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>%1 boards hold at most %2 KiB of save RAM</source>
        <translation>%1 ボードのセーブ RAM は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>%1 holds at most %2 KiB of CHR</source>
        <translation>%1 の CHR は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>%1 holds at most %2 KiB of PRG</source>
        <translation>%1 の PRG は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>BNROM flash boards carry CHR-RAM: the image's %1 KiB of CHR-ROM cannot be written</source>
        <translation>BNROM フラッシュボードの CHR は RAM です: イメージの CHR-ROM %1 KiB は書き込めません</translation>
    </message>
    <message>
        <source>Camerica BF9096: on a 256 KiB board the Aladdin wiring looks like the Quattro one; the blocks are in register order, which plays as mapper 232, but an Aladdin cartridge's blocks 1 and 2 are exchanged against a dump in chip order.</source>
        <translation>Camerica BF9096: 256 KiB のボードでは Aladdin の配線は Quattro と見分けがつきません。ブロックはレジスタの順に並び、マッパー 232 として動作しますが、Aladdin カートリッジではチップ順のダンプと比べてブロック 1 と 2 が入れ替わります。</translation>
    </message>
    <message>
        <source>FxROM boards keep 8 KiB of save RAM</source>
        <translation>FxROM ボードのセーブ RAM は 8 KiB です</translation>
    </message>
    <message>
        <source>MMC1 boards keep 8 KiB of save RAM, or 32 KiB on SXROM</source>
        <translation>MMC1 ボードのセーブ RAM は 8 KiB (SXROM では 32 KiB) です</translation>
    </message>
    <message>
        <source>MMC5 boards keep 8 KiB of battery RAM (EKROM, ETROM, whose second 8 KiB is work RAM without a battery) or 32 KiB (EWROM)</source>
        <translation>MMC5 ボードの電池付き RAM は 8 KiB (EKROM、ETROM。後半の 8 KiB は電池のないワーク RAM) または 32 KiB (EWROM) です</translation>
    </message>
    <message>
        <source>NROM boards (Family BASIC) hold at most 4 KiB of save RAM</source>
        <translation>NROM ボード (ファミリーベーシック) のセーブ RAM は最大 4 KiB です</translation>
    </message>
    <message>
        <source>Namco 163 boards save 128 bytes inside the chip (128B) or 8 KiB of WRAM (8K)</source>
        <translation>Namco 163 ボードのセーブはチップ内の 128 バイト (128B) または 8 KiB の WRAM (8K) です</translation>
    </message>
    <message>
        <source>Namco 175 boards save 2 KiB (choose 2K)</source>
        <translation>Namco 175 ボードのセーブは 2 KiB です (2K を選んでください)</translation>
    </message>
    <message>
        <source>PRG bank 0 and the second-last bank read the same: the VRC wiring cannot be told</source>
        <translation>PRG バンク 0 と最後から 2 番目のバンクが同じ内容です: VRC の配線を判別できません</translation>
    </message>
    <message>
        <source>TQROM CHR bank %1 would select the CHR-RAM</source>
        <translation>TQROM の CHR バンク %1 は CHR-RAM を選んでしまいます</translation>
    </message>
    <message>
        <source>VRC2/VRC4 boards carry 2 KiB or 8 KiB of RAM (choose 2K or 8K)</source>
        <translation>VRC2/VRC4 ボードの RAM は 2 KiB または 8 KiB です (2K か 8K を選んでください)</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets a chip-select value other than 0 through, so the CHR ROM cannot be checked</source>
        <translation>バス競合: 0 以外のチップセレクト値を通す ROM のバイトがないため、CHR ROM を確かめられません</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets bank %1 through, so this board cannot be switched safely</source>
        <translation>バス競合: バンク %1 を通す ROM のバイトがないため、このボードは安全に切り替えられません</translation>
    </message>
    <message>
        <source>the PRG bank register did not answer: this board is not wired as %1 expects</source>
        <translation>PRG バンクレジスタが応答しませんでした: このボードは %1 の想定どおりに配線されていません</translation>
    </message>
    <message>
        <source>bus conflict: no ROM byte lets latch value %1 through, so this board cannot be switched safely</source>
        <translation>バス競合: ラッチ値 %1 を通す ROM のバイトがないため、このボードは安全に切り替えられません</translation>
    </message>
    <message>
        <source>mapper 185 boards hold 8 KiB of CHR</source>
        <translation>マッパー 185 ボードの CHR は 8 KiB です</translation>
    </message>
    <message>
        <source>no %1 flash chip answered the ID command: this is not a rewritable cartridge</source>
        <translation>ID コマンドに応答する %1 フラッシュチップがありません: 書き換え可能なカートリッジではありません</translation>
    </message>
    <message>
        <source>no Bandai FCG registers answer at $6000 or $8000: the PRG bank does not move</source>
        <translation>$6000 にも $8000 にも Bandai FCG のレジスタが応答しません: PRG バンクが切り替わりません</translation>
    </message>
    <message>
        <source>no LZ93D50 registers answer at $8000: the PRG bank does not move</source>
        <translation>$8000 に LZ93D50 のレジスタが応答しません: PRG バンクが切り替わりません</translation>
    </message>
    <message>
        <source>no RAM answers at $6000: this %1 board has no save</source>
        <translation>$6000 に RAM が応答しません: この %1 ボードにはセーブがありません</translation>
    </message>
    <message>
        <source>no RAM answers at $6000: this board (a Namco 340, or a 175 without RAM) has no save</source>
        <translation>$6000 に RAM が応答しません: このボード (Namco 340、または RAM のない 175) にはセーブがありません</translation>
    </message>
    <message>
        <source>no VRC4 swap mode answered at the %1 or %2 addresses: this is not a mapper %3 board</source>
        <translation>%1 のアドレスにも %2 のアドレスにも VRC4 のスワップモードが応答しません: マッパー %3 のボードではありません</translation>
    </message>
    <message>
        <source>no WRAM answers at $6000: this cartridge keeps its save inside the chip (choose 128B)</source>
        <translation>$6000 に WRAM が応答しません: このカートリッジはセーブをチップ内に持っています (128B を選んでください)</translation>
    </message>
    <message>
        <source>the %1 EEPROM does not answer: this board has no serial EEPROM, or the save size is wrong</source>
        <translation>%1 EEPROM が応答しません: このボードにはシリアル EEPROM がないか、セーブのサイズが違います</translation>
    </message>
    <message>
        <source>the %1 EEPROM stays busy after a write</source>
        <translation>%1 EEPROM が書き込み後もビジーのままです</translation>
    </message>
    <message>
        <source>the %1 board holds at most %2 KiB of CHR</source>
        <translation>%1 ボードの CHR は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>the %1 board holds at most %2 KiB of PRG</source>
        <translation>%1 ボードの PRG は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>the CHR ROM answers to none of the four chip-select values: not a mapper 185 board, or a bad contact</source>
        <translation>CHR ROM が 4 つのチップセレクト値のどれにも応答しません: マッパー 185 のボードではないか、接触不良です</translation>
    </message>
    <message>
        <source>the CHR registers do not answer at the %1 addresses: this is not a mapper %2 board</source>
        <translation>%1 のアドレスで CHR レジスタが応答しません: マッパー %2 のボードではありません</translation>
    </message>
    <message>
        <source>the X1-005 keeps its save in 128 bytes of RAM inside the chip: choose 128B</source>
        <translation>X1-005 はセーブをチップ内の 128 バイトの RAM に持っています: 128B を選んでください</translation>
    </message>
    <message>
        <source>the X1-017 keeps its save in 5 KiB of RAM inside the chip: choose 5K</source>
        <translation>X1-017 はセーブをチップ内の 5 KiB の RAM に持っています: 5K を選んでください</translation>
    </message>
    <message>
        <source>the X1-017's PRG bank does not move: is this mapper 82?</source>
        <translation>X1-017 の PRG バンクが切り替わりません: マッパー 82 ですか?</translation>
    </message>
    <message>
        <source>the image's %1 (%2 KiB) is larger than the flash chip (%3 KiB)</source>
        <translation>イメージの %1 (%2 KiB) はフラッシュチップ (%3 KiB) より大きいです</translation>
    </message>
    <message>
        <source>the save RAM answers neither as an MMC3's nor as an MMC6's; check the cartridge's contacts</source>
        <translation>セーブ RAM が MMC3 としても MMC6 としても応答しません。カートリッジの端子を確かめてください</translation>
    </message>
    <message>
        <source>the save of this board is a %1-byte %2 EEPROM: choose that RAM size</source>
        <translation>このボードのセーブは %1 バイトの %2 EEPROM です: その RAM サイズを選んでください</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of CHR</source>
        <translation>この %1 ボードの CHR は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of CHR-ROM</source>
        <translation>この %1 ボードの CHR-ROM は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of PRG</source>
        <translation>この %1 ボードの PRG は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>this %1 board holds at most %2 KiB of save RAM</source>
        <translation>この %1 ボードのセーブ RAM は最大 %2 KiB です</translation>
    </message>
    <message>
        <source>this board has the FCG-1/2 chip, which has no save memory</source>
        <translation>このボードは FCG-1/2 チップで、セーブメモリがありません</translation>
    </message>
    <message>
        <source>this board holds at most %1 KiB of PRG</source>
        <translation>このボードの PRG は最大 %1 KiB です</translation>
    </message>
    <message>
        <source>this is an MMC6 board (HKROM): its save RAM is the 1 KiB inside the chip, choose 1K</source>
        <translation>これは MMC6 ボード (HKROM) です: セーブ RAM はチップ内の 1 KiB です。1K を選んでください</translation>
    </message>
    <message>
        <source>the save RAM does not answer: this cartridge has none, or it is not an MMC1 board</source>
        <translation>セーブ RAM が応答しません: このカートリッジには RAM がないか、MMC1 ボードではありません</translation>
    </message>
    <message>
        <source>the CHR ROM cannot be told from the empty bus with the values the ROM lets through: this cartridge cannot be dumped safely</source>
        <translation>ROM が通す値では CHR ROM と空のバスを区別できません: このカートリッジは安全に吸い出せません</translation>
    </message>
    <message>
        <source>this Cony board banks its CHR in 2 KiB steps (a 512 KiB NC-24 board, or blank CHR), which this script does not read</source>
        <translation>この Cony ボードは CHR を 2 KiB 単位で切り替えます (512 KiB の NC-24 ボード、または空の CHR)。このスクリプトでは読み出せません</translation>
    </message>
    <message>
        <source>Kasheng A9713: CHR A18 from the outer register.</source>
        <translation>Kasheng A9713: CHR A18 は外側のレジスタから取ります。</translation>
    </message>
    <message>
        <source>Kasheng A9711: CHR A18 follows PPU A12 (left table: first half, right table: second half).</source>
        <translation>Kasheng A9711: CHR A18 は PPU A12 に従います (左のテーブル: 前半、右のテーブル: 後半)。</translation>
    </message>
    <message>
        <source>AA6023: outer bank registers at $5000 (MINDKIDS).</source>
        <translation>AA6023: 外側のバンクレジスタは $5000 にあります (MINDKIDS)。</translation>
    </message>
    <message>
        <source>AA6023: outer bank registers at $6000 (COOLBOY); $5000 moved nothing.</source>
        <translation>AA6023: 外側のバンクレジスタは $6000 にあります (COOLBOY)。$5000 では何も切り替わりませんでした。</translation>
    </message>
    <message>
        <source>this multicart selects its game only on a console reset, which the reader cannot give: it cannot be dumped whole</source>
        <translation>このマルチカートはゲームを本体のリセットでしか切り替えず、リーダーはリセットを送れません: 全体を吸い出すことはできません</translation>
    </message>
</context>
</TS>
