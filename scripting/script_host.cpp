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

// The interpreter asks every this many loop steps and calls whether the
// script may go on; one check costs next to nothing against them.
constexpr SQInteger kStepsPerCheck = 10000;
// A script stops after this many checks: 10^9 loop steps and calls, about a
// minute of pure interpretation (some 2 * 10^7 steps a second). The shipped
// scripts loop per bank or per EEPROM bit, since the natives move whole
// banks: some 10^5 steps in their largest jobs. Only a script that loops
// without end comes near the budget.
constexpr std::int64_t kChecksPerScript = 100000;

// Cancel reaches a script that loops without calling the device, and a
// script that never ends is stopped.
const SQChar* check_interrupt(SQUserPointer data)
{
    auto* worker = static_cast<FamicomThread*>(data);
    if (worker->cancel_flag.load(std::memory_order_relaxed) == 1) {
        worker->cancelled = true;
        return _SC("Cancelled.");
    }
    if (worker->script_checks_left <= 0) {
        worker->script_too_long = true;
        return _SC("the script ran too long");
    }
    --worker->script_checks_left;
    return nullptr;
}

}  // namespace

std::int64_t script_check_limit = kChecksPerScript;

HSQUIRRELVM create_script_vm(FamicomThread* worker)
{
    HSQUIRRELVM vm = sq_open(kInitialStackSize);
    sq_setforeignptr(vm, worker);
    sq_setprintfunc(vm, script_print, script_print);
    worker->script_checks_left = script_check_limit;
    worker->script_too_long = false;
    sq_setinterrupthook(vm, check_interrupt, kStepsPerCheck, worker);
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
