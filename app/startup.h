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

struct WindowArguments {
    QString device;    // --device PATH, empty when absent
    QString fileName;  // first other argument after the program name, else "."
};

WindowArguments parse_window_arguments(const QStringList& arguments);

}  // namespace ziriri
