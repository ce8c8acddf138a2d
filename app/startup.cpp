#include "app/startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <malloc.h>

namespace ziriri {

namespace {

const QString kDeviceOption = QStringLiteral("--device");
// Allocations from this size on get pages of their own, given back on free.
constexpr int kMmapThreshold = 128 * 1024;

}  // namespace

void keep_heap_small()
{
    // A fixed threshold: glibc would otherwise raise it to the size of each
    // buffer freed, and every later dump's buffers would stay in the heap.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

QString catalogue_path(const QLocale& locale, const QString& appDir)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return appDir + QStringLiteral("/ze3_jpn.qm");
    case QLocale::Chinese:
        return appDir + QStringLiteral("/ze3_chs.qm");
    default:
        return appDir + QStringLiteral("/ze3_en.qm");
    }
}

bool install_catalogue(QCoreApplication& application, QTranslator& translator, const QLocale& locale,
                       const QString& appDir)
{
    const QString path = catalogue_path(locale, appDir);
    if (!QFileInfo::exists(path))
        return false;
    // A catalogue that does not load leaves the translator empty: English
    // stays. It is installed all the same (installTranslator then reports false).
    translator.load(path, QString(), QString(), QString());
    application.installTranslator(&translator);
    return true;
}

QString toolkit_catalogue_name(const QLocale& locale)
{
    // Same choice as the program's catalogue: by language alone, and the
    // program speaks simplified Chinese in every Chinese locale.
    switch (locale.language()) {
    case QLocale::Japanese:
        return QStringLiteral("qtbase_ja");
    case QLocale::Chinese:
        return QStringLiteral("qtbase_zh_CN");
    default:
        return QString();
    }
}

bool install_toolkit_catalogue(QCoreApplication& application, QTranslator& translator, const QLocale& locale,
                               const QString& dir)
{
    const QString name = toolkit_catalogue_name(locale);
    if (name.isEmpty())
        return false;
    const QString folder = dir.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : dir;
    if (!translator.load(name, folder))
        return false;
    return application.installTranslator(&translator);
}

WindowArguments parse_window_arguments(const QStringList& arguments)
{
    WindowArguments line;
    QStringList rest;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != kDeviceOption) {
            rest << arguments[i];
            continue;
        }
        if (i + 1 < arguments.size())
            line.device = arguments[++i];
    }
    line.fileName = rest.isEmpty() ? QStringLiteral(".") : rest.first();
    return line;
}

}  // namespace ziriri
