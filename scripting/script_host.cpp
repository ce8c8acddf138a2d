#include "scripting/script_host.h"

#include <QString>

#include <sqstdaux.h>
#include <sqstdio.h>

#include <cstdarg>
#include <cstdio>

#include "engine/famicom_thread.h"
#include "scripting/script_messages.h"

namespace ziriri {

namespace {

constexpr SQInteger kInitialStackSize = 1024;
constexpr int kPrintBufferSize = 1024;

}  // namespace

HSQUIRRELVM create_script_vm(FamicomThread* worker)
{
    HSQUIRRELVM vm = sq_open(kInitialStackSize);
    sq_setforeignptr(vm, worker);
    sq_setprintfunc(vm, script_print, script_print);
    sq_pushroottable(vm);
    sqstd_seterrorhandlers(vm);
    sqstd_register_iolib(vm);
    register_native(vm, _SC("tr"), native_tr);
    return vm;
}

void register_native(HSQUIRRELVM vm, const SQChar* name, SQFUNCTION native)
{
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    sq_newclosure(vm, native, 0);
    sq_newslot(vm, -3, SQFalse);
    sq_pop(vm, 1);
}

void release_script_vm(HSQUIRRELVM vm)
{
    sq_pop(vm, 1);
    sq_close(vm);
}

FamicomThread* fetch_d(HSQUIRRELVM vm)
{
    SQUserPointer d = nullptr;
    if (sq_gettype(vm, 2) != OT_USERPOINTER || SQ_FAILED(sq_getuserpointer(vm, 2, &d)) || d == nullptr) {
        sq_throwerror(vm, _SC("1st argument must be d (userpointer)"));
        return nullptr;
    }
    return static_cast<FamicomThread*>(d);
}

void script_print(HSQUIRRELVM vm, const SQChar* format, ...)
{
    char text[kPrintBufferSize] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    auto* worker = static_cast<FamicomThread*>(sq_getforeignptr(vm));
    emit worker->log(QString::fromUtf8(text));
}

}  // namespace ziriri
