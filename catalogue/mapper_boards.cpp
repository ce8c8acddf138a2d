#include "catalogue/mapper_boards.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace ziriri {

namespace {

// Scripts may serve NES 2.0 numbers; the selector lists every iNES number.
constexpr int kHighestScriptMapper = 4095;
constexpr int kHighestInesMapper = 255;

}  // namespace

const char* board_name(int mapper)
{
    const std::span<const MapperBoard> boards = mapper_boards();
    const auto hit = std::ranges::find(boards, mapper, &MapperBoard::mapper);
    return hit == boards.end() ? nullptr : hit->name;
}

QString mapper_label(int mapper)
{
    const char* name = board_name(mapper);
    if (!name)
        return QString::number(mapper);
    return QString::number(mapper) + QLatin1Char(' ') + QString::fromLatin1(name);
}

QString mapper_script_path(const QString& app_dir, int mapper)
{
    return app_dir + QStringLiteral("/mapper/") + QString::number(mapper) + QStringLiteral(".nut");
}

QList<int> supported_mappers(const QString& app_dir)
{
    static const QRegularExpression script_name(QStringLiteral("^(0|[1-9][0-9]{0,3})\\.nut$"));
    const QDir folder(app_dir + QStringLiteral("/mapper"));
    QList<int> mappers;
    for (const QString& file : folder.entryList({QStringLiteral("*.nut")}, QDir::Files | QDir::Readable)) {
        const QRegularExpressionMatch match = script_name.match(file);
        if (!match.hasMatch())
            continue;
        const int mapper = match.captured(1).toInt();
        if (mapper <= kHighestScriptMapper)
            mappers << mapper;
    }
    std::sort(mappers.begin(), mappers.end());
    return mappers;
}

QList<int> mapper_menu_order(const QList<int>& supported)
{
    QList<int> order = supported;
    for (int mapper = 0; mapper <= kHighestInesMapper; ++mapper) {
        if (!supported.contains(mapper))
            order << mapper;
    }
    return order;
}

QString mapper_list_text(const QList<int>& mappers)
{
    if (mappers.isEmpty())
        return QStringLiteral("none");
    QStringList numbers;
    for (int mapper : mappers)
        numbers << QString::number(mapper);
    return numbers.join(QStringLiteral(", "));
}

}  // namespace ziriri
