#include "scripting/size_detection.h"

#include <QFile>

#include <sqstdio.h>

#include "engine/famicom_thread.h"
#include "engine/rom_files.h"
#include "scripting/natives.h"
#include "scripting/script_host.h"

namespace ziriri {
namespace {

constexpr SQInteger kNoSize = -1;

bool has_function(HSQUIRRELVM vm, const SQChar* name)
{
    const SQInteger top = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    const bool found = SQ_SUCCEEDED(sq_get(vm, -2)) && sq_gettype(vm, -1) == OT_CLOSURE;
    sq_settop(vm, top);
    return found;
}

// The integer the global function name returns when called with d; kNoSize
// when it raises or returns something else.
SQInteger call_for_size(HSQUIRRELVM vm, const SQChar* name, FamicomThread* worker)
{
    const SQInteger top = sq_gettop(vm);
    SQInteger size = kNoSize;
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

ChrKind measure_chr_kind(FamicomThread* worker, int chr_max)
{
    HSQUIRRELVM vm = create_script_vm(worker);
    register_native(vm, _SC("cpu_peek"), native_cpu_peek);
    register_native(vm, _SC("ppu_peek"), native_ppu_peek);
    register_native(vm, _SC("cpu_write"), native_cpu_write);
    register_native(vm, _SC("ppu_write"), native_ppu_write);
    register_native(vm, _SC("chr_is_ram"), native_chr_is_ram);
    ChrKind kind;
    const QByteArray path = QFile::encodeName(worker->script_path);
    if (SQ_SUCCEEDED(sqstd_dofile(vm, path.constData(), SQFalse, SQTrue))) {
        const SQInteger size = has_function(vm, _SC("chr_size")) ? call_for_size(vm, _SC("chr_size"), worker) : chr_max;
        kind.ok = size >= 0 && size <= chr_max && size % kChrUnit == 0 && !worker->device_fault;
        kind.chr_size = static_cast<int>(size);
    }
    release_script_vm(vm);
    return kind;
}

}  // namespace ziriri
