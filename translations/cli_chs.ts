<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
        <translation>命令：
  info                 识别卡带（仅在识别成功时退出码为 0）
  dump FILE.nes        将 PRG 和 CHR 读取为 iNES 镜像
  read-ram FILE.sav    将存档存储器读取到文件
  write-ram FILE.sav   将文件写入存档存储器
  flash FILE.nes       烧录闪存卡带（Mapper 取自文件头）
  list-devices         列出检测到的卷及其是否可用的原因
                       （仅在有可用设备时退出码为 0）
  export-catalogue FILE.tsv  将你的卡带目录条目（学习到的特征码）导出到文件
  import-catalogue FILE.tsv  将文件中的条目添加到你的卡带目录

退出码：0 成功，1 操作失败，2 用法错误。</translation>
    </message>
    <message>
        <source>Try 'ziriri-cli --help'.</source>
        <translation>请尝试 'ziriri-cli --help'。</translation>
    </message>
    <message>
        <source>Invalid value '%1' for --%2; allowed: %3.</source>
        <translation>--%2 的值 '%1' 无效；可用值：%3。</translation>
    </message>
    <message>
        <source>Invalid value '%1' for --mapper; allowed: a number from 0 to 4095.</source>
        <translation>--mapper 的值 '%1' 无效；可用值：0 到 4095 的数字。</translation>
    </message>
    <message>
        <source>Reads and writes Famicom/NES cartridges through the FC Cartridge Ziriri device.</source>
        <translation>通过 FC Cartridge Ziriri 设备读写 FC/NES 卡带。</translation>
    </message>
    <message>
        <source>info, dump, read-ram, write-ram, flash, list-devices, export-catalogue or import-catalogue</source>
        <translation>info、dump、read-ram、write-ram、flash、list-devices、export-catalogue 或 import-catalogue</translation>
    </message>
    <message>
        <source>the .nes or .sav file of the command</source>
        <translation>命令使用的 .nes 或 .sav 文件</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[文件]</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>显示版本。</translation>
    </message>
    <message>
        <source>Mapper number, 0 to 4095, one with a script in the mapper folder (default 0).</source>
        <translation>Mapper 编号，0 到 4095，须在 mapper 文件夹中有对应脚本（默认 0）。</translation>
    </message>
    <message>
        <source>auto, horizontal, vertical or 4-screen (default auto).</source>
        <translation>auto、horizontal、vertical 或 4-screen（默认 auto）。</translation>
    </message>
    <message>
        <source>PRG size: auto, %1 (default auto: the mapper script measures it, unless --auto identifies the cartridge).</source>
        <translation>PRG 容量：auto、%1（默认 auto：由 Mapper 脚本测量，除非 --auto 识别出了卡带）。</translation>
    </message>
    <message>
        <source>CHR size: auto, %1 (default auto, as for --prg).</source>
        <translation>CHR 容量：auto、%1（默认 auto，与 --prg 相同）。</translation>
    </message>
    <message>
        <source>Save memory size: %1 (default none).</source>
        <translation>存档存储器容量：%1（默认 none）。</translation>
    </message>
    <message>
        <source>Enable old NES adapter support.</source>
        <translation>启用旧版 NES 转接器支持。</translation>
    </message>
    <message>
        <source>Use the device volume mounted at PATH instead of searching.</source>
        <translation>直接使用挂载在 PATH 的设备卷，不进行搜索。</translation>
    </message>
    <message>
        <source>Identify the cartridge first and take its settings; options given explicitly win. When the cartridge is not identified, a dump needs --mapper and measures the sizes.</source>
        <translation>先识别卡带并采用其设置；明确给出的选项优先。卡带无法识别时，dump 需要 --mapper，并测量容量。</translation>
    </message>
    <message>
        <source>dump: read the cartridge twice and compare (default).</source>
        <translation>dump：读取卡带两次并比较（默认）。</translation>
    </message>
    <message>
        <source>dump: read the cartridge once.</source>
        <translation>dump：只读取卡带一次。</translation>
    </message>
    <message>
        <source>write-ram: do not save the cartridge's current save memory first.</source>
        <translation>write-ram：不先备份卡带当前的存档存储器。</translation>
    </message>
    <message>
        <source>Print nothing on success; on failure print the log to standard error.</source>
        <translation>成功时不输出；失败时将日志输出到标准错误。</translation>
    </message>
    <message>
        <source>Print one JSON object per line for log lines, progress and the verdict.</source>
        <translation>日志、进度和结果每行输出一个 JSON 对象。</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>未指定命令。</translation>
    </message>
    <message>
        <source>Unknown command '%1'.</source>
        <translation>未知命令 '%1'。</translation>
    </message>
    <message>
        <source>The command '%1' needs a file.</source>
        <translation>命令 '%1' 需要一个文件。</translation>
    </message>
    <message>
        <source>Unexpected argument '%1'.</source>
        <translation>多余的参数 '%1'。</translation>
    </message>
    <message>
        <source>The option --%1 does not apply to '%2'.</source>
        <translation>选项 --%1 不适用于 '%2'。</translation>
    </message>
    <message>
        <source>--verify and --no-verify exclude each other.</source>
        <translation>--verify 与 --no-verify 不能同时使用。</translation>
    </message>
    <message>
        <source>--quiet and --json exclude each other.</source>
        <translation>--quiet 与 --json 不能同时使用。</translation>
    </message>
    <message>
        <source>--device needs a path.</source>
        <translation>--device 需要一个路径。</translation>
    </message>
    <message>
        <source>--auto: the cartridge was not identified, so its settings are unknown. Give --mapper, --prg, --chr, --mirroring and --ram instead.</source>
        <translation>--auto：无法识别卡带，因此不知道其设置。请改为指定 --mapper、--prg、--chr、--mirroring 和 --ram。</translation>
    </message>
    <message>
        <source>device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>not removable</source>
        <translation>非可移动卷</translation>
    </message>
    <message>
        <source>no identity file</source>
        <translation>无识别文件</translation>
    </message>
    <message>
        <source>identity mismatch</source>
        <translation>识别信息不符</translation>
    </message>
    <message>
        <source>unsafe device file</source>
        <translation>不安全的设备文件</translation>
    </message>
    <message>
        <source>identity %1</source>
        <translation>识别信息 %1</translation>
    </message>
    <message>
        <source>No device found.</source>
        <translation>未找到设备。</translation>
    </message>
    <message>
        <source>Devices found: %1</source>
        <translation>找到的设备：%1</translation>
    </message>
    <message>
        <source>Cancel requested: the job stops after the current command batch. Press Ctrl-C again to fail every later device access.</source>
        <translation>已请求取消：当前命令批次完成后任务将停止。再按一次 Ctrl-C 将使之后的所有设备访问失败。</translation>
    </message>
    <message>
        <source>Stopping all device work after the current command batch.</source>
        <translation>将在当前命令批次完成后停止所有设备操作。</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>剩余 %1</translation>
    </message>
    <message>
        <source>Progress: %1% (%2 of %3 bytes)</source>
        <translation>进度：%1%（%2 / %3 字节）</translation>
    </message>
    <message>
        <source>dump: write a NES 2.0 header (submapper, RAM sizes) instead of the plain iNES one.</source>
        <translation>dump：写入 NES 2.0 文件头（子 Mapper、RAM 容量），而不是普通的 iNES 文件头。</translation>
    </message>
    <message>
        <source>dump, read-ram: accept a cartridge that reads nothing but 0xFF (a blank chip on purpose).</source>
        <translation>dump、read-ram：接受只读出 0xFF 的卡带（有意为之的空白芯片）。</translation>
    </message>
    <message>
        <source>dump: keep the PRG and CHR sizes given even where the data repeats at a smaller size (by default the file gets the chip&apos;s size).</source>
        <translation>dump：即使数据以更小的容量重复，也保留所给的 PRG 和 CHR 容量（默认情况下文件采用芯片的容量）。</translation>
    </message>
    <message>
        <source>Also print the details the log leaves out: a mapper script's call stack and the lines of the second read.</source>
        <translation>同时输出日志中省略的详细信息：Mapper 脚本的调用栈和第二次读取的输出行。</translation>
    </message>
    <message>
        <source>Mapper %1 has no script; the mapper numbers with a script are: %2.</source>
        <translation>Mapper %1 没有脚本；有脚本的 Mapper 编号为：%2。</translation>
    </message>
    <message>
        <source>--auto: the cartridge was not identified; the sizes not given are measured on the cartridge.</source>
        <translation>--auto：无法识别卡带；未指定的容量将在卡带上测量。</translation>
    </message>
    <message>
        <source>Could not read your catalogue %1.</source>
        <translation>无法读取你的卡带目录 %1。</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>无法写入 %1。</translation>
    </message>
    <message>
        <source>%1 rows of your catalogue written to %2.</source>
        <translation>已将你的卡带目录中的 %1 条写入 %2。</translation>
    </message>
    <message>
        <source>Could not read %1.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>Not a catalogue file (%1); nothing was added.</source>
        <translation>不是卡带目录文件（%1）；未添加任何条目。</translation>
    </message>
    <message>
        <source>Could not write your catalogue %1.</source>
        <translation>无法写入你的卡带目录 %1。</translation>
    </message>
    <message>
        <source>%1 new rows added to your catalogue %2.</source>
        <translation>已向你的卡带目录 %2 添加 %1 条新条目。</translation>
    </message>
    <message>
        <source>Waiting for the device: %1 s</source>
        <translation>正在等待设备：%1 秒</translation>
    </message>
    <message>
        <source>dump, read-ram: replace FILE when it exists.</source>
        <translation>dump, read-ram：FILE 已存在时将其替换。</translation>
    </message>
    <message>
        <source>%1 exists; give --force to replace it. Nothing was read.</source>
        <translation>%1 已存在；如需替换请指定 --force。未读取任何内容。</translation>
    </message>
</context>
</TS>
