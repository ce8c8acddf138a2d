#include "engine/job_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace ziriri {

namespace {

constexpr int kHeaderSize = 16;
constexpr int kPrgBank = 16384;
constexpr int kChrBank = 8192;
constexpr int kBackupAttempts = 1000;

QString tr(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

}  // namespace

QStringList differing_banks(const QByteArray& first, const QByteArray& second, int prg_size, int chr_size)
{
    QStringList banks;
    if (first.size() != second.size())
        banks << tr("the lengths (%1 and %2 bytes)").arg(first.size()).arg(second.size());
    if (first.left(kHeaderSize) != second.left(kHeaderSize))
        banks << tr("the header");
    const auto scan = [&](const QString& chip, int base, int size, int unit) {
        for (int start = 0; start < size; start += unit) {
            const int length = std::min(unit, size - start);
            if (first.mid(base + start, length) == second.mid(base + start, length))
                continue;
            banks << tr("%1 bank %2 (0x%3-0x%4)")
                         .arg(chip)
                         .arg(start / unit)
                         .arg(start, 5, 16, QLatin1Char('0'))
                         .arg(start + length - 1, 5, 16, QLatin1Char('0'));
        }
    };
    scan(QStringLiteral("PRG"), kHeaderSize, prg_size, kPrgBank);
    scan(QStringLiteral("CHR"), kHeaderSize + prg_size, chr_size, kChrBank);
    return banks;
}

QString backup_candidate(const QString& save_path, const QString& stamp, int attempt)
{
    const QFileInfo info(save_path);
    QString name = info.completeBaseName() + QStringLiteral(".backup-") + stamp;
    if (attempt > 1)
        name += QLatin1Char('-') + QString::number(attempt);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return QDir(info.path()).filePath(name);
}

QString store_backup(const QString& save_path, const QByteArray& data)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QFileInfo save(save_path);
    for (int attempt = 1; attempt <= kBackupAttempts; ++attempt) {
        const QString name = backup_candidate(save_path, stamp, attempt);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return {};
        }
        // Before the data goes in: a private save never has a readable copy.
        if (save.exists())
            file.setPermissions(save.permissions());
        const bool written = file.write(data) == data.size() && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        if (!written) {
            file.remove();
            return {};
        }
        return name;
    }
    return {};
}

QStringList remove_abandoned_temporaries(const QString& path)
{
    // An output is first written to NAME.XXXXXX beside it where the file
    // system cannot hold a file without a name; a killed run leaves that
    // file empty. Only empty ones go: a user's NAME.backup holds something.
    const QFileInfo output(path);
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    QStringList removed;
    const QString prefix = output.fileName() + QLatin1Char('.');
    const QDir folder = output.dir();
    for (const QFileInfo& candidate : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = candidate.fileName();
        if (!name.startsWith(prefix) || !suffix.match(name.mid(prefix.size())).hasMatch() || candidate.isSymLink() ||
            candidate.size() != 0)
            continue;
        if (QFile::remove(candidate.filePath()))
            removed << candidate.filePath();
    }
    return removed;
}

QString input_file_problem(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return tr("%1 is not a regular file.").arg(path);
    return {};
}

QString output_file_problem(const QString& path)
{
    struct stat info {};
    if (path.isEmpty())
        return tr("No file name was given.");
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return tr("%1 is not a regular file.").arg(path);
    return {};
}

ByteDifference compare_bytes(const QByteArray& first, const QByteArray& second)
{
    ByteDifference difference;
    const int common = static_cast<int>(std::min(first.size(), second.size()));
    for (int i = 0; i < common; ++i) {
        if (first.at(i) == second.at(i))
            continue;
        ++difference.count;
        if (difference.first < 0)
            difference.first = i;
    }
    const int longer = static_cast<int>(std::max(first.size(), second.size()));
    difference.count += longer - common;
    if (difference.first < 0 && longer != common)
        difference.first = common;
    return difference;
}

bool all_erased(const QByteArray& bytes)
{
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == '\xFF'; });
}

}  // namespace ziriri
