#include "cli/file_checks.h"

#include "cli/translate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ziriri {

namespace {

constexpr int kHeaderSize = 16;
constexpr int kPrgBank = 16384;
constexpr int kChrBank = 8192;

}  // namespace

QStringList differing_banks(const QByteArray& first, const QByteArray& second, int prg_size, int chr_size)
{
    QStringList banks;
    if (first.size() != second.size())
        banks << CommandLine::tr("the lengths (%1 and %2 bytes)").arg(first.size()).arg(second.size());
    if (first.left(kHeaderSize) != second.left(kHeaderSize))
        banks << CommandLine::tr("the header");
    const auto scan = [&](const QString& chip, int base, int size, int unit) {
        for (int start = 0; start < size; start += unit) {
            const int length = std::min(unit, size - start);
            if (first.mid(base + start, length) == second.mid(base + start, length))
                continue;
            banks << CommandLine::tr("%1 bank %2 (0x%3-0x%4)")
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

}  // namespace ziriri
