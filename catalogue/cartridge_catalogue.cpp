#include "catalogue/cartridge_catalogue.h"

#include <QRegularExpression>
#include <QString>

namespace ziriri {

namespace {

constexpr int kKibibyte = 1024;
constexpr int kBitsPerByte = 8;

}  // namespace

int save_size_of_note(const char16_t* note)
{
    if (!note || note[0] == u'-')
        return kNoSaveMemory;
    static const QRegularExpression sized(QStringLiteral("^(SRAM|EEP) ([0-9]+)(KB|Kb|B)$"));
    const QRegularExpressionMatch match = sized.match(QString::fromUtf16(note));
    if (!match.hasMatch())
        return kUnknownSaveSize;
    const int count = match.captured(2).toInt();
    const QString unit = match.captured(3);
    if (unit == QLatin1String("KB"))
        return count * kKibibyte;
    if (unit == QLatin1String("Kb"))
        return count * kKibibyte / kBitsPerByte;
    return count;
}

std::uint32_t lookup_cartridge(std::uint32_t key, CartridgeInfo& info, std::span<const CartridgeIndexEntry> index,
                               std::span<const CartridgeTitleEntry> titles)
{
    for (const CartridgeIndexEntry& entry : index) {
        if (entry.window_crc != key)
            continue;
        info.name = entry.name;
        info.mirroring = entry.mirroring;
        info.prg_crc = entry.prg_crc;
        info.prg_size = entry.prg_size;
        info.chr_crc = entry.chr_crc;
        info.chr_size = entry.chr_size;
        info.mapper = entry.mapper;
        info.save_flag = entry.save_flag;
        break;
    }
    if (info.prg_size == 0)
        return 0;
    for (const CartridgeTitleEntry& title : titles) {
        if (title.prg_crc != info.prg_crc)
            continue;
        info.date = title.date;
        info.publisher = title.publisher;
        info.title_jp = title.title_jp;
        info.save_note = title.save_note;
        info.mirroring = title.mirroring;
        info.mapper = title.mapper;
        break;
    }
    return info.prg_size;
}

}  // namespace ziriri
