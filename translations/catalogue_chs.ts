<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainTab</name>
    <message>
        <source>Can not open FC Ziriri.</source>
        <translation>无法打开 FC Ziriri。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Read cartridge error.</source>
        <translation>读取卡带错误。</translation>
    </message>
    <message>
        <source>The cassette is unstable, try to re-plug.</source>
        <translation>卡带接触不稳定，请重新插拔。</translation>
    </message>
    <message>
        <source>Find black Cartridge.</source>
        <translation>检测到空白卡带。</translation>
    </message>
    <message>
        <source>Also maybe it&apos;s broken or not insert a cartrigde.</source>
        <translation>也可能是卡带已损坏或未插入卡带。</translation>
    </message>
    <message>
        <source>Cartridge information is not in built-in database.</source>
        <translation>内置数据库中没有该卡带的信息。</translation>
    </message>
    <message>
        <source>Try manual-setting and dump.</source>
        <translation>请手动设置后再读取。</translation>
    </message>
    <message>
        <source>Debug information: </source>
        <translation>调试信息：</translation>
    </message>
    <message>
        <source>&#xd;
--Cartridge information--</source>
        <translation>&#xd;
--卡带信息--</translation>
    </message>
    <message>
        <source>Title: </source>
        <translation>标题：</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>说明：</translation>
    </message>
    <message>
        <source>Publisher: </source>
        <translation>发行商：</translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>发行日期：</translation>
    </message>
    <message>
        <source>PRG Size: </source>
        <translation>PRG 容量：</translation>
    </message>
    <message>
        <source>CHR Size: </source>
        <translation>CHR 容量：</translation>
    </message>
    <message>
        <source>Mapper %1 shows no fixed window at power-on, so the signature may not identify this board: check the dump&apos;s verification line.</source>
        <translation>Mapper %1 在上电时没有固定的窗口，因此特征码可能无法识别此电路板：请查看读取结果的校验行。</translation>
    </message>
</context>
<context>
    <name>FamicomThread</name>
    <message>
        <source>vertical mirroring</source>
        <translation>垂直镜像</translation>
    </message>
    <message>
        <source>horizontal mirroring</source>
        <translation>水平镜像</translation>
    </message>
    <message>
        <source>four-screen</source>
        <translation>四屏</translation>
    </message>
    <message>
        <source>mirroring set by the mapper</source>
        <translation>由 Mapper 控制的镜像</translation>
    </message>
    <message>
        <source>battery-backed save memory (%1 bytes)</source>
        <translation>带电池的存档存储器（%1 字节）</translation>
    </message>
    <message>
        <source>no battery</source>
        <translation>无电池</translation>
    </message>
    <message>
        <source>The header&apos;s mirroring is a guess (horizontal): the device cannot sense it. A board whose mapper sets the mirroring needs nothing; for another, set the mirroring (settings panel, or --mirroring vertical) and dump again.</source>
        <translation>文件头中的镜像方式是推测的（水平）：设备无法检测镜像方式。由 Mapper 设置镜像方式的基板无需处理；其他基板请设置镜像方式（设置面板，或 --mirroring vertical）后重新转储。</translation>
    </message>
    <message>
        <source>The header&apos;s battery bit is a guess (none): the device cannot sense a battery. For a cartridge that keeps saves, choose its save memory size (settings panel, or --ram) and dump again.</source>
        <translation>文件头中的电池位是推测的（无）：设备无法检测电池。对于保存存档的卡带，请选择其存档内存大小（设置面板，或 --ram）后重新转储。</translation>
    </message>
    <message>
        <source>The cartridge list knows this dump: board %1, mapper %2, %3, %4; the header says so.</source>
        <translation>卡带列表中有此数据：电路板 %1，Mapper %2，%3，%4；文件头已按此写入。</translation>
    </message>
    <message>
        <source>The board differs from the settings: the list has mapper %1, the dump ran mapper %2.</source>
        <translation>电路板与设置不符：列表中为 Mapper %1，读取时使用的是 Mapper %2。</translation>
    </message>
    <message>
        <source>The mirroring differs from the settings: the list has %1.</source>
        <translation>镜像与设置不符：列表中为 %1。</translation>
    </message>
    <message>
        <source>The save memory differs from the settings (%1 bytes): the list has %2.</source>
        <translation>存档存储器与设置（%1 字节）不符：列表中为 %2。</translation>
    </message>
    <message>
        <source>Could not record the window signature in %1.</source>
        <translation>无法将窗口特征码记录到 %1。</translation>
    </message>
    <message>
        <source>Learned: window signature %1 now identifies %2 (in %3).</source>
        <translation>已学习：窗口特征码 %1 现在可识别 %2（记录于 %3）。</translation>
    </message>
</context>
</TS>
