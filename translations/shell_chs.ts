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
        <source>A cartridge operation is still running.
Close the window as soon as it has ended?</source>
        <translation>卡带操作仍在进行。
是否在操作结束后立即关闭窗口？</translation>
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
