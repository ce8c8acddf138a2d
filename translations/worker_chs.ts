<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>FamicomThread</name>
    <message>
        <source>Can not open FC Ziriri.</source>
        <translation>无法打开 FC Ziriri。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化失败。</translation>
    </message>
    <message>
        <source>Alloc memory failed.</source>
        <translation>内存分配失败。</translation>
    </message>
    <message>
        <source>Load file failed.</source>
        <translation>读取文件失败。</translation>
    </message>
    <message>
        <source>Request transfer key failed.</source>
        <translation>获取传输密钥失败。</translation>
    </message>
    <message>
        <source>Unknow operate.</source>
        <translation>未知的操作。</translation>
    </message>
    <message>
        <source>The device failed a request; the operation is incomplete.</source>
        <translation>设备未能完成请求，操作未完成。</translation>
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
        <translation>保存文件失败。</translation>
    </message>
    <message>
        <source>Could not write %1: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>read once, not compared</source>
        <translation>只读取一次，未比对</translation>
    </message>
    <message>
        <source>not read back</source>
        <translation>未回读校验</translation>
    </message>
    <message>
        <source>Reading the cartridge a second time to verify the dump.</source>
        <translation>再次读取卡带以校验读取结果。</translation>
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
        <source>Saving the cartridge&apos;s current save memory first.</source>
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
        <source>The save memory reads blank (every byte 0xFF); its copy is in %1.</source>
        <translation>存档存储器读出为空白（所有字节均为 0xFF）；其副本保存在 %1。</translation>
    </message>
    <message>
        <source>A cartridge answers on the PRG bus: its save memory is blank or not enabled.</source>
        <translation>PRG 总线上有卡带应答：其存档存储器为空白或未启用。</translation>
    </message>
    <message>
        <source>Nothing answers on the PRG bus either: the slot may be empty.</source>
        <translation>PRG 总线上也没有任何应答：卡槽可能是空的。</translation>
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
        <source>The copy of the blank save memory is in %1.</source>
        <translation>空白存档存储器的副本保存在 %1。</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, but the save memory holds %3 bytes. Nothing was written.</source>
        <translation>%1 有 %2 字节，但存档存储器为 %3 字节。未写入任何内容。</translation>
    </message>
    <message>
        <source>Could not read %1: %2.</source>
        <translation>无法读取 %1：%2。</translation>
    </message>
    <message>
        <source>Reading the save memory to see what the cancelled write left.</source>
        <translation>正在读取存档存储器，以查看被取消的写入留下了什么。</translation>
    </message>
    <message>
        <source>The save memory could not be read: it may hold the earlier save, the new one or a mix of both.</source>
        <translation>无法读取存档存储器：其中可能是原存档、新存档或两者的混合。</translation>
    </message>
    <message>
        <source>The write was complete before the Cancel: the save memory holds what %1 holds.</source>
        <translation>取消前写入已完成：存档存储器的内容与 %1 相同。</translation>
    </message>
    <message>
        <source>The save memory still holds the earlier save; nothing was changed.</source>
        <translation>存档存储器仍保存着原存档；没有任何改动。</translation>
    </message>
    <message>
        <source>The save memory now holds a mix of the earlier save and the new one: %1 of %2 bytes differ from %3.</source>
        <translation>存档存储器现在是原存档与新存档的混合：%2 字节中有 %1 字节与 %3 不同。</translation>
    </message>
    <message>
        <source>The save memory differs from %3 in %1 of %2 bytes: the write stopped part-way.</source>
        <translation>存档存储器与 %3 在 %2 字节中有 %1 字节不同：写入中途停止。</translation>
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
    <message>
        <source>Measuring the PRG and CHR sizes on the cartridge...</source>
        <translation>正在测量卡带的 PRG 和 CHR 容量...</translation>
    </message>
    <message>
        <source>The sizes could not be measured: the mapper script cannot measure its board, or the device failed. Choose the PRG and CHR sizes instead.</source>
        <translation>无法测量容量：Mapper 脚本无法测量该电路板，或设备出错。请改为选择 PRG 和 CHR 容量。</translation>
    </message>
    <message>
        <source>Measured sizes: PRG %1 K, CHR %2 K.</source>
        <translation>测得容量：PRG %1 K，CHR %2 K。</translation>
    </message>
    <message>
        <source>The cartridge&apos;s CHR memory takes writes: it is CHR-RAM, which a dump leaves out. Choose CHR none (or auto) and dump again.</source>
        <translation>卡带的 CHR 存储器可以写入：它是 CHR-RAM，转储不包含它。请将 CHR 设为 NONE（或 AUTO）后重新转储。</translation>
    </message>
    <message>
        <source>PRG repeats every %1 KiB: the chip holds %1 KiB</source>
        <translation>PRG 每 %1 KiB 重复一次：芯片容量为 %1 KiB</translation>
    </message>
    <message>
        <source>CHR repeats every %1 KiB: the chip holds %1 KiB</source>
        <translation>CHR 每 %1 KiB 重复一次：芯片容量为 %1 KiB</translation>
    </message>
    <message>
        <source>The chosen size is kept, as asked.</source>
        <translation>已按要求保留所选容量。</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 不是普通文件。</translation>
    </message>
    <message>
        <source>No file name was given.</source>
        <translation>未指定文件名。</translation>
    </message>
    <message>
        <source>The device could not be locked against other programs (%1).</source>
        <translation>无法锁定设备以防止其他程序使用（%1）。</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>另一个程序</translation>
    </message>
    <message>
        <source>The device is in use by %1. Try again once it has finished.</source>
        <translation>设备正被 %1 使用。请在其完成后重试。</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>缺少 %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a link, a FIFO or a folder)</source>
        <translation>%1 不是普通文件（链接、FIFO 或文件夹）</translation>
    </message>
    <message>
        <source>%1 has a size that the device's file never has</source>
        <translation>%1 的大小不可能是设备文件的大小</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>%1 is not the device: it is not a removable volume.</source>
        <translation>%1 不是设备：它不是可移动卷。</translation>
    </message>
    <message>
        <source>%1 is not the device: its identity is %2, the device's is %3.</source>
        <translation>%1 不是设备：其标识为 %2，设备的标识为 %3。</translation>
    </message>
    <message>
        <source>%1 is not the device: %2.</source>
        <translation>%1 不是设备：%2。</translation>
    </message>
    <message>
        <source>More than one device is attached: %1. Name the one to use with --device.</source>
        <translation>连接了多个设备：%1。请用 --device 指定要使用的设备。</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>设备：%1</translation>
    </message>
    <message>
        <source>The script ran too long without finishing and was stopped.</source>
        <translation>脚本运行过久仍未结束，已被停止。</translation>
    </message>
    <message>
        <source>the name is longer than %1 characters</source>
        <translation>名称超过 %1 个字符</translation>
    </message>
    <message>
        <source>the name holds control characters</source>
        <translation>名称包含控制字符</translation>
    </message>
    <message>
        <source>mirroring %1 is not 0 to 4</source>
        <translation>镜像 %1 不在 0 到 4 之间</translation>
    </message>
    <message>
        <source>the save flag %1 is not 0 or 1</source>
        <translation>存档标志 %1 不是 0 或 1</translation>
    </message>
    <message>
        <source>the PRG size %1 is not a whole number of 8 KiB up to 16 MiB</source>
        <translation>PRG 大小 %1 不是不超过 16 MiB 的 8 KiB 整数倍</translation>
    </message>
    <message>
        <source>the CHR size %1 is not a whole number of KiB up to 16 MiB</source>
        <translation>CHR 大小 %1 不是不超过 16 MiB 的 KiB 整数倍</translation>
    </message>
    <message>
        <source>mapper %1 is above 4095</source>
        <translation>映射器 %1 大于 4095</translation>
    </message>
    <message>
        <source>%1 columns instead of %2</source>
        <translation>有 %1 列而不是 %2 列</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>名称为空</translation>
    </message>
    <message>
        <source>a number column holds something else</source>
        <translation>数字列中含有非数字内容</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>已取消。</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>未读取任何内容。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Nothing was read.</source>
        <translation>无法写入 %1：%2。未读取任何内容。</translation>
    </message>
    <message>
        <source>Removed %1, an empty temporary file that an interrupted run left.</source>
        <translation>已删除 %1，这是一次中断的运行留下的空临时文件。</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>The %1 board holds at most %2 of %3; %4 is more than it can have.</source>
        <translation>%1 电路板的%3最多为 %2；%4 超出了它的容量。</translation>
    </message>
    <message>
        <source>The %1 flash board holds at most %2 of %3; %4 is more than it can have.</source>
        <translation>%1 闪存电路板的%3最多为 %2；%4 超出了它的容量。</translation>
    </message>
    <message>
        <source>save memory</source>
        <translation>存档存储器</translation>
    </message>
    <message>
        <source>Reading the save memory a second time to verify it.</source>
        <translation>再次读取存档存储器以进行校验。</translation>
    </message>
    <message>
        <source>The two reads of the save memory differ in %1 of %2 bytes, the first at offset 0x%3.</source>
        <translation>两次读取存档存储器的结果在 %2 字节中有 %1 字节不同，第一处位于偏移 0x%3。</translation>
    </message>
    <message>
        <source>no cartridge, or a blank chip</source>
        <translation>未插入卡带，或芯片为空白</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>未写入任何文件。</translation>
    </message>
    <message>
        <source>The two reads of the current save memory differ in %1 of %2 bytes, the first at offset 0x%3: a dirty contact?</source>
        <translation>两次读取当前存档存储器的结果在 %2 字节中有 %1 字节不同，第一处位于偏移 0x%3：触点是否脏污？</translation>
    </message>
    <message>
        <source>No faithful backup could be made. Nothing was written.</source>
        <translation>无法制作可靠的备份。未写入任何内容。</translation>
    </message>
    <message>
        <source>Reading the cartridge back to compare it with the image.</source>
        <translation>读回卡带以与镜像比较。</translation>
    </message>
    <message>
        <source>The cartridge could not be read back; the flash is not verified.</source>
        <translation>无法读回卡带；烧录未经校验。</translation>
    </message>
    <message>
        <source>The cartridge differs from the image in:</source>
        <translation>卡带与镜像在以下部分不同：</translation>
    </message>
    <message>
        <source>FLASH NOT VERIFIED: the cartridge does not hold the image.</source>
        <translation>烧录校验失败：卡带内容与镜像不一致。</translation>
    </message>
    <message>
        <source>The cartridge holds the image.</source>
        <translation>卡带内容与镜像一致。</translation>
    </message>
    <message>
        <source>%1 holds no PRG: there is nothing to flash. The cartridge was not touched.</source>
        <translation>%1 不含 PRG：没有可烧录的内容。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>%1 is shorter than its header says (%2 KiB of PRG, %3 KiB of CHR). The cartridge was not touched.</source>
        <translation>%1 比其文件头所示的短（PRG %2 KiB，CHR %3 KiB）。未对卡带进行任何操作。</translation>
    </message>
    <message>
        <source>The cartridge was not changed.</source>
        <translation>卡带未被改动。</translation>
    </message>
    <message>
        <source>The erase may have begun: the cartridge may now be blank or partly erased, and what it held before is gone. Flash the image again to restore a working cartridge.</source>
        <translation>擦除可能已经开始：卡带现在可能为空白或部分擦除，原有内容已丢失。请重新烧录镜像以恢复可用的卡带。</translation>
    </message>
    <message>
        <source>The cartridge was erased and holds only part of the image. Flash the image again to complete it.</source>
        <translation>卡带已被擦除，只写入了镜像的一部分。请重新烧录镜像以完成写入。</translation>
    </message>
    <message>
        <source>Reading the cartridge back a second time: the first read-back differs from the image.</source>
        <translation>第一次回读与镜像不同，正在再次回读卡带。</translation>
    </message>
    <message>
        <source>The two read-backs disagree in:</source>
        <translation>两次回读不一致之处：</translation>
    </message>
    <message>
        <source>FLASH NOT VERIFIED: the reads disagree, a dirty contact? Clean the contacts and flash again.</source>
        <translation>烧录校验失败：读取结果不一致，触点脏污？请清洁触点后重新烧录。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: its sizes do not fit (it has %2 KB PRG and %3 KB CHR).</source>
        <translation>警告：读取结果与 Info 识别出的卡带 %1 不同：容量不符（该卡带为 %2 KB PRG 和 %3 KB CHR）。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: the PRG matches, the CHR does not.</source>
        <translation>警告：读取结果与 Info 识别出的卡带 %1 不同：PRG 一致，CHR 不一致。</translation>
    </message>
    <message>
        <source>Warning: the dump differs from %1, the cartridge Info identified: the PRG does not match (a bad contact, a wrong setting or another cartridge).</source>
        <translation>警告：读取结果与 Info 识别出的卡带 %1 不同：PRG 不一致（接触不良、设置错误，或是另一张卡带）。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unknow operate!</source>
        <translation>未知的操作！</translation>
    </message>
    <message>
        <source>dump core script error
</source>
        <translation>映射器脚本出错
</translation>
    </message>
    <message>
        <source>Start read SRAM...</source>
        <translation>开始读取 SRAM...</translation>
    </message>
    <message>
        <source>SRAM read finish.</source>
        <translation>SRAM 读取完成。</translation>
    </message>
    <message>
        <source>Start write SRAM...</source>
        <translation>开始写入 SRAM...</translation>
    </message>
    <message>
        <source>SRAM write finish.</source>
        <translation>SRAM 写入完成。</translation>
    </message>
    <message>
        <source>Start dump PRG...</source>
        <translation>开始读取 PRG...</translation>
    </message>
    <message>
        <source>Dump PRG finish.</source>
        <translation>PRG 读取完成。</translation>
    </message>
    <message>
        <source>Start dump CHR...</source>
        <translation>开始读取 CHR...</translation>
    </message>
    <message>
        <source>Dump CHR finish.</source>
        <translation>CHR 读取完成。</translation>
    </message>
    <message>
        <source>Start erase PRG...</source>
        <translation>开始擦除 PRG...</translation>
    </message>
    <message>
        <source>Erase PRG finish.</source>
        <translation>PRG 擦除完成。</translation>
    </message>
    <message>
        <source>Start erase CHR...</source>
        <translation>开始擦除 CHR...</translation>
    </message>
    <message>
        <source>Erase CHR finish.</source>
        <translation>CHR 擦除完成。</translation>
    </message>
    <message>
        <source>Start flash PRG...</source>
        <translation>开始烧录 PRG...</translation>
    </message>
    <message>
        <source>Flash PRG finish.</source>
        <translation>PRG 烧录完成。</translation>
    </message>
    <message>
        <source>Start flash CHR...</source>
        <translation>开始烧录 CHR...</translation>
    </message>
    <message>
        <source>Flash CHR finish.</source>
        <translation>CHR 烧录完成。</translation>
    </message>
    <message>
        <source>The erase did not start; nothing more was done.</source>
        <translation>擦除未能开始；未进行后续操作。</translation>
    </message>
    <message>
        <source>The device stopped answering while the chip was erased.</source>
        <translation>擦除芯片期间设备停止响应。</translation>
    </message>
</context>
</TS>
