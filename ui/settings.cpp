#include "ui/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <span>

#include "catalogue/mapper_boards.h"

namespace ziriri {

namespace {

constexpr int kKiB = 1024;
// The mapper list opens as a list of this many rows, not the screen's height.
constexpr int kVisibleMappers = 20;

// The words among the items are translated; sizes are shown alike in every
// list, "16 K" and "128 B".
QString item_text(const SettingItem& item, bool size)
{
    const QString text = QString::fromLatin1(item.text);
    if (text == QLatin1String("AUTO"))
        return QCoreApplication::translate("Settings", "AUTO");
    if (text == QLatin1String("NONE"))
        return QCoreApplication::translate("Settings", "NONE");
    if (text == QLatin1String("VERTICAL"))
        return QCoreApplication::translate("Settings", "VERTICAL");
    if (text == QLatin1String("HORIZONTAL"))
        return QCoreApplication::translate("Settings", "HORIZONTAL");
    if (text == QLatin1String("4-SCREEN"))
        return QCoreApplication::translate("Settings", "4-SCREEN");
    if (!size || item.value <= 0)
        return text;
    if (item.value % kKiB == 0)
        return QStringLiteral("%1 K").arg(item.value / kKiB);
    return QStringLiteral("%1 B").arg(item.value);
}

// "4 TxROM (MMC3)" -> "4 * TxROM (MMC3)".
QString mark_scripted(const QString& label)
{
    const int blank = label.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return label + QStringLiteral(" *");
    return label.left(blank) + QStringLiteral(" *") + label.mid(blank);
}

void fill(QComboBox* box, std::span<const SettingItem> items, bool sizes = true)
{
    for (const SettingItem& item : items)
        box->addItem(item_text(item, sizes));
    box->setCurrentIndex(0);
}

// Tables are searched in order, first match wins.
const SettingItem* find_value(std::span<const SettingItem> items, int value)
{
    for (const SettingItem& item : items) {
        if (item.value == value)
            return &item;
    }
    return nullptr;
}

void select_value(std::span<const SettingItem> items, QComboBox* box, std::int32_t& stored, int value)
{
    const SettingItem* item = find_value(items, value);
    if (!item)
        return;
    box->setCurrentIndex(item->index);
    stored = item->value;
}

void store_item(std::span<const SettingItem> items, std::int32_t& stored, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return;
    stored = items[static_cast<std::size_t>(index)].value;
}

}  // namespace

Settings::Settings(QWidget* parent)
    : QGroupBox(QCoreApplication::translate("Settings", "Settings"), parent)
{
    labelLayout = new QVBoxLayout;
    selectorLayout = new QVBoxLayout;
    checkLayout = new QVBoxLayout;
    fieldsLayout = new QHBoxLayout;
    panelLayout = new QVBoxLayout;

    // Creation order is the keyboard focus order of the selectors.
    mmcTypeLabel = new QLabel(QCoreApplication::translate("Settings", "MMC TYPE:"), this);
    mirTypeLabel = new QLabel(QCoreApplication::translate("Settings", "MIR TYPE:"), this);
    prgSizeLabel = new QLabel(QCoreApplication::translate("Settings", "PRG SIZE:"), this);
    chrSizeLabel = new QLabel(QCoreApplication::translate("Settings", "CHR SIZE:"), this);
    ramSizeLabel = new QLabel(QCoreApplication::translate("Settings", "RAM SIZE:"), this);
    mmcTypeBox = new QComboBox(this);
    prgSizeBox = new QComboBox(this);
    mirTypeBox = new QComboBox(this);
    chrSizeBox = new QComboBox(this);
    ramSizeBox = new QComboBox(this);
    oldAdapterCheck = new QCheckBox(QCoreApplication::translate("Settings", "Enable old NES adapter support"), this);
    readTwiceCheck = new QCheckBox(QCoreApplication::translate("Settings", "Dump twice and compare"), this);
    readTwiceCheck->setChecked(true);
    readTwiceCheck->setToolTip(QCoreApplication::translate(
        "Settings", "A cartridge with dirty contacts reads differently each time; two equal reads make a good dump."));
    nes2Check = new QCheckBox(QCoreApplication::translate("Settings", "Write a NES 2.0 header"), this);
    nes2Check->setToolTip(QCoreApplication::translate(
        "Settings", "Dumps get the extended header, which also records submapper and save sizes."));
    keepSizesCheck = new QCheckBox(QCoreApplication::translate("Settings", "Keep the chosen PRG and CHR sizes"), this);
    keepSizesCheck->setToolTip(QCoreApplication::translate(
        "Settings", "Without this, data that repeats at a smaller size is cut to the chip's size."));

    labelLayout->addWidget(mmcTypeLabel);
    labelLayout->addWidget(mirTypeLabel);
    labelLayout->addWidget(prgSizeLabel);
    labelLayout->addWidget(chrSizeLabel);
    labelLayout->addWidget(ramSizeLabel);
    selectorLayout->addWidget(mmcTypeBox);
    selectorLayout->addWidget(mirTypeBox);
    selectorLayout->addWidget(prgSizeBox);
    selectorLayout->addWidget(chrSizeBox);
    selectorLayout->addWidget(ramSizeBox);
    checkLayout->addWidget(oldAdapterCheck);
    checkLayout->addWidget(readTwiceCheck);
    checkLayout->addWidget(nes2Check);
    checkLayout->addWidget(keepSizesCheck);
    fieldsLayout->addLayout(labelLayout);
    fieldsLayout->addLayout(selectorLayout);
    panelLayout->addLayout(fieldsLayout);
    panelLayout->addLayout(checkLayout);
    setLayout(panelLayout);

    // Keys and Tab go through the panel as it reads, top to bottom.
    setTabOrder(mmcTypeBox, mirTypeBox);
    setTabOrder(mirTypeBox, prgSizeBox);
    setTabOrder(prgSizeBox, chrSizeBox);
    setTabOrder(chrSizeBox, ramSizeBox);
    setTabOrder(ramSizeBox, oldAdapterCheck);
    setTabOrder(oldAdapterCheck, readTwiceCheck);
    setTabOrder(readTwiceCheck, nes2Check);
    // The style would otherwise open the 256 mappers over the whole screen.
    mmcTypeBox->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    mmcTypeBox->setMaxVisibleItems(kVisibleMappers);

    checkType = false;
    setSupportedMappers({});
    mmcTypeBox->setCurrentIndex(0);
    mmcType = 0;
    fill(mirTypeBox, mir_type_items, false);
    mirType = mir_type_items[0].value;
    // "AUTO" heads the size lists, but the panel starts on the first real size.
    fill(prgSizeBox, prg_panel_items);
    select_value(prg_panel_items, prgSizeBox, prgSize, prg_size_items[0].value);
    fill(chrSizeBox, chr_panel_items);
    select_value(chr_panel_items, chrSizeBox, chrSize, chr_size_items[0].value);
    fill(ramSizeBox, ram_size_items);
    ramSize = ram_size_items[0].value;
    prgCRC = 0;

    // Items are in menu order; each carries its mapper number.
    connect(mmcTypeBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const QVariant mapper = mmcTypeBox->itemData(index);
        if (mapper.isValid())
            setMmcType(mapper.toInt());
    });
    connect(mirTypeBox, QOverload<int>::of(&QComboBox::activated), this, &Settings::setMirType);
    connect(prgSizeBox, QOverload<int>::of(&QComboBox::activated), this, &Settings::setPrgSize);
    connect(chrSizeBox, QOverload<int>::of(&QComboBox::activated), this, &Settings::setChrSize);
    connect(ramSizeBox, QOverload<int>::of(&QComboBox::activated), this, &Settings::setRamSize);
    connect(oldAdapterCheck, &QCheckBox::stateChanged, this, &Settings::setCheck);
}

// Numbers above 255 are in the list only when a script serves them.
void Settings::selectMmcType(int mapper)
{
    const int index = mmcTypeBox->findData(mapper);
    if (mapper < 0 || mapper > kHighestNes2Mapper || index < 0)
        return;
    mmcType = mapper;
    mmcTypeBox->setCurrentIndex(index);
}

void Settings::setSupportedMappers(const QList<int>& supported)
{
    scripted = supported;
    const QString scriptTip = QCoreApplication::translate("Settings", "A mapper script is installed for this board.");
    mmcTypeBox->clear();
    for (int mapper : mapper_menu_order(supported)) {
        const bool hasScript = supported.contains(mapper);
        // A separator ends the marked group.
        if (!hasScript && !supported.isEmpty() && mmcTypeBox->count() == supported.size())
            mmcTypeBox->insertSeparator(mmcTypeBox->count());
        // The mark follows the number, so typing "4" finds mapper 4, not 40.
        const QString text = hasScript ? mark_scripted(mapper_label(mapper)) : mapper_label(mapper);
        mmcTypeBox->addItem(text, mapper);
        if (hasScript)
            mmcTypeBox->setItemData(mmcTypeBox->count() - 1, scriptTip, Qt::ToolTipRole);
    }
    mmcTypeBox->setCurrentIndex(mmcTypeBox->findData(mmcType));
}

bool Settings::hasScript(int mapper) const
{
    return scripted.contains(mapper);
}

void Settings::selectPrgSize(int size)
{
    select_value(prg_panel_items, prgSizeBox, prgSize, size);
}

void Settings::selectChrSize(int size)
{
    select_value(chr_panel_items, chrSizeBox, chrSize, size);
}

void Settings::selectRamSize(int size)
{
    select_value(ram_size_items, ramSizeBox, ramSize, size);
}

void Settings::selectMirType(int code)
{
    select_value(mir_type_items, mirTypeBox, mirType, code);
}

void Settings::setPrgCRC(int crc)
{
    prgCRC = crc;
}

void Settings::setMmcType(int type)
{
    mmcType = type;
}

void Settings::setMirType(int type)
{
    store_item(mir_type_items, mirType, type);
}

void Settings::setChrSize(int index)
{
    store_item(chr_panel_items, chrSize, index);
}

void Settings::setPrgSize(int index)
{
    store_item(prg_panel_items, prgSize, index);
}

void Settings::setRamSize(int index)
{
    store_item(ram_size_items, ramSize, index);
}

void Settings::setCheck(int index)
{
    checkType = index == Qt::Checked;
}

int Settings::getMmcType() const
{
    return mmcType;
}

int Settings::getMirType() const
{
    return mirType;
}

int Settings::getPrgSize() const
{
    return prgSize;
}

int Settings::getChrSize() const
{
    return chrSize;
}

int Settings::getRamSize() const
{
    return ramSize;
}

bool Settings::getCheckType() const
{
    return checkType;
}

int Settings::getPrgCRC() const
{
    return prgCRC;
}

bool Settings::getNes2() const
{
    return nes2Check->isChecked();
}

bool Settings::getKeepSizes() const
{
    return keepSizesCheck->isChecked();
}

bool Settings::getReadTwice() const
{
    return readTwiceCheck->isChecked();
}

void Settings::saveState(QSettings& store) const
{
    store.setValue(QStringLiteral("panel/mapper"), mmcType);
    store.setValue(QStringLiteral("panel/mirroring"), mirType);
    store.setValue(QStringLiteral("panel/prg"), prgSize);
    store.setValue(QStringLiteral("panel/chr"), chrSize);
    store.setValue(QStringLiteral("panel/ram"), ramSize);
    store.setValue(QStringLiteral("panel/old-adapter"), checkType);
    store.setValue(QStringLiteral("panel/read-twice"), getReadTwice());
    store.setValue(QStringLiteral("panel/nes2"), getNes2());
}

void Settings::restoreState(const QSettings& store)
{
    bool ok = false;
    const auto number = [&](const char* key, int* value) {
        *value = store.value(QLatin1String(key)).toInt(&ok);
        return ok;
    };
    int value = 0;
    if (number("panel/mapper", &value))
        selectMmcType(value);
    if (number("panel/mirroring", &value))
        selectMirType(value);
    if (number("panel/prg", &value))
        selectPrgSize(value);
    if (number("panel/chr", &value))
        selectChrSize(value);
    if (number("panel/ram", &value))
        selectRamSize(value);
    const auto tick = [&](const char* key, QCheckBox* box) {
        const QVariant stored = store.value(QLatin1String(key));
        if (stored.isValid())
            box->setChecked(stored.toBool());
    };
    tick("panel/old-adapter", oldAdapterCheck);
    tick("panel/read-twice", readTwiceCheck);
    tick("panel/nes2", nes2Check);
}

}  // namespace ziriri
