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
  export-catalogue FILE.tsv  copy your own cartridge rows (learned signatures) into a file
  import-catalogue FILE.tsv  add a file's rows to your own cartridge rows

Exit codes: 0 success, 1 operation failure, 2 usage error.</source>
        <translation>コマンド:
  info                 カートリッジを識別する（識別できたときだけ終了コード 0）
  dump FILE.nes        PRG と CHR を iNES イメージに吸い出す
  read-ram FILE.sav    セーブメモリをファイルに読み出す
  write-ram FILE.sav   ファイルをセーブメモリに書き込む
  flash FILE.nes       フラッシュカートリッジに書き込む（マッパーはファイルヘッダから）
  list-devices         検出されたボリュームと、使えるかどうかの理由を表示する
                       （使えるものがあるときだけ終了コード 0）
  export-catalogue FILE.tsv  ユーザーカタログの行（学習したシグネチャ）をファイルに書き出す
  import-catalogue FILE.tsv  ファイルの行をユーザーカタログに追加する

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
        <source>Invalid value '%1' for --mapper; allowed: a number from 0 to 4095.</source>
        <translation>--mapper の値 '%1' は無効です。指定できる値: 0 から 4095 の数。</translation>
    </message>
    <message>
        <source>Reads and writes Famicom/NES cartridges through the FC Cartridge Ziriri device.</source>
        <translation>FC Cartridge Ziriri デバイスでファミコン/NES カートリッジを読み書きします。</translation>
    </message>
    <message>
        <source>info, dump, read-ram, write-ram, flash, list-devices, export-catalogue or import-catalogue</source>
        <translation>info、dump、read-ram、write-ram、flash、list-devices、export-catalogue または import-catalogue</translation>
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
        <source>Mapper number, 0 to 4095, one with a script in the mapper folder (default 0).</source>
        <translation>マッパー番号、0 から 4095 で mapper フォルダにスクリプトがあるもの（既定 0）。</translation>
    </message>
    <message>
        <source>auto, horizontal, vertical or 4-screen (default auto).</source>
        <translation>auto、horizontal、vertical または 4-screen（既定 auto）。</translation>
    </message>
    <message>
        <source>PRG size: auto, %1 (default auto: the mapper script measures it, unless --auto identifies the cartridge).</source>
        <translation>PRG サイズ: auto、%1（既定 auto: --auto でカートリッジを識別したとき以外は、マッパースクリプトが測定します）。</translation>
    </message>
    <message>
        <source>CHR size: auto, %1 (default auto, as for --prg).</source>
        <translation>CHR サイズ: auto、%1（既定 auto、--prg と同様）。</translation>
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
        <source>Identify the cartridge first and take its settings; options given explicitly win. When the cartridge is not identified, a dump needs --mapper and measures the sizes.</source>
        <translation>先にカートリッジを識別してその設定を使います。明示したオプションが優先されます。識別できないときは、dump には --mapper が必要で、サイズは測定します。</translation>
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
        <source>unsafe device file</source>
        <translation>安全でないデバイスファイル</translation>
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
        <source>Cancel requested: the job stops after the current command batch. Press Ctrl-C again to fail every later device access.</source>
        <translation>キャンセルを要求しました。現在のコマンドの一括送信の後で処理を止めます。もう一度 Ctrl-C を押すと、以後のデバイスアクセスはすべて失敗します。</translation>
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
    <message>
        <source>dump: write a NES 2.0 header (submapper, RAM sizes) instead of the plain iNES one.</source>
        <translation>dump: 通常の iNES ヘッダの代わりに NES 2.0 ヘッダ（サブマッパー、RAM サイズ）を書き込みます。</translation>
    </message>
    <message>
        <source>dump, read-ram: accept a cartridge that reads nothing but 0xFF (a blank chip on purpose).</source>
        <translation>dump、read-ram: 0xFF しか読めないカートリッジ（意図して空にしたチップ）も受け入れます。</translation>
    </message>
    <message>
        <source>dump: keep the PRG and CHR sizes given even where the data repeats at a smaller size (by default the file gets the chip&apos;s size).</source>
        <translation>dump: データがより小さいサイズで繰り返していても、指定した PRG と CHR のサイズのままにします（既定ではファイルはチップのサイズになります）。</translation>
    </message>
    <message>
        <source>Also print the details the log leaves out: a mapper script's call stack and the lines of the second read.</source>
        <translation>ログに出さない詳細も表示します: マッパースクリプトのコールスタックと 2 回目の読み出しの行。</translation>
    </message>
    <message>
        <source>Mapper %1 has no script; the mapper numbers with a script are: %2.</source>
        <translation>マッパー %1 にはスクリプトがありません。スクリプトがあるマッパー番号: %2。</translation>
    </message>
    <message>
        <source>--auto: the cartridge was not identified; the sizes not given are measured on the cartridge.</source>
        <translation>--auto: カートリッジを識別できませんでした。指定されていないサイズはカートリッジで測定します。</translation>
    </message>
    <message>
        <source>Could not read your catalogue %1.</source>
        <translation>ユーザーカタログ %1 を読み込めません。</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>%1 rows of your catalogue written to %2.</source>
        <translation>ユーザーカタログの %1 行を %2 に書き出しました。</translation>
    </message>
    <message>
        <source>Could not read %1.</source>
        <translation>%1 を読み込めません。</translation>
    </message>
    <message>
        <source>Not a catalogue file (%1); nothing was added.</source>
        <translation>カタログファイルではありません（%1）。何も追加していません。</translation>
    </message>
    <message>
        <source>Could not write your catalogue %1.</source>
        <translation>ユーザーカタログ %1 に書き込めません。</translation>
    </message>
    <message>
        <source>%1 new rows added to your catalogue %2.</source>
        <translation>ユーザーカタログ %2 に新しい行を %1 行追加しました。</translation>
    </message>
    <message>
        <source>Waiting for the device: %1 s</source>
        <translation>デバイスを待っています: %1 秒</translation>
    </message>
    <message>
        <source>dump, read-ram: replace FILE when it exists.</source>
        <translation>dump, read-ram: FILE が既にあれば置き換えます。</translation>
    </message>
    <message>
        <source>%1 exists; give --force to replace it. Nothing was read.</source>
        <translation>%1 は既にあります。置き換えるには --force を指定してください。何も読み出していません。</translation>
    </message>
</context>
</TS>
