// What the program entry decides before the window opens: the translation
// catalogue for the system language and the meaning of the command line.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QLocale;
class QTranslator;

namespace ziriri {

// The catalogue for the locale's language alone (never its country or
// script), in the application directory.
QString catalogue_path(const QLocale& locale, const QString& appDir);

// Loads the candidate into the translator and installs it when the file
// exists, whether or not it loaded. Returns true when installed.
bool install_catalogue(QCoreApplication& application, QTranslator& translator, const QLocale& locale,
                       const QString& appDir);

// The toolkit's own catalogue ("qtbase_ja") for the language the program's
// catalogue was chosen for; empty for English, which the toolkit speaks.
QString toolkit_catalogue_name(const QLocale& locale);

// Loads that catalogue from dir (the toolkit's translations folder by
// default) so that its dialogs and buttons follow the program's language.
// Returns true when it loaded and was installed.
bool install_toolkit_catalogue(QCoreApplication& application, QTranslator& translator, const QLocale& locale,
                               const QString& dir = QString());

// Large buffers (a dump, its second read) go back to the system when freed
// instead of staying in the heap for good; called before anything allocates.
void keep_heap_small();

struct WindowArguments {
    QString device;    // --device PATH, empty when absent
    QString fileName;  // first other argument after the program name, else "."
};

WindowArguments parse_window_arguments(const QStringList& arguments);

}  // namespace ziriri
