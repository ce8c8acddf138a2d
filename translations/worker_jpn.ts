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
        <source>Could not write %1: %2.</source>
        <translation>%1 を書き込めませんでした: %2。</translation>
    </message>
    <message>
        <source>read once, not compared</source>
        <translation>1 回だけ読み出し、照合なし</translation>
    </message>
    <message>
        <source>not read back</source>
        <translation>読み戻しによる確認なし</translation>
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
        <source>The save memory reads blank (every byte 0xFF); its copy is in %1.</source>
        <translation>セーブメモリは空です（全バイト 0xFF）。その写しは %1 にあります。</translation>
    </message>
    <message>
        <source>A cartridge answers on the PRG bus: its save memory is blank or not enabled.</source>
        <translation>PRG バスにはカートリッジが応答しています。セーブメモリが空か、有効になっていません。</translation>
    </message>
    <message>
        <source>Nothing answers on the PRG bus either: the slot may be empty.</source>
        <translation>PRG バスにも何も応答しません。スロットが空かもしれません。</translation>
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
        <source>The copy of the blank save memory is in %1.</source>
        <translation>空のセーブメモリの写しは %1 にあります。</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, but the save memory holds %3 bytes. Nothing was written.</source>
        <translation>%1 は %2 バイトですが、セーブメモリは %3 バイトです。何も書き込まれていません。</translation>
    </message>
    <message>
        <source>Could not read %1: %2.</source>
        <translation>%1 を読み込めませんでした: %2。</translation>
    </message>
    <message>
        <source>Reading the save memory to see what the cancelled write left.</source>
        <translation>取り消された書き込みの結果を確かめるため、セーブメモリを読み出します。</translation>
    </message>
    <message>
        <source>The save memory could not be read: it may hold the earlier save, the new one or a mix of both.</source>
        <translation>セーブメモリを読み出せませんでした。以前のセーブ、新しいセーブ、または両者の混在のいずれかが入っている可能性があります。</translation>
    </message>
    <message>
        <source>The write was complete before the Cancel: the save memory holds what %1 holds.</source>
        <translation>取り消しの前に書き込みは完了していました。セーブメモリの内容は %1 と同じです。</translation>
    </message>
    <message>
        <source>The save memory still holds the earlier save; nothing was changed.</source>
        <translation>セーブメモリには以前のセーブがそのまま入っています。何も変更されていません。</translation>
    </message>
    <message>
        <source>The save memory now holds a mix of the earlier save and the new one: %1 of %2 bytes differ from %3.</source>
        <translation>セーブメモリには以前のセーブと新しいセーブが混在しています: %2 バイト中 %1 バイトが %3 と異なります。</translation>
    </message>
    <message>
        <source>The save memory differs from %3 in %1 of %2 bytes: the write stopped part-way.</source>
        <translation>セーブメモリは %3 と %2 バイト中 %1 バイト異なります。書き込みは途中で止まりました。</translation>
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
        <source>%1 is missing</source>
        <translation>%1 がありません</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a link, a FIFO or a folder)</source>
        <translation>%1 は通常のファイルではありません（リンク、FIFO またはフォルダー）</translation>
    </message>
    <message>
        <source>%1 has a size that the device's file never has</source>
        <translation>%1 のサイズはデバイスのファイルとしてありえません</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 を読み取れません</translation>
    </message>
    <message>
        <source>%1 is not the device: it is not a removable volume.</source>
        <translation>%1 はデバイスではありません: リムーバブルボリュームではありません。</translation>
    </message>
    <message>
        <source>%1 is not the device: its identity is %2, the device's is %3.</source>
        <translation>%1 はデバイスではありません: 識別値が %2 で、デバイスの識別値は %3 です。</translation>
    </message>
    <message>
        <source>%1 is not the device: %2.</source>
        <translation>%1 はデバイスではありません: %2。</translation>
    </message>
    <message>
        <source>More than one device is attached: %1. Name the one to use with --device.</source>
        <translation>複数のデバイスが接続されています: %1。使うものを --device で指定してください。</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>デバイス: %1</translation>
    </message>
    <message>
        <source>The script ran too long without finishing and was stopped.</source>
        <translation>スクリプトが終わらないまま長く実行されたため停止しました。</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>名前が %1 文字を超えています</translation>
    </message>
    <message>
        <source>the name holds control characters</source>
        <translation>名前に制御文字が含まれています</translation>
    </message>
    <message>
        <source>mirroring %1 is not 0 to 4</source>
        <translation>ミラーリング %1 は 0〜4 ではありません</translation>
    </message>
    <message>
        <source>the save flag %1 is not 0 or 1</source>
        <translation>セーブフラグ %1 は 0 でも 1 でもありません</translation>
    </message>
    <message>
        <source>the PRG size %1 is not a whole number of 8 KiB up to 16 MiB</source>
        <translation>PRG サイズ %1 は 16 MiB 以下の 8 KiB の倍数ではありません</translation>
    </message>
    <message>
        <source>the CHR size %1 is not a whole number of KiB up to 16 MiB</source>
        <translation>CHR サイズ %1 は 16 MiB 以下の KiB の倍数ではありません</translation>
    </message>
    <message>
        <source>mapper %1 is above 4095</source>
        <translation>マッパー %1 は 4095 を超えています</translation>
    </message>
    <message>
        <source>%1 columns instead of %2</source>
        <translation>列が %2 ではなく %1 あります</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>名前が空です</translation>
    </message>
    <message>
        <source>a number column holds something else</source>
        <translation>数値の列に数値以外が含まれています</translation>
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
        <source>Removed %1, an empty temporary file that an interrupted run left.</source>
        <translation>中断された実行が残した空の一時ファイル %1 を削除しました。</translation>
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
        <source>%1 holds no PRG: there is nothing to flash. The cartridge was not touched.</source>
        <translation>%1 には PRG がありません。書き込むものがありません。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>%1 is shorter than its header says (%2 KiB of PRG, %3 KiB of CHR). The cartridge was not touched.</source>
        <translation>%1 はヘッダーが示すサイズ（PRG %2 KiB、CHR %3 KiB）より短いです。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>The cartridge was not changed.</source>
        <translation>カートリッジは変更されていません。</translation>
    </message>
    <message>
        <source>The erase may have begun: the cartridge may now be blank or partly erased, and what it held before is gone. Flash the image again to restore a working cartridge.</source>
        <translation>消去が始まっていた可能性があります。カートリッジは空か一部消去された状態で、以前の内容は失われています。使えるカートリッジに戻すには、イメージをもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>The cartridge was erased and holds only part of the image. Flash the image again to complete it.</source>
        <translation>カートリッジは消去済みで、イメージの一部しか入っていません。完成させるにはイメージをもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>Reading the cartridge back a second time: the first read-back differs from the image.</source>
        <translation>1 回目の読み戻しがイメージと異なるため、カートリッジをもう一度読み戻します。</translation>
    </message>
    <message>
        <source>The two read-backs disagree in:</source>
        <translation>2 回の読み戻しが一致しない箇所:</translation>
    </message>
    <message>
        <source>FLASH NOT VERIFIED: the reads disagree, a dirty contact? Clean the contacts and flash again.</source>
        <translation>フラッシュ書き込み検証失敗: 読み出しが一致しません。端子の汚れでは？端子を掃除してもう一度書き込んでください。</translation>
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
