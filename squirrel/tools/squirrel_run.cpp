// squirrel-run: runs one script with the same set-up as the mapper-script host, for conformance tests.
#include <sqstdaux.h>
#include <sqstdio.h>
#include <squirrel.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Output is cut at 1023 bytes per call, as the host does.
void printFunction(HSQUIRRELVM, const SQChar *format, ...)
{
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fwrite(buffer, 1, strlen(buffer), stdout);
    fflush(stdout);
}

void callMain(HSQUIRRELVM vm)
{
    SQInteger top = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, "main", -1);
    if (SQ_SUCCEEDED(sq_get(vm, -2))) {
        SQObjectType type = sq_gettype(vm, -1);
        if (type == OT_CLOSURE) {  // a native function named main is left alone
            sq_pushroottable(vm);
            if (SQ_FAILED(sq_call(vm, 1, SQFalse, SQTrue)))
                printFunction(vm, "main failed\n");
        }
    }
    sq_settop(vm, top);
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long long memoryLimit = 0;
    if (argc == 4 && strcmp(argv[1], "--memory-limit") == 0) {
        memoryLimit = strtoull(argv[2], nullptr, 10) << 20;
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: squirrel-run [--memory-limit MIB] FILE.nut\n");
        return 2;
    }
    HSQUIRRELVM vm = sq_open(1024);
    sq_setmemorylimit(vm, memoryLimit);
    sq_setprintfunc(vm, printFunction, printFunction);
    sq_pushroottable(vm);
    sqstd_seterrorhandlers(vm);
    sqstd_register_iolib(vm);
    if (SQ_FAILED(sqstd_dofile(vm, argv[1], SQFalse, SQTrue)))
        printFunction(vm, "dump core script error\n");
    else
        callMain(vm);
    sq_pop(vm, 1);
    sq_close(vm);
    return 0;
}
