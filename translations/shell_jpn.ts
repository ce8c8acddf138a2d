<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>FirmwareUpdateTab</name>
    <message>
        <source>Update Firmware</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>Press &quot;Update Firmware&quot; to update firmware.</source>
        <translation>「ファームウェア更新」を押すとファームウェアを更新します。</translation>
    </message>
    <message>
        <source>Starting update firmware , pelase wait...</source>
        <translation>ファームウェアの更新を開始します。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
</context>
<context>
    <name>MainTab</name>
    <message>
        <source>the device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>not removable</source>
        <translation>リムーバブルではない</translation>
    </message>
    <message>
        <source>no readable %1</source>
        <translation>読み取れる %1 なし</translation>
    </message>
    <message>
        <source>another device&apos;s %1</source>
        <translation>別のデバイスの %1</translation>
    </message>
    <message>
        <source>a device file that is a link, a FIFO or of a wrong size</source>
        <translation>リンク、FIFO、またはサイズの異なるデバイスファイル</translation>
    </message>
    <message>
        <source>Choose the device</source>
        <translation>デバイスの選択</translation>
    </message>
    <message>
        <source>More than one device is attached. Which one is to be used?</source>
        <translation>複数のデバイスが接続されています。どれを使いますか？</translation>
    </message>
    <message>
        <source>The device was looked for only at %1 (given with --device), and %2 could not be read there.</source>
        <translation>デバイスは %1（--device で指定）だけで検索されましたが、そこで %2 を読み取れませんでした。</translation>
    </message>
    <message>
        <source>The device was looked for as a removable volume (a USB drive, or a volume mounted under /media or /run/media) whose top folder holds %1.</source>
        <translation>デバイスは、最上位フォルダに %1 があるリムーバブルボリューム（USB ドライブ、または /media や /run/media の下にマウントされたボリューム）として検索されました。</translation>
    </message>
    <message>
        <source>Removable volumes checked: %1.</source>
        <translation>確認したリムーバブルボリューム: %1。</translation>
    </message>
    <message>
        <source>No removable volume is mounted: plug the device in and let the desktop mount it.</source>
        <translation>リムーバブルボリュームがマウントされていません。デバイスを接続し、デスクトップにマウントさせてください。</translation>
    </message>
    <message>
        <source>If the device is mounted somewhere else, name that folder when starting the program: ziriri --device /path/to/mount-point</source>
        <translation>デバイスが別の場所にマウントされている場合は、起動時にそのフォルダを指定してください: ziriri --device /path/to/mount-point</translation>
    </message>
    <message>
        <source>Check that the device is mounted at that folder, or start the program without --device to search the removable volumes.</source>
        <translation>デバイスがそのフォルダにマウントされているか確認するか、--device を付けずにプログラムを起動してリムーバブルボリュームを検索させてください。</translation>
    </message>
    <message>
        <source>Write the save file
%1
into the cartridge? Its current save is replaced; it is kept first as
%2</source>
        <translation>セーブファイル
%1
をカートリッジに書き込みますか？現在のセーブは置き換えられます。その前に次の名前で保存します:
%2</translation>
    </message>
    <message>
        <source>Write RAM cancelled; the cartridge was not touched.</source>
        <translation>RAM 書き込みを取り消しました。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>Board: %1
PRG %2, CHR %3</source>
        <translation>ボード: %1
PRG %2、CHR %3</translation>
    </message>
    <message>
        <source>Erase the flash cartridge and write
%1
into it?
%2</source>
        <translation>フラッシュカートリッジを消去して
%1
を書き込みますか？
%2</translation>
    </message>
    <message>
        <source>FLASH cancelled; the cartridge was not touched.</source>
        <translation>フラッシュを取り消しました。カートリッジには触れていません。</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, but the save memory chosen holds %3 bytes. Nothing was written.</source>
        <translation>%1 は %2 バイトですが、選んだセーブメモリは %3 バイトです。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Show the script messages of the last operation.</source>
        <translation>直前の操作のスクリプトメッセージを表示します。</translation>
    </message>
    <message>
        <source>Replace file?</source>
        <translation>ファイルを置き換えますか？</translation>
    </message>
    <message>
        <source>Flash PRG</source>
        <translation>PRG 書き込み</translation>
    </message>
    <message>
        <source>Flash CHR</source>
        <translation>CHR 書き込み</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗: %1</translation>
    </message>
    <message>
        <source>Erase PRG</source>
        <translation>PRG 消去</translation>
    </message>
    <message>
        <source>Erase CHR</source>
        <translation>CHR 消去</translation>
    </message>
    <message>
        <source>Dump PRG</source>
        <translation>PRG ダンプ</translation>
    </message>
    <message>
        <source>Dump CHR</source>
        <translation>CHR ダンプ</translation>
    </message>
    <message>
        <source>Verify PRG</source>
        <translation>PRG 照合</translation>
    </message>
    <message>
        <source>Verify CHR</source>
        <translation>CHR 照合</translation>
    </message>
    <message>
        <source>Verify RAM</source>
        <translation>RAM 照合</translation>
    </message>
    <message>
        <source>Back up RAM</source>
        <translation>RAM バックアップ</translation>
    </message>
    <message>
        <source>Measuring sizes</source>
        <translation>サイズ測定</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>CHR tiles of the last dump</source>
        <translation>直前のダンプの CHR タイル</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 は既に存在します。
置き換えますか？</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>%1: waiting %2 s</source>
        <translation>%1: 待機中 %2 秒</translation>
    </message>
    <message>
        <source>%1 KiB/s, %2 s left</source>
        <translation>%1 KiB/秒、残り %2 秒</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>ダンプ</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>RAM読み込み</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>フラッシュ</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>RAM書き込み</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>情報(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Dump</source>
        <translation>ダンプ(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Read RAM</source>
        <translation>RAM 読み込み(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;FLASH</source>
        <translation>フラッシュ(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Write RAM</source>
        <translation>RAM 書き込み(&amp;W)</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>カートリッジの情報を表示します！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>カートリッジからROMをダンプします！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>カートリッジからSRAMを読み込みます！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>書き込み可能なカートリッジにROMを書き込みます！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>カートリッジにSRAMを書き込みます！</translation>
    </message>
    <message>
        <source>Vorna Driver Series for FC/NES 3.0 started.</source>
        <translation>Vorna Driver Series for FC/NES 3.0 を起動しました。</translation>
    </message>
    <message>
        <source>Waiting for the running operation to end...</source>
        <translation>実行中の操作が終わるのを待っています...</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>ROMの保存先...</translation>
    </message>
    <message>
        <source>FC/NES Rom (*.nes)</source>
        <translation>FC/NES ROM (*.nes)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>ROMのデータをファイルに読み込んでいます：</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>SRAMの保存先...</translation>
    </message>
    <message>
        <source>FC/NES Save (*.sav)</source>
        <translation>FC/NES セーブデータ (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>セーブデータをファイルに読み込んでいます：</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>ROMファイルを選択</translation>
    </message>
    <message>
        <source>FC/NES ROM Files (*.nes)</source>
        <translation>FC/NES ROMファイル (*.nes)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>ファイルからカートリッジにROMを書き込んでいます：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択</translation>
    </message>
    <message>
        <source>FC/NES Save Files (*.sav)</source>
        <translation>FC/NES セーブファイル (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>ファイルからカートリッジにセーブデータを書き込んでいます：</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
    <message>
        <source>&gt;Success! (%1)</source>
        <translation>&gt;成功しました！（%1）</translation>
    </message>
    <message>
        <source>Please set ram size.</source>
        <translation>RAMサイズを設定してください。</translation>
    </message>
    <message>
        <source>ROM file length error.</source>
        <translation>ROMファイルの長さが正しくありません。</translation>
    </message>
    <message>
        <source>ROM File format not suppor.</source>
        <translation>対応していないROMファイル形式です。</translation>
    </message>
    <message>
        <source>Not exists script file :</source>
        <translation>スクリプトファイルがありません：</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Write a NES 2.0 header</source>
        <translation>NES 2.0 ヘッダーを書き込む</translation>
    </message>
    <message>
        <source>Dumps get the extended header, which also records submapper and save sizes.</source>
        <translation>ダンプに拡張ヘッダーを付けます。サブマッパーとセーブサイズも記録されます。</translation>
    </message>
    <message>
        <source>Keep the chosen PRG and CHR sizes</source>
        <translation>選んだ PRG と CHR のサイズのままにする</translation>
    </message>
    <message>
        <source>Without this, data that repeats at a smaller size is cut to the chip&apos;s size.</source>
        <translation>オフのときは、より小さいサイズで繰り返すデータをチップのサイズに切り詰めます。</translation>
    </message>
    <message>
        <source>Dump twice and compare</source>
        <translation>2 回ダンプして比較</translation>
    </message>
    <message>
        <source>A mapper script is installed for this board.</source>
        <translation>このボードのマッパースクリプトがインストールされています。</translation>
    </message>
    <message>
        <source>A cartridge with dirty contacts reads differently each time; two equal reads make a good dump.</source>
        <translation>接点が汚れたカートリッジは読むたびに結果が変わります。2 回の読み取りが一致すれば正しいダンプです。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>MMC TYPE:</source>
        <translation>MMCタイプ：</translation>
    </message>
    <message>
        <source>MIR TYPE:</source>
        <translation>ミラーリング：</translation>
    </message>
    <message>
        <source>PRG SIZE:</source>
        <translation>PRGサイズ：</translation>
    </message>
    <message>
        <source>CHR SIZE:</source>
        <translation>CHRサイズ：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAMサイズ：</translation>
    </message>
    <message>
        <source>Enable old NES adapter support</source>
        <translation>旧型NESアダプターに対応する</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>VERTICAL</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>HORIZONTAL</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>4-SCREEN</source>
        <translation>4画面</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>* Squirrel 3.1 stable, the scripting language by Alberto Demichelis
</source>
        <translation>* Squirrel 3.1 stable（Alberto Demichelis によるスクリプト言語）
</translation>
    </message>
    <message>
        <source>  The interpreter in this program is its own implementation of it.

</source>
        <translation>  本プログラムのインタプリタは独自に実装したものです。

</translation>
    </message>
    <message>
        <source>* Qt </source>
        <translation>* Qt </translation>
    </message>
    <message>
        <source>, Copyright (C) The Qt Company Ltd. and other contributors
  The Qt Company</source>
        <translation>、Copyright (C) The Qt Company Ltd. およびその他の貢献者
  The Qt Company</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Vorna Cartridge Driver/Ziriri</source>
        <translation>Vorna カートリッジドライバー/Ziriri</translation>
    </message>
    <message>
        <source>FC Cartridge Ziriri</source>
        <translation>FC Cartridge Ziriri</translation>
    </message>
    <message>
        <source>Copyright (C) the FC Cartridge Ziriri developers. All rights reserved.</source>
        <translation>Copyright (C) FC Cartridge Ziriri 開発者。無断転載を禁じます。</translation>
    </message>
    <message>
        <source>Web site: </source>
        <translation>ウェブサイト：</translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>メール：</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>このプログラムとデバイスのセットでできること：
- 所有するカートリッジのゲームをバックアップしてPCで遊ぶ
- カートリッジとPCの間でセーブデータを転送する
- 自作のゲームを実機で直接テストする
  （書き換え可能なカートリッジが必要です）
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>ZI Dideri 3.0 build - </source>
        <translation>ZI Dideri 3.0 ビルド - </translation>
    </message>
    <message>
        <source>FC</source>
        <translation>FC</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Operation in progress</source>
        <translation>操作の実行中</translation>
    </message>
    <message>
        <source>%1 is still running.</source>
        <translation>%1を実行中です。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. No file is written.</source>
        <translation>はい: 操作を取り消し、止まったらウィンドウを閉じます。ファイルは書き込まれません。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The flash cartridge may be left erased or partly written: flash it again.</source>
        <translation>はい: 操作を取り消し、止まったらウィンドウを閉じます。フラッシュカートリッジは消去されたまま、または書き込みの途中のままになることがあります。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The save memory may be left partly written: write the save again.</source>
        <translation>はい: 操作を取り消し、止まったらウィンドウを閉じます。セーブメモリは書き込みの途中のままになることがあります。セーブをもう一度書き込んでください。</translation>
    </message>
    <message>
        <source>No: let it run to its end; the window stays open.</source>
        <translation>いいえ: 最後まで実行を続けます。ウィンドウは開いたままです。</translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>This driver has no firmware update for the device; nothing was sent to it.</source>
        <translation>このドライバーにはこのデバイス用のファームウェア更新がありません。デバイスには何も送信していません。</translation>
    </message>
</context>
</TS>
