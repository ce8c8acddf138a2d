// The translation context of the command line's own texts.
#pragma once

#include <QCoreApplication>

namespace ziriri {

class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

}  // namespace ziriri
