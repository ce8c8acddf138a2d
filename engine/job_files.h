// Comparisons and files that keep the user's data safe: two reads of one
// cartridge, backups that never replace an earlier one, and the checks made
// on the user's files before the device is touched.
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

// Writes data under the first free backup_candidate name with the save
// file's permissions, synced to disk. Returns the name, or empty when it
// could not.
QString store_backup(const QString& save_path, const QByteArray& data);

// Removes the empty NAME.XXXXXX files a killed run left beside the output
// path, on file systems where the output cannot be written unnamed first.
// Returns the paths removed.
QStringList remove_abandoned_temporaries(const QString& path);

// Why a file the job reads cannot be used: it is not a regular file (a FIFO
// would block the job). Empty otherwise; a missing file is reported by the
// read that finds it short.
QString input_file_problem(const QString& path);
// Why a file the job writes cannot be used: an existing path that is not a
// regular file. Empty when it may be written or created.
QString output_file_problem(const QString& path);

// The number of differing bytes over the shorter length plus the difference
// in length, and the first differing offset (-1 when none).
struct ByteDifference {
    int count = 0;
    int first = -1;
};
ByteDifference compare_bytes(const QByteArray& first, const QByteArray& second);

// True when every byte is 0xFF (an empty slot or an erased chip); false for no bytes.
bool all_erased(const QByteArray& bytes);

}  // namespace ziriri
