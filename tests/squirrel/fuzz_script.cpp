// libFuzzer target: compiles and runs arbitrary script text under a work budget; nothing may crash.
#include <squirrel.h>

#include "../../squirrel/src/sq_vm.h"

#include <cstddef>
#include <cstdint>

namespace {

void discard(HSQUIRRELVM, const SQChar *, ...) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HSQUIRRELVM vm = sq_open(1024);
    vm->shared->budget = 20000;
    sq_setprintfunc(vm, discard, discard);
    if (SQ_SUCCEEDED(sq_compilebuffer(vm, reinterpret_cast<const SQChar *>(data), SQInteger(size), "fuzz", SQFalse))) {
        sq_pushroottable(vm);
        sq_call(vm, 1, SQFalse, SQFalse);
    }
    sq_settop(vm, 0);
    sq_collectgarbage(vm);
    sq_close(vm);
    return 0;
}
