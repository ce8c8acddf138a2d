<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Commands:
  info                 identify the cartridge (exit 0 only when it is identified)
  dump FILE.nes        dump PRG and CHR into an iNES image
  read-ram FILE.sav    read the save memory into a file
  write-ram FILE.sav   write a file into the save memory
  flash FILE.nes       program a flash cartridge (mapper from the file header)
  list-devices         show the volumes discovery sees and why each qualifies or not
                       (exit 0 only when one qualifies)

Exit codes: 0 success, 1 operation failure, 2 usage error.</source>
        <translation>コマンド:
  info                 カートリッジを識別する（識別できたときだけ終了コード 0）
  dump FILE.nes        PRG と CHR を iNES イメージに吸い出す
  read-ram FILE.sav    セーブメモリをファイルに読み出す
  write-ram FILE.sav   ファイルをセーブメモリに書き込む
  flash FILE.nes       フラッシュカートリッジに書き込む（マッパーはファイルヘッダから）
  list-devices         検出されたボリュームと、使えるかどうかの理由を表示する
                       （使えるものがあるときだけ終了コード 0）

終了コード: 0 成功、1 操作失敗、2 使い方の誤り。</translation>
    </message>
    <message>
        <source>Try 'ziriri-cli --help'.</source>
        <translation>'ziriri-cli --help' を参照してください。</translation>
    </message>
    <message>
        <source>Invalid value '%1' for --%2; allowed: %3.</source>
        <translation>--%2 の値 '%1' は無効です。指定できる値: %3。</translation>
    </message>
    <message>
        <source>Invalid value '%1' for --mapper; allowed: a number from 0 to 255.</source>
        <translation>--mapper の値 '%1' は無効です。指定できる値: 0 から 255 の数。</translation>
    </message>
    <message>
        <source>Reads and writes Famicom/NES cartridges through the FC Cartridge Ziriri device.</source>
        <translation>FC Cartridge Ziriri デバイスでファミコン/NES カートリッジを読み書きします。</translation>
    </message>
    <message>
        <source>info, dump, read-ram, write-ram, flash or list-devices</source>
        <translation>info、dump、read-ram、write-ram、flash または list-devices</translation>
    </message>
    <message>
        <source>the .nes or .sav file of the command</source>
        <translation>コマンドが使う .nes または .sav ファイル</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[ファイル]</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>このヘルプを表示します。</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>バージョンを表示します。</translation>
    </message>
    <message>
        <source>Mapper number, 0 to 255 (default 0).</source>
        <translation>マッパー番号、0 から 255（既定 0）。</translation>
    </message>
    <message>
        <source>auto, horizontal, vertical or 4-screen (default auto).</source>
        <translation>auto、horizontal、vertical または 4-screen（既定 auto）。</translation>
    </message>
    <message>
        <source>PRG size: %1 (default 16K).</source>
        <translation>PRG サイズ: %1（既定 16K）。</translation>
    </message>
    <message>
        <source>CHR size: %1 (default none).</source>
        <translation>CHR サイズ: %1（既定 none）。</translation>
    </message>
    <message>
        <source>Save memory size: %1 (default none).</source>
        <translation>セーブメモリのサイズ: %1（既定 none）。</translation>
    </message>
    <message>
        <source>Enable old NES adapter support.</source>
        <translation>旧 NES アダプタ対応を有効にします。</translation>
    </message>
    <message>
        <source>Use the device volume mounted at PATH instead of searching.</source>
        <translation>検索せずに PATH にマウントされたデバイスボリュームを使います。</translation>
    </message>
    <message>
        <source>Identify the cartridge first and take its settings; options given explicitly win. Fails when the cartridge is not identified.</source>
        <translation>先にカートリッジを識別してその設定を使います。明示したオプションが優先されます。識別できないときは失敗します。</translation>
    </message>
    <message>
        <source>dump: read the cartridge twice and compare (default).</source>
        <translation>dump: カートリッジを 2 回読んで比較します（既定）。</translation>
    </message>
    <message>
        <source>dump: read the cartridge once.</source>
        <translation>dump: カートリッジを 1 回だけ読みます。</translation>
    </message>
    <message>
        <source>write-ram: do not save the cartridge's current save memory first.</source>
        <translation>write-ram: 書き込む前にカートリッジの現在のセーブメモリを保存しません。</translation>
    </message>
    <message>
        <source>Print nothing on success; on failure print the log to standard error.</source>
        <translation>成功時は何も表示せず、失敗時はログを標準エラーに表示します。</translation>
    </message>
    <message>
        <source>Print one JSON object per line for log lines, progress and the verdict.</source>
        <translation>ログ、進捗、結果を 1 行に 1 つの JSON オブジェクトで出力します。</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>コマンドが指定されていません。</translation>
    </message>
    <message>
        <source>Unknown command '%1'.</source>
        <translation>不明なコマンド '%1'。</translation>
    </message>
    <message>
        <source>The command '%1' needs a file.</source>
        <translation>コマンド '%1' にはファイルが必要です。</translation>
    </message>
    <message>
        <source>Unexpected argument '%1'.</source>
        <translation>余分な引数 '%1'。</translation>
    </message>
    <message>
        <source>The option --%1 does not apply to '%2'.</source>
        <translation>オプション --%1 は '%2' には使えません。</translation>
    </message>
    <message>
        <source>--verify and --no-verify exclude each other.</source>
        <translation>--verify と --no-verify は同時に指定できません。</translation>
    </message>
    <message>
        <source>--quiet and --json exclude each other.</source>
        <translation>--quiet と --json は同時に指定できません。</translation>
    </message>
    <message>
        <source>--device needs a path.</source>
        <translation>--device にはパスが必要です。</translation>
    </message>
    <message>
        <source>--auto: the cartridge was not identified, so its settings are unknown. Give --mapper, --prg, --chr, --mirroring and --ram instead.</source>
        <translation>--auto: カートリッジを識別できなかったため、設定が分かりません。代わりに --mapper、--prg、--chr、--mirroring、--ram を指定してください。</translation>
    </message>
    <message>
        <source>Could not create a temporary folder: %1</source>
        <translation>一時フォルダを作成できません: %1</translation>
    </message>
    <message>
        <source>Reading the cartridge a second time to verify the dump.</source>
        <translation>吸い出しを検証するため、カートリッジをもう一度読みます。</translation>
    </message>
    <message>
        <source>Could not read the dumps back from the temporary folder.</source>
        <translation>一時フォルダから吸い出したデータを読み戻せません。</translation>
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
        <source>Saving the cartridge's current save memory first.</source>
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
        <source>device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>not removable</source>
        <translation>リムーバブルではない</translation>
    </message>
    <message>
        <source>no identity file</source>
        <translation>識別ファイルなし</translation>
    </message>
    <message>
        <source>identity mismatch</source>
        <translation>識別情報が一致しない</translation>
    </message>
    <message>
        <source>identity %1</source>
        <translation>識別情報 %1</translation>
    </message>
    <message>
        <source>No device found.</source>
        <translation>デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Devices found: %1</source>
        <translation>見つかったデバイス: %1</translation>
    </message>
    <message>
        <source>Cancel requested: a flash stops at its next erase wait. Press Ctrl-C again to stop all device work after the current command batch.</source>
        <translation>キャンセルを要求しました。書き込みは次の消去待ちで止まります。もう一度 Ctrl-C を押すと、現在のコマンドの一括送信の後ですべてのデバイス操作を止めます。</translation>
    </message>
    <message>
        <source>Stopping all device work after the current command batch.</source>
        <translation>現在のコマンドの一括送信の後ですべてのデバイス操作を止めます。</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>Progress: %1% (%2 of %3 bytes)</source>
        <translation>進捗: %1%（%3 バイト中 %2 バイト）</translation>
    </message>
</context>
<context>
    <name>FamicomThread</name>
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
</context>
</TS>
