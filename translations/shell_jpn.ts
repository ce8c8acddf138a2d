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
        <source>A cartridge operation is still running.
Close the window as soon as it has ended?</source>
        <translation>カートリッジの操作がまだ実行中です。
操作が終わり次第ウィンドウを閉じますか？</translation>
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
