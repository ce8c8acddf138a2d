// Program entry: style, translation, command line, main window.
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include "app/file_names.h"
#include "app/startup.h"
#include "app/tab_dialog.h"
#include "device/device_link.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ziriri::keep_file_name_bytes();
    QApplication::setStyle(QStringLiteral("fusion"));

    const ziriri::WindowArguments commandLine = ziriri::parse_window_arguments(QApplication::arguments());
    if (!commandLine.device.isEmpty())
        ziriri::set_device_override(QFile::encodeName(commandLine.device).toStdString());

    QTranslator translator;
    ziriri::install_catalogue(application, translator, QLocale(), QApplication::applicationDirPath());
    QTranslator toolkitTranslator;
    ziriri::install_toolkit_catalogue(application, toolkitTranslator, QLocale());

    ziriri::TabDialog dialog(commandLine.fileName);
    dialog.show();
    return application.exec();
}
