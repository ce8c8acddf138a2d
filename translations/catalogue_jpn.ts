<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MainTab</name>
    <message>
        <source>Can not open FC Ziriri.</source>
        <translation>FC Ziriri を開けません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化エラー。</translation>
    </message>
    <message>
        <source>Read cartridge error.</source>
        <translation>カートリッジの読み込みエラー。</translation>
    </message>
    <message>
        <source>The cassette is unstable, try to re-plug.</source>
        <translation>カセットの接触が不安定です。差し直してください。</translation>
    </message>
    <message>
        <source>Find black Cartridge.</source>
        <translation>空のカートリッジを検出しました。</translation>
    </message>
    <message>
        <source>Also maybe it&apos;s broken or not insert a cartrigde.</source>
        <translation>カートリッジが壊れているか、挿入されていない可能性もあります。</translation>
    </message>
    <message>
        <source>Cartridge information is not in built-in database.</source>
        <translation>カートリッジ情報が内蔵データベースにありません。</translation>
    </message>
    <message>
        <source>Try manual-setting and dump.</source>
        <translation>手動で設定してダンプしてください。</translation>
    </message>
    <message>
        <source>Debug information: </source>
        <translation>デバッグ情報：</translation>
    </message>
    <message>
        <source>&#xd;
--Cartridge information--</source>
        <translation>&#xd;
--カートリッジ情報--</translation>
    </message>
    <message>
        <source>Title: </source>
        <translation>タイトル：</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>説明：</translation>
    </message>
    <message>
        <source>Publisher: </source>
        <translation>発売元：</translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>発売日：</translation>
    </message>
    <message>
        <source>PRG Size: </source>
        <translation>PRG サイズ：</translation>
    </message>
    <message>
        <source>CHR Size: </source>
        <translation>CHR サイズ：</translation>
    </message>
</context>
</TS>
