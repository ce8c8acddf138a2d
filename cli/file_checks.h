// Comparisons and names that keep the user's data safe: two dumps of one
// cartridge, and backups that never replace an earlier one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ziriri {

// The parts of two iNES dumps that differ: the length, the header, PRG banks
// of 16 KiB and CHR banks of 8 KiB, e.g. "PRG bank 2 (0x08000-0x0bfff)".
QStringList differing_banks(const QByteArray& first, const QByteArray& second, int prg_size, int chr_size);

// A name beside the save file for the given attempt: game.sav ->
// game.backup-STAMP.sav, then game.backup-STAMP-2.sav ...
QString backup_candidate(const QString& save_path, const QString& stamp, int attempt);

}  // namespace ziriri
