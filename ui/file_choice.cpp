#include "ui/file_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ziriri {

namespace {

constexpr int kMaxBaseNameLength = 120;

QString role_key(FileRole role)
{
    switch (role) {
    case FileRole::Dump:
        return QStringLiteral("folders/dump");
    case FileRole::ReadRam:
        return QStringLiteral("folders/read-ram");
    case FileRole::Flash:
        return QStringLiteral("folders/flash");
    case FileRole::WriteRam:
        return QStringLiteral("folders/write-ram");
    }
    return QString();
}

}  // namespace

QString role_extension(FileRole role)
{
    return role == FileRole::Dump || role == FileRole::Flash ? QStringLiteral("nes") : QStringLiteral("sav");
}

QString with_extension(const QString& path, const QString& extension)
{
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + extension;
}

QString suggested_base_name(const QString& title, int mapper, std::uint32_t crc)
{
    QString name;
    for (const QChar c : title.trimmed()) {
        // Refused on one file system or another, or a folder separator.
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.left(kMaxBaseNameLength).trimmed();
    if (!name.isEmpty())
        return name;
    const QString byMapper = QStringLiteral("mapper%1").arg(mapper);
    if (crc == 0)
        return byMapper;
    return byMapper + QStringLiteral("-%1").arg(crc, 8, 16, QLatin1Char('0'));
}

FolderMemory::FolderMemory(const QString& store) : storePath(store)
{
    if (storePath.isEmpty())
        storePath = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/folders.ini");
}

QString FolderMemory::folder(FileRole role) const
{
    const QSettings settings(storePath, QSettings::IniFormat);
    const QString folder = settings.value(role_key(role)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::currentPath();
}

bool FolderMemory::knows(FileRole role) const
{
    const QSettings settings(storePath, QSettings::IniFormat);
    const QString folder = settings.value(role_key(role)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void FolderMemory::remember(FileRole role, const QString& file)
{
    if (file.isEmpty())
        return;
    QSettings settings(storePath, QSettings::IniFormat);
    settings.setValue(role_key(role), QFileInfo(file).absolutePath());
}

}  // namespace ziriri
