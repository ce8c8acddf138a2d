// Board names per mapper number, and which numbers have a mapper script in
// the application's mapper folder.
#pragma once

#include <QList>
#include <QString>

#include <span>

namespace ziriri {

struct MapperBoard {
    int mapper;
    const char* name;
};

// Ascending by mapper number; generated from catalogue/data/mapper_boards.tsv.
std::span<const MapperBoard> mapper_boards();

// The board name of a mapper number, or null when the table has none.
const char* board_name(int mapper);

// "4 TxROM (MMC3)", or just "4" for a number without a name.
QString mapper_label(int mapper);

// application dir + "/mapper/N.nut"
QString mapper_script_path(const QString& app_dir, int mapper);

// The mapper numbers (0 to 4095) with a script "N.nut" in app_dir/mapper,
// ascending. Only the spelling the launcher builds counts: "04.nut" does not.
QList<int> supported_mappers(const QString& app_dir);

// Every iNES mapper number 0 to 255 and every scripted one, in selector order: those with a script first
// (in the order given), then the others ascending.
QList<int> mapper_menu_order(const QList<int>& supported);

// "0, 1, 2" for messages; "none" for an empty list.
QString mapper_list_text(const QList<int>& mappers);

}  // namespace ziriri
