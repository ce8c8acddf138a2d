// The words a mapper script shows the user: tr (text, arguments...) in a
// script looks text up in the catalogues (context MapperScript) and fills in
// %1 to %9, so a script's messages follow the system language like the
// program's own.
#pragma once

#include <QString>
#include <QStringList>

#include <squirrel.h>

namespace ziriri {

// text translated, with %1..%9 replaced by the arguments in one pass (an
// argument that itself holds "%2" stays as it is). A placeholder without an
// argument stays too.
QString script_message(const char* text, const QStringList& arguments);

// tr (text, ...): the translated message as a string; the arguments may be
// of any type and are shown as the script would print them.
SQInteger native_tr(HSQUIRRELVM vm);

}  // namespace ziriri
