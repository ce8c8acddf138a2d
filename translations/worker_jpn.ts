<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>FamicomThread</name>
    <message>
        <source>Can not open FC Ziriri.</source>
        <translation>FC Ziriri を開けません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Alloc memory failed.</source>
        <translation>メモリの確保に失敗しました。</translation>
    </message>
    <message>
        <source>Load file failed.</source>
        <translation>ファイルの読み込みに失敗しました。</translation>
    </message>
    <message>
        <source>Request transfer key failed.</source>
        <translation>転送キーの取得に失敗しました。</translation>
    </message>
    <message>
        <source>Unknow operate.</source>
        <translation>不明な操作です。</translation>
    </message>
    <message>
        <source>The device failed a request; the operation is incomplete.</source>
        <translation>デバイスが要求を処理できませんでした。操作は完了していません。</translation>
    </message>
    <message>
        <source>PRG CRC: 0x</source>
        <translation>PRG CRC：0x</translation>
    </message>
    <message>
        <source>CHR CRC: 0x</source>
        <translation>CHR CRC：0x</translation>
    </message>
    <message>
        <source>Save file error.</source>
        <translation>ファイルの保存に失敗しました。</translation>
    </message>
    <message>
        <source>Reading the cartridge a second time to verify the dump.</source>
        <translation>吸い出しを検証するため、カートリッジをもう一度読みます。</translation>
    </message>
    <message>
        <source>The two reads of the cartridge differ in:</source>
        <translation>2 回の読み出しで次の部分が異なります:</translation>
    </message>
    <message>
        <source>A dirty contact or a wrong setting. No file was written.</source>
        <translation>端子の汚れか設定の誤りです。ファイルは書き込まれていません。</translation>
    </message>
    <message>
        <source>Both reads are identical.</source>
        <translation>2 回の読み出しは一致しました。</translation>
    </message>
    <message>
        <source>Saving the cartridge&apos;s current save memory first.</source>
        <translation>先にカートリッジの現在のセーブメモリを保存します。</translation>
    </message>
    <message>
        <source>The current save memory could not be read. Nothing was written.</source>
        <translation>現在のセーブメモリを読み出せません。何も書き込まれていません。</translation>
    </message>
    <message>
        <source>The backup could not be stored beside %1. Nothing was written.</source>
        <translation>%1 の隣にバックアップを保存できません。何も書き込まれていません。</translation>
    </message>
    <message>
        <source>Backup of the earlier save memory: %1</source>
        <translation>以前のセーブメモリのバックアップ: %1</translation>
    </message>
    <message>
        <source>Reading the save memory back to compare it with the file.</source>
        <translation>セーブメモリを読み戻してファイルと比較します。</translation>
    </message>
    <message>
        <source>The save memory could not be read back; the write is not verified.</source>
        <translation>セーブメモリを読み戻せません。書き込みは検証されていません。</translation>
    </message>
    <message>
        <source>Could not read %1 again to compare it.</source>
        <translation>比較のため %1 を再び読むことができません。</translation>
    </message>
    <message>
        <source>The save memory holds what the file holds.</source>
        <translation>セーブメモリの内容はファイルと一致しています。</translation>
    </message>
    <message>
        <source>WRITE NOT VERIFIED: the save memory differs from %1 in %2 of %3 bytes, the first at offset 0x%4.</source>
        <translation>書き込み検証失敗: セーブメモリは %1 と %3 バイト中 %2 バイト異なります。最初の相違はオフセット 0x%4 です。</translation>
    </message>
    <message>
        <source>The earlier save memory is in %1.</source>
        <translation>以前のセーブメモリは %1 にあります。</translation>
    </message>
    <message>
        <source>the lengths (%1 and %2 bytes)</source>
        <translation>長さ（%1 バイトと %2 バイト）</translation>
    </message>
    <message>
        <source>the header</source>
        <translation>ヘッダ</translation>
    </message>
    <message>
        <source>%1 bank %2 (0x%3-0x%4)</source>
        <translation>%1 バンク %2（0x%3-0x%4）</translation>
    </message>
    <message>
        <source>Verified: %1 (PRG and CHR match a known dump).</source>
        <translation>検証済み: %1（PRG と CHR が既知のダンプと一致）。</translation>
    </message>
    <message>
        <source>Warning: the PRG matches %1, but the sizes do not (it has %2 KB PRG and %3 KB CHR): a likely wrong setting.</source>
        <translation>警告: PRG は %1 と一致しますが、サイズが異なります（PRG %2 KB、CHR %3 KB のカートリッジです）。設定の誤りと思われます。</translation>
    </message>
    <message>
        <source>Warning: the PRG matches %1, but the CHR does not: a likely bad dump or wrong settings.</source>
        <translation>警告: PRG は %1 と一致しますが、CHR が一致しません。吸い出しの失敗か設定の誤りと思われます。</translation>
    </message>
    <message>
        <source>This dump is not in the cartridge list.</source>
        <translation>このダンプはカートリッジ一覧にありません。</translation>
    </message>
    <message>
        <source>Measuring the PRG and CHR sizes on the cartridge...</source>
        <translation>カートリッジの PRG と CHR のサイズを測定しています...</translation>
    </message>
    <message>
        <source>The sizes could not be measured: the mapper script cannot measure its board, or the device failed. Choose the PRG and CHR sizes instead.</source>
        <translation>サイズを測定できませんでした。マッパースクリプトがこのボードを測定できないか、デバイスが失敗しました。代わりに PRG と CHR のサイズを選んでください。</translation>
    </message>
    <message>
        <source>Measured sizes: PRG %1 K, CHR %2 K.</source>
        <translation>測定したサイズ: PRG %1 K、CHR %2 K。</translation>
    </message>
    <message>
        <source>The cartridge&apos;s CHR memory takes writes: it is CHR-RAM, which a dump leaves out. Choose CHR none (or auto) and dump again.</source>
        <translation>カートリッジの CHR メモリに書き込めます: これは CHR-RAM で、ダンプには含めません。CHR を NONE（または AUTO）にしてダンプし直してください。</translation>
    </message>
    <message>
        <source>PRG repeats every %1 KiB: the chip holds %1 KiB</source>
        <translation>PRG は %1 KiB ごとに繰り返しています: チップの容量は %1 KiB です</translation>
    </message>
    <message>
        <source>CHR repeats every %1 KiB: the chip holds %1 KiB</source>
        <translation>CHR は %1 KiB ごとに繰り返しています: チップの容量は %1 KiB です</translation>
    </message>
    <message>
        <source>The chosen size is kept, as asked.</source>
        <translation>指定どおり、選んだサイズのままにします。</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>ファイル名が指定されていません。</translation>
    </message>
    <message>
        <source>The device could not be locked against other programs (%1).</source>
        <translation>他のプログラムが使えないようにデバイスをロックできませんでした（%1）。</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>別のプログラム</translation>
    </message>
    <message>
        <source>The device is in use by %1. Try again once it has finished.</source>
        <translation>デバイスは %1 が使用中です。終わってからもう一度試してください。</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>キャンセルしました。</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>何も読み出していません。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Nothing was read.</source>
        <translation>%1 に書き込めません: %2。何も読み出していません。</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>The %1 board holds at most %2 of %3; %4 is more than it can have.</source>
        <translation>%1 ボードの%3は最大 %2 です。%4 はそれを超えています。</translation>
    </message>
    <message>
        <source>The %1 flash board holds at most %2 of %3; %4 is more than it can have.</source>
        <translation>%1 フラッシュボードの%3は最大 %2 です。%4 はそれを超えています。</translation>
    </message>
    <message>
        <source>save memory</source>
        <translation>セーブメモリ</translation>
    </message>
    <message>
        <source>Reading the save memory a second time to verify it.</source>
        <translation>検証のため、セーブメモリをもう一度読みます。</translation>
    </message>
    <message>
        <source>The two reads of the save memory differ in %1 of %2 bytes, the first at offset 0x%3.</source>
        <translation>セーブメモリの 2 回の読み出しは %2 バイト中 %1 バイト異なります。最初の相違はオフセット 0x%3 です。</translation>
    </message>
    <message>
        <source>no cartridge, or a blank chip</source>
        <translation>カートリッジがないか、チップが空です</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>ファイルは書き込まれていません。</translation>
    </message>
    <message>
        <source>The two reads of the current save memory differ in %1 of %2 bytes, the first at offset 0x%3: a dirty contact?</source>
        <translation>現在のセーブメモリの 2 回の読み出しは %2 バイト中 %1 バイト異なります。最初の相違はオフセット 0x%3 です。端子が汚れていませんか？</translation>
    </message>
    <message>
        <source>No faithful backup could be made. Nothing was written.</source>
        <translation>正確なバックアップを作れませんでした。何も書き込まれていません。</translation>
    </message>
    <message>
        <source>Reading the cartridge back to compare it with the image.</source>
        <translation>カートリッジを読み戻してイメージと比較します。</translation>
    </message>
    <message>
        <source>The cartridge could not be read back; the flash is not verified.</source>
        <translation>カートリッジを読み戻せません。書き込みは検証されていません。</translation>
    </message>
    <message>
        <source>The cartridge differs from the image in:</source>
        <translation>カートリッジは次の部分がイメージと異なります:</translation>
    </message>
    <message>
        <source>FLASH NOT VERIFIED: the cartridge does not hold the image.</source>
        <translation>フラッシュ書き込み検証失敗: カートリッジの内容がイメージと一致しません。</translation>
    </message>
    <message>
        <source>The cartridge holds the image.</source>
        <translation>カートリッジの内容はイメージと一致しています。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: its sizes do not fit (it has %2 KB PRG and %3 KB CHR).</source>
        <translation>警告: 吸い出したデータは Info が識別したカートリッジ %1 と異なります。サイズが合いません（PRG %2 KB、CHR %3 KB のカートリッジです）。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: the PRG matches, the CHR does not.</source>
        <translation>警告: 吸い出したデータは Info が識別したカートリッジ %1 と異なります。PRG は一致しますが、CHR が一致しません。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: the PRG does not match (a bad contact, a wrong setting or another cartridge).</source>
        <translation>警告: 吸い出したデータは Info が識別したカートリッジ %1 と異なります。PRG が一致しません（接触不良、設定の誤り、または別のカートリッジ）。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unknow operate!</source>
        <translation>不明な操作です！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>マッパースクリプトのエラー
</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>SRAM の読み出しを開始します...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>SRAM の書き込みを開始します...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start dump PRG...</source>
        <translation>PRG の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>CHR の読み出しを開始します...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR の読み出しが完了しました。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>PRG の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>CHR の消去を開始します...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR の消去が完了しました。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>PRG の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>CHR の書き込みを開始します...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR の書き込みが完了しました。</translation>
    </message>
    <message>
        <source>The erase did not start; nothing more was done.</source>
        <translation>消去を開始できませんでした。これ以上の処理は行っていません。</translation>
    </message>
    <message>
        <source>The device stopped answering while the chip was erased.</source>
        <translation>チップの消去中にデバイスが応答しなくなりました。</translation>
    </message>
</context>
</TS>
