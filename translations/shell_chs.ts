<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>FirmwareUpdateTab</name>
    <message>
        <source>Update Firmware</source>
        <translation>更新固件</translation>
    </message>
    <message>
        <source>Press &quot;Update Firmware&quot; to update firmware.</source>
        <translation>请按“更新固件”按钮更新固件。</translation>
    </message>
    <message>
        <source>Starting update firmware , pelase wait...</source>
        <translation>开始更新固件，请稍候...</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
</context>
<context>
    <name>MainTab</name>
    <message>
        <source>the device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>not removable</source>
        <translation>不可移动</translation>
    </message>
    <message>
        <source>no readable %1</source>
        <translation>没有可读取的 %1</translation>
    </message>
    <message>
        <source>another device&apos;s %1</source>
        <translation>其他设备的 %1</translation>
    </message>
    <message>
        <source>a device file that is a link, a FIFO or of a wrong size</source>
        <translation>设备文件是链接、FIFO 或大小不对</translation>
    </message>
    <message>
        <source>Choose the device</source>
        <translation>选择设备</translation>
    </message>
    <message>
        <source>More than one device is attached. Which one is to be used?</source>
        <translation>连接了多个设备。要使用哪一个？</translation>
    </message>
    <message>
        <source>The device was looked for only at %1 (given with --device), and %2 could not be read there.</source>
        <translation>仅在 %1（由 --device 指定）查找了设备，但无法在那里读取 %2。</translation>
    </message>
    <message>
        <source>The device was looked for as a removable volume (a USB drive, or a volume mounted under /media or /run/media) whose top folder holds %1.</source>
        <translation>已按可移动卷（USB 驱动器，或挂载在 /media 或 /run/media 下的卷）查找设备，其根文件夹中应有 %1。</translation>
    </message>
    <message>
        <source>Removable volumes checked: %1.</source>
        <translation>已检查的可移动卷：%1。</translation>
    </message>
    <message>
        <source>No removable volume is mounted: plug the device in and let the desktop mount it.</source>
        <translation>没有已挂载的可移动卷：请连接设备并让桌面环境挂载它。</translation>
    </message>
    <message>
        <source>If the device is mounted somewhere else, name that folder when starting the program: ziriri --device /path/to/mount-point</source>
        <translation>如果设备挂载在其他位置，请在启动程序时指定该文件夹：ziriri --device /path/to/mount-point</translation>
    </message>
    <message>
        <source>Check that the device is mounted at that folder, or start the program without --device to search the removable volumes.</source>
        <translation>请确认设备已挂载到该文件夹，或不带 --device 启动程序以搜索可移动卷。</translation>
    </message>
    <message>
        <source>Write the save file
%1
into the cartridge? Its current save is replaced; it is kept first as
%2</source>
        <translation>要将存档文件
%1
写入卡带吗？卡带当前的存档将被替换；替换前先保存为
%2</translation>
    </message>
    <message>
        <source>Write RAM cancelled; the cartridge was not touched.</source>
        <translation>已取消写入 RAM，卡带未被改动。</translation>
    </message>
    <message>
        <source>Board: %1
PRG %2, CHR %3</source>
        <translation>板：%1
PRG %2，CHR %3</translation>
    </message>
    <message>
        <source>Erase the flash cartridge and write
%1
into it?
%2</source>
        <translation>要擦除闪存卡带并写入
%1
吗？
%2</translation>
    </message>
    <message>
        <source>FLASH cancelled; the cartridge was not touched.</source>
        <translation>已取消烧录，卡带未被改动。</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, but the save memory chosen holds %3 bytes. Nothing was written.</source>
        <translation>%1 有 %2 字节，但所选的存档存储器为 %3 字节。未写入任何内容。</translation>
    </message>
    <message>
        <source>Show the script messages of the last operation.</source>
        <translation>显示上次操作的脚本消息。</translation>
    </message>
    <message>
        <source>Replace file?</source>
        <translation>替换文件？</translation>
    </message>
    <message>
        <source>Flash PRG</source>
        <translation>烧录 PRG</translation>
    </message>
    <message>
        <source>Flash CHR</source>
        <translation>烧录 CHR</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>Erase PRG</source>
        <translation>擦除 PRG</translation>
    </message>
    <message>
        <source>Erase CHR</source>
        <translation>擦除 CHR</translation>
    </message>
    <message>
        <source>Dump PRG</source>
        <translation>转储 PRG</translation>
    </message>
    <message>
        <source>Dump CHR</source>
        <translation>转储 CHR</translation>
    </message>
    <message>
        <source>Verify PRG</source>
        <translation>校验 PRG</translation>
    </message>
    <message>
        <source>Verify CHR</source>
        <translation>校验 CHR</translation>
    </message>
    <message>
        <source>Verify RAM</source>
        <translation>校验 RAM</translation>
    </message>
    <message>
        <source>Back up RAM</source>
        <translation>备份 RAM</translation>
    </message>
    <message>
        <source>Measuring sizes</source>
        <translation>测量大小</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>CHR tiles of the last dump</source>
        <translation>上次转储的 CHR 图块</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>%1: waiting %2 s</source>
        <translation>%1：等待中 %2 秒</translation>
    </message>
    <message>
        <source>%1 KiB/s, %2 s left</source>
        <translation>%1 KiB/秒，剩余 %2 秒</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>转储</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>读取RAM</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>烧录</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>写入RAM</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>信息(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Dump</source>
        <translation>转储(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Read RAM</source>
        <translation>读取 RAM(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;FLASH</source>
        <translation>烧录(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Write RAM</source>
        <translation>写入 RAM(&amp;W)</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>显示卡带信息！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>从卡带转储ROM！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>从卡带读取SRAM！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>将ROM烧录到可写卡带！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>将SRAM写入卡带！</translation>
    </message>
    <message>
        <source>Vorna Driver Series for FC/NES 3.0 started.</source>
        <translation>Vorna FC/NES 驱动程序系列 3.0 已启动。</translation>
    </message>
    <message>
        <source>Waiting for the running operation to end...</source>
        <translation>正在等待当前操作结束...</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>读取ROM到...</translation>
    </message>
    <message>
        <source>FC/NES Rom (*.nes)</source>
        <translation>FC/NES ROM 文件 (*.nes)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>正在从ROM读取数据到文件：</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>读取SRAM到...</translation>
    </message>
    <message>
        <source>FC/NES Save (*.sav)</source>
        <translation>FC/NES 存档 (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>正在读取存档到文件：</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>选择ROM文件</translation>
    </message>
    <message>
        <source>FC/NES ROM Files (*.nes)</source>
        <translation>FC/NES ROM 文件 (*.nes)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>正在将ROM从文件写入卡带：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>选择存档文件</translation>
    </message>
    <message>
        <source>FC/NES Save Files (*.sav)</source>
        <translation>FC/NES 存档文件 (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>正在将存档从文件写入卡带：</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
    <message>
        <source>&gt;Success! (%1)</source>
        <translation>&gt;成功！（%1）</translation>
    </message>
    <message>
        <source>Please set ram size.</source>
        <translation>请设置RAM大小。</translation>
    </message>
    <message>
        <source>ROM file length error.</source>
        <translation>ROM文件长度错误。</translation>
    </message>
    <message>
        <source>ROM File format not suppor.</source>
        <translation>不支持该ROM文件格式。</translation>
    </message>
    <message>
        <source>Not exists script file :</source>
        <translation>脚本文件不存在：</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Write a NES 2.0 header</source>
        <translation>写入 NES 2.0 文件头</translation>
    </message>
    <message>
        <source>Dumps get the extended header, which also records submapper and save sizes.</source>
        <translation>转储使用扩展文件头，其中还记录子 Mapper 和存档大小。</translation>
    </message>
    <message>
        <source>Keep the chosen PRG and CHR sizes</source>
        <translation>保留所选的 PRG 和 CHR 容量</translation>
    </message>
    <message>
        <source>Without this, data that repeats at a smaller size is cut to the chip&apos;s size.</source>
        <translation>未勾选时，以更小容量重复的数据会被截为芯片的容量。</translation>
    </message>
    <message>
        <source>Dump twice and compare</source>
        <translation>转储两次并比较</translation>
    </message>
    <message>
        <source>A mapper script is installed for this board.</source>
        <translation>已为此电路板安装了 Mapper 脚本。</translation>
    </message>
    <message>
        <source>A cartridge with dirty contacts reads differently each time; two equal reads make a good dump.</source>
        <translation>触点脏污的卡带每次读取结果都不同；两次读取一致才是正确的转储。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>MMC TYPE:</source>
        <translation>MMC类型：</translation>
    </message>
    <message>
        <source>MIR TYPE:</source>
        <translation>镜像类型：</translation>
    </message>
    <message>
        <source>PRG SIZE:</source>
        <translation>PRG大小：</translation>
    </message>
    <message>
        <source>CHR SIZE:</source>
        <translation>CHR大小：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM大小：</translation>
    </message>
    <message>
        <source>Enable old NES adapter support</source>
        <translation>启用旧版NES转接器支持</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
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
        <translation>四屏</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>* Squirrel 3.1 stable, the scripting language by Alberto Demichelis
</source>
        <translation>* Squirrel 3.1 稳定版，脚本语言，作者 Alberto Demichelis
</translation>
    </message>
    <message>
        <source>  The interpreter in this program is its own implementation of it.

</source>
        <translation>  本程序中的解释器为本程序自行实现。

</translation>
    </message>
    <message>
        <source>* Qt </source>
        <translation>* Qt </translation>
    </message>
    <message>
        <source>, Copyright (C) The Qt Company Ltd. and other contributors
  The Qt Company</source>
        <translation>，版权所有 (C) The Qt Company Ltd. 及其他贡献者
  The Qt Company</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Vorna Cartridge Driver/Ziriri</source>
        <translation>Vorna 卡带驱动程序/Ziriri</translation>
    </message>
    <message>
        <source>FC Cartridge Ziriri</source>
        <translation>FC Cartridge Ziriri</translation>
    </message>
    <message>
        <source>Copyright (C) the FC Cartridge Ziriri developers. All rights reserved.</source>
        <translation>版权所有 (C) FC Cartridge Ziriri 开发者。保留所有权利。</translation>
    </message>
    <message>
        <source>Web site: </source>
        <translation>网站：</translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>电子邮件：</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>本程序与设备（合称套件）可用于：
- 备份自己拥有的卡带游戏并在电脑上游玩，
- 在卡带与电脑之间传输游戏存档，
- 在主机上直接测试自己编写的游戏
  （需要可重写卡带）。
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>ZI Dideri 3.0 build - </source>
        <translation>ZI Dideri 3.0 构建 - </translation>
    </message>
    <message>
        <source>FC</source>
        <translation>FC</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Operation in progress</source>
        <translation>操作进行中</translation>
    </message>
    <message>
        <source>%1 is still running.</source>
        <translation>%1 仍在进行。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. No file is written.</source>
        <translation>是：取消该操作，并在其停止后关闭窗口。不会写入任何文件。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The flash cartridge may be left erased or partly written: flash it again.</source>
        <translation>是：取消该操作，并在其停止后关闭窗口。闪存卡带可能停留在已擦除或只写入一部分的状态：请重新写入。</translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The save memory may be left partly written: write the save again.</source>
        <translation>是：取消该操作，并在其停止后关闭窗口。存档存储器可能只写入了一部分：请重新写入存档。</translation>
    </message>
    <message>
        <source>No: let it run to its end; the window stays open.</source>
        <translation>否：让它运行到结束；窗口保持打开。</translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>This driver has no firmware update for the device; nothing was sent to it.</source>
        <translation>本驱动程序没有该设备的固件更新，未向设备发送任何数据。</translation>
    </message>
</context>
</TS>
