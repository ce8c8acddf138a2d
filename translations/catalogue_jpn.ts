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
    <message>
        <source>Mapper %1 shows no fixed window at power-on, so the signature may not identify this board: check the dump&apos;s verification line.</source>
        <translation>マッパー %1 は電源投入時に固定されたウィンドウがないため、シグネチャでこのボードを識別できないことがあります。ダンプの検証行を確認してください。</translation>
    </message>
</context>
<context>
    <name>FamicomThread</name>
    <message>
        <source>vertical mirroring</source>
        <translation>垂直ミラーリング</translation>
    </message>
    <message>
        <source>horizontal mirroring</source>
        <translation>水平ミラーリング</translation>
    </message>
    <message>
        <source>four-screen</source>
        <translation>4 画面</translation>
    </message>
    <message>
        <source>mirroring set by the mapper</source>
        <translation>マッパーが切り替えるミラーリング</translation>
    </message>
    <message>
        <source>battery-backed save memory (%1 bytes)</source>
        <translation>バッテリーバックアップ付きセーブメモリ（%1 バイト）</translation>
    </message>
    <message>
        <source>no battery</source>
        <translation>バッテリーなし</translation>
    </message>
    <message>
        <source>The header&apos;s mirroring is a guess (horizontal): the device cannot sense it. A board whose mapper sets the mirroring needs nothing; for another, set the mirroring (settings panel, or --mirroring vertical) and dump again.</source>
        <translation>ヘッダーのミラーリングは推測です（水平）: 本機はミラーリングを検出できません。マッパーがミラーリングを設定するボードでは何もする必要はありません。それ以外のボードでは、ミラーリングを設定して（設定パネル、または --mirroring vertical）ダンプし直してください。</translation>
    </message>
    <message>
        <source>The header&apos;s battery bit is a guess (none): the device cannot sense a battery. For a cartridge that keeps saves, choose its save memory size (settings panel, or --ram) and dump again.</source>
        <translation>ヘッダーのバッテリービットは推測です（なし）: 本機はバッテリーを検出できません。セーブを保持するカートリッジでは、セーブメモリのサイズを選んで（設定パネル、または --ram）ダンプし直してください。</translation>
    </message>
    <message>
        <source>The cartridge list knows this dump: board %1, mapper %2, %3, %4; the header says so.</source>
        <translation>このダンプはカートリッジ一覧にあります: ボード %1、マッパー %2、%3、%4。ヘッダにもそのとおり記録しました。</translation>
    </message>
    <message>
        <source>The board differs from the settings: the list has mapper %1, the dump ran mapper %2.</source>
        <translation>ボードが設定と異なります: 一覧ではマッパー %1 ですが、ダンプはマッパー %2 で行いました。</translation>
    </message>
    <message>
        <source>The mirroring differs from the settings: the list has %1.</source>
        <translation>ミラーリングが設定と異なります: 一覧では %1 です。</translation>
    </message>
    <message>
        <source>The save memory differs from the settings (%1 bytes): the list has %2.</source>
        <translation>セーブメモリが設定（%1 バイト）と異なります: 一覧では %2 です。</translation>
    </message>
    <message>
        <source>Could not record the window signature in %1.</source>
        <translation>ウィンドウシグネチャを %1 に記録できませんでした。</translation>
    </message>
    <message>
        <source>Learned: window signature %1 now identifies %2 (in %3).</source>
        <translation>学習しました: 今後はウィンドウシグネチャ %1 で %2 を識別します（%3 に記録）。</translation>
    </message>
</context>
</TS>
