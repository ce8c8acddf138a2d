#include "scripting/script_messages.h"

#include <QCoreApplication>

namespace ziriri {

namespace {

constexpr SQInteger kTextPosition = 2;
constexpr int kMaxPlaceholder = 9;

}  // namespace

QString script_message(const char* text, const QStringList& arguments)
{
    const QString pattern = QCoreApplication::translate("MapperScript", text);
    QString out;
    out.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int number = pattern.at(i + 1).digitValue();
            if (number >= 1 && number <= kMaxPlaceholder && number <= arguments.size()) {
                out += arguments.at(number - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

SQInteger native_tr(HSQUIRRELVM vm)
{
    const SQInteger top = sq_gettop(vm);
    const SQChar* text = nullptr;
    if (top < kTextPosition || sq_gettype(vm, kTextPosition) != OT_STRING ||
        SQ_FAILED(sq_getstring(vm, kTextPosition, &text)))
        return sq_throwerror(vm, _SC("tr needs the message text first"));
    QStringList arguments;
    for (SQInteger position = kTextPosition + 1; position <= top; ++position) {
        const SQChar* shown = nullptr;
        if (SQ_FAILED(sq_tostring(vm, position)))
            return sq_throwerror(vm, _SC("tr cannot show an argument"));
        sq_getstring(vm, -1, &shown);
        arguments << QString::fromUtf8(shown ? shown : "");
        sq_pop(vm, 1);
    }
    const QByteArray message = script_message(text, arguments).toUtf8();
    sq_pushstring(vm, message.constData(), message.size());
    return 1;
}

}  // namespace ziriri
