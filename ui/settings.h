// The manual settings panel: mapper, mirroring, sizes and the old-adapter
// option, held as plain values beside their selectors.
#pragma once

#include <QGroupBox>
#include <QList>

#include <cstdint>

#include "engine/setting_items.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace ziriri {

class Settings : public QGroupBox {
    Q_OBJECT

public:
    explicit Settings(QWidget* parent = nullptr);

    // Set selector and value together; a value that no item carries changes
    // nothing.
    void selectMmcType(int mapper);
    void selectPrgSize(int size);
    void selectChrSize(int size);
    void selectRamSize(int size);
    void selectMirType(int code);
    void setPrgCRC(int crc);

    // Rebuilds the mapper selector: the numbers with a mapper script first,
    // marked, then the rest; board names beside the numbers. The current
    // mapper stays chosen.
    void setSupportedMappers(const QList<int>& supported);
    bool hasScript(int mapper) const;
    // Dumps get a NES 2.0 header instead of the plain iNES one.
    bool getNes2() const;
    // Chosen sizes stay even where the dumped data repeats at a smaller size.
    bool getKeepSizes() const;
    // Dumps read the cartridge twice and compare; on unless the user clears it.
    bool getReadTwice() const;

public slots:
    void setMmcType(int type);
    void setMirType(int type);
    void setChrSize(int index);
    void setPrgSize(int index);
    void setRamSize(int index);
    void setCheck(int index);
    int getMmcType() const;
    int getMirType() const;
    int getPrgSize() const;
    int getChrSize() const;
    int getRamSize() const;
    bool getCheckType() const;
    int getPrgCRC() const;

protected:
    QComboBox* mmcTypeBox;
    QComboBox* mirTypeBox;
    QComboBox* prgSizeBox;
    QComboBox* chrSizeBox;
    QComboBox* ramSizeBox;
    QCheckBox* oldAdapterCheck;
    QCheckBox* nes2Check;
    QCheckBox* keepSizesCheck;
    QCheckBox* readTwiceCheck;
    QLabel* mmcTypeLabel;
    QLabel* mirTypeLabel;
    QLabel* prgSizeLabel;
    QLabel* chrSizeLabel;
    QLabel* ramSizeLabel;
    std::int32_t mmcType = 0;
    std::int32_t mirType = 0;
    std::int32_t prgSize = 0;
    std::int32_t chrSize = 0;
    std::int32_t ramSize = 0;
    bool checkType = false;
    std::int32_t prgCRC = 0;
    QList<int> scripted;
    QVBoxLayout* labelLayout;
    QVBoxLayout* selectorLayout;
    QVBoxLayout* checkLayout;
    QHBoxLayout* fieldsLayout;
    QVBoxLayout* panelLayout;
};

}  // namespace ziriri
