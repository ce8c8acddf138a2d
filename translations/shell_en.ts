<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>FirmwareUpdateTab</name>
    <message>
        <source>Update Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &quot;Update Firmware&quot; to update firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting update firmware , pelase wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainTab</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorna Driver Series for FC/NES 3.0 started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the running operation to end...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC/NES Rom (*.nes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC/NES Save (*.sav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC/NES ROM Files (*.nes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC/NES Save Files (*.sav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please set ram size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROM file length error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROM File format not suppor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not exists script file :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MMC TYPE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIR TYPE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PRG SIZE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHR SIZE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable old NES adapter support</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>* Squirrel 3.1 stable, the scripting language by Alberto Demichelis
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  The interpreter in this program is its own implementation of it.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Qt </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Copyright (C) The Qt Company Ltd. and other contributors
  The Qt Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorna Cartridge Driver/Ziriri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC Cartridge Ziriri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (C) the FC Cartridge Ziriri developers. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web site: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>ZI Dideri 3.0 build - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is still running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. No file is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The flash cartridge may be left erased or partly written: flash it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes: cancel it and close the window once it has stopped. The save memory may be left partly written: write the save again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No: let it run to its end; the window stays open.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateThread</name>
    <message>
        <source>This driver has no firmware update for the device; nothing was sent to it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
