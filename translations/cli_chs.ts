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

Exit codes: 0 success, 1 operation failure, 2 usage error.</source>
        <translation>命令：
  info                 识别卡带（仅在识别成功时退出码为 0）
  dump FILE.nes        将 PRG 和 CHR 读取为 iNES 镜像
  read-ram FILE.sav    将存档存储器读取到文件
  write-ram FILE.sav   将文件写入存档存储器
  flash FILE.nes       烧录闪存卡带（Mapper 取自文件头）
  list-devices         列出检测到的卷及其是否可用的原因
                       （仅在有可用设备时退出码为 0）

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
        <source>Invalid value '%1' for --mapper; allowed: a number from 0 to 255.</source>
        <translation>--mapper 的值 '%1' 无效；可用值：0 到 255 的数字。</translation>
    </message>
    <message>
        <source>Reads and writes Famicom/NES cartridges through the FC Cartridge Ziriri device.</source>
        <translation>通过 FC Cartridge Ziriri 设备读写 FC/NES 卡带。</translation>
    </message>
    <message>
        <source>info, dump, read-ram, write-ram, flash or list-devices</source>
        <translation>info、dump、read-ram、write-ram、flash 或 list-devices</translation>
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
        <source>Mapper number, 0 to 255 (default 0).</source>
        <translation>Mapper 编号，0 到 255（默认 0）。</translation>
    </message>
    <message>
        <source>auto, horizontal, vertical or 4-screen (default auto).</source>
        <translation>auto、horizontal、vertical 或 4-screen（默认 auto）。</translation>
    </message>
    <message>
        <source>PRG size: %1 (default 16K).</source>
        <translation>PRG 容量：%1（默认 16K）。</translation>
    </message>
    <message>
        <source>CHR size: %1 (default none).</source>
        <translation>CHR 容量：%1（默认 none）。</translation>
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
        <source>Identify the cartridge first and take its settings; options given explicitly win. Fails when the cartridge is not identified.</source>
        <translation>先识别卡带并采用其设置；明确给出的选项优先。卡带无法识别时失败。</translation>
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
        <source>Could not create a temporary folder: %1</source>
        <translation>无法创建临时文件夹：%1</translation>
    </message>
    <message>
        <source>Reading the cartridge a second time to verify the dump.</source>
        <translation>再次读取卡带以校验读取结果。</translation>
    </message>
    <message>
        <source>Could not read the dumps back from the temporary folder.</source>
        <translation>无法从临时文件夹读回读取结果。</translation>
    </message>
    <message>
        <source>The two reads of the cartridge differ in:</source>
        <translation>两次读取卡带的结果在以下部分不同：</translation>
    </message>
    <message>
        <source>A dirty contact or a wrong setting. No file was written.</source>
        <translation>可能是触点脏污或设置错误。未写入任何文件。</translation>
    </message>
    <message>
        <source>Both reads are identical.</source>
        <translation>两次读取结果一致。</translation>
    </message>
    <message>
        <source>Saving the cartridge's current save memory first.</source>
        <translation>先备份卡带当前的存档存储器。</translation>
    </message>
    <message>
        <source>The current save memory could not be read. Nothing was written.</source>
        <translation>无法读取当前的存档存储器。未写入任何内容。</translation>
    </message>
    <message>
        <source>The backup could not be stored beside %1. Nothing was written.</source>
        <translation>无法在 %1 旁保存备份。未写入任何内容。</translation>
    </message>
    <message>
        <source>Backup of the earlier save memory: %1</source>
        <translation>原存档存储器的备份：%1</translation>
    </message>
    <message>
        <source>Reading the save memory back to compare it with the file.</source>
        <translation>读回存档存储器以与文件比较。</translation>
    </message>
    <message>
        <source>The save memory could not be read back; the write is not verified.</source>
        <translation>无法读回存档存储器；写入未经校验。</translation>
    </message>
    <message>
        <source>Could not read %1 again to compare it.</source>
        <translation>无法再次读取 %1 进行比较。</translation>
    </message>
    <message>
        <source>The save memory holds what the file holds.</source>
        <translation>存档存储器的内容与文件一致。</translation>
    </message>
    <message>
        <source>WRITE NOT VERIFIED: the save memory differs from %1 in %2 of %3 bytes, the first at offset 0x%4.</source>
        <translation>写入校验失败：存档存储器与 %1 在 %3 字节中有 %2 字节不同，第一处位于偏移 0x%4。</translation>
    </message>
    <message>
        <source>The earlier save memory is in %1.</source>
        <translation>原存档存储器保存在 %1。</translation>
    </message>
    <message>
        <source>the lengths (%1 and %2 bytes)</source>
        <translation>长度（%1 和 %2 字节）</translation>
    </message>
    <message>
        <source>the header</source>
        <translation>文件头</translation>
    </message>
    <message>
        <source>%1 bank %2 (0x%3-0x%4)</source>
        <translation>%1 第 %2 块（0x%3-0x%4）</translation>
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
        <source>Cancel requested: a flash stops at its next erase wait. Press Ctrl-C again to stop all device work after the current command batch.</source>
        <translation>已请求取消：烧录会在下一次擦除等待时停止。再按一次 Ctrl-C 将在当前命令批次完成后停止所有设备操作。</translation>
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
</context>
<context>
    <name>FamicomThread</name>
    <message>
        <source>Verified: %1 (PRG and CHR match a known dump).</source>
        <translation>已校验：%1（PRG 和 CHR 与已知数据一致）。</translation>
    </message>
    <message>
        <source>Warning: the PRG matches %1, but the sizes do not (it has %2 KB PRG and %3 KB CHR): a likely wrong setting.</source>
        <translation>警告：PRG 与 %1 一致，但容量不符（该卡带为 %2 KB PRG 和 %3 KB CHR）：可能设置有误。</translation>
    </message>
    <message>
        <source>Warning: the PRG matches %1, but the CHR does not: a likely bad dump or wrong settings.</source>
        <translation>警告：PRG 与 %1 一致，但 CHR 不一致：可能读取有误或设置错误。</translation>
    </message>
    <message>
        <source>This dump is not in the cartridge list.</source>
        <translation>此数据不在卡带列表中。</translation>
    </message>
</context>
</TS>
