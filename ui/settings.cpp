#include "ui/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <span>

#include "catalogue/mapper_boards.h"

namespace ziriri {

namespace {

void fill(QComboBox* box, std::span<const SettingItem> items)
{
    for (const SettingItem& item : items)
        box->addItem(QString::fromLatin1(item.text));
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

    checkType = false;
    setSupportedMappers({});
    mmcTypeBox->setCurrentIndex(0);
    mmcType = 0;
    fill(mirTypeBox, mir_type_items);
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
        const QString text = hasScript ? QStringLiteral("* ") + mapper_label(mapper) : mapper_label(mapper);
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

}  // namespace ziriri
