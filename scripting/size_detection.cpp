#include "scripting/size_detection.h"

#include <QFile>

#include <sqstdio.h>

#include "engine/famicom_thread.h"
#include "scripting/natives.h"
#include "scripting/script_host.h"

namespace ziriri {
namespace {

// The integer the global function name returns when called with d; -1 when
// it is missing, raises or returns something else.
SQInteger call_for_size(HSQUIRRELVM vm, const SQChar* name, FamicomThread* worker)
{
    const SQInteger top = sq_gettop(vm);
    SQInteger size = -1;
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    if (SQ_SUCCEEDED(sq_get(vm, -2))) {
        sq_pushroottable(vm);
        sq_pushuserpointer(vm, worker);
        if (SQ_SUCCEEDED(sq_call(vm, 2, SQTrue, SQTrue)) && sq_gettype(vm, -1) == OT_INTEGER)
            sq_getinteger(vm, -1, &size);
    }
    sq_settop(vm, top);
    return size;
}

}  // namespace

MeasuredSizes measure_sizes(FamicomThread* worker)
{
    HSQUIRRELVM vm = create_script_vm(worker);
    register_native(vm, _SC("cpu_peek"), native_cpu_peek);
    register_native(vm, _SC("ppu_peek"), native_ppu_peek);
    register_native(vm, _SC("cpu_write"), native_cpu_write);
    MeasuredSizes sizes;
    const QByteArray path = QFile::encodeName(worker->script_path);
    if (SQ_SUCCEEDED(sqstd_dofile(vm, path.constData(), SQFalse, SQTrue))) {
        const SQInteger prg = call_for_size(vm, _SC("prg_size"), worker);
        const SQInteger chr = prg > 0 ? call_for_size(vm, _SC("chr_size"), worker) : -1;
        sizes.ok = prg > 0 && chr >= 0 && !worker->device_fault;
        sizes.prg_size = static_cast<int>(prg);
        sizes.chr_size = static_cast<int>(chr);
    }
    release_script_vm(vm);
    return sizes;
}

}  // namespace ziriri
