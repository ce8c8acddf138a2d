// Auxiliary library: the standard reports for compile errors and for runtime errors with their call stack.
#include <sqstdaux.h>

#include "sq_vm.h"

namespace sq {

namespace {

void printLocal(VM *v, SQPRINTFUNCTION pf, const char *name, const Value &val)
{
    switch (val.type()) {
    case OT_NULL: pf(v, "[%s] NULL\n", name); break;
    case OT_INTEGER: pf(v, "[%s] %d\n", name, val.i()); break;
    case OT_FLOAT: pf(v, "[%s] %.14g\n", name, double(val.f())); break;
    case OT_USERPOINTER: pf(v, "[%s] USERPOINTER\n", name); break;
    case OT_STRING: pf(v, "[%s] \"%s\"\n", name, val.as<String>()->c_str()); break;
    case OT_TABLE: pf(v, "[%s] TABLE\n", name); break;
    case OT_ARRAY: pf(v, "[%s] ARRAY\n", name); break;
    case OT_CLOSURE: pf(v, "[%s] CLOSURE\n", name); break;
    case OT_NATIVECLOSURE: pf(v, "[%s] NATIVECLOSURE\n", name); break;
    case OT_GENERATOR: pf(v, "[%s] GENERATOR\n", name); break;
    case OT_USERDATA: pf(v, "[%s] USERDATA\n", name); break;
    case OT_THREAD: pf(v, "[%s] THREAD\n", name); break;
    case OT_CLASS: pf(v, "[%s] CLASS\n", name); break;
    case OT_INSTANCE: pf(v, "[%s] INSTANCE\n", name); break;
    case OT_WEAKREF: pf(v, "[%s] WEAKREF\n", name); break;
    case OT_BOOL: pf(v, "[%s] %s\n", name, val._unVal.bBool ? "true" : "false"); break;
    default: break;
    }
}

SQInteger printError(HSQUIRRELVM v)
{
    SQPRINTFUNCTION pf = v->shared->error;
    if (!pf)
        return 0;
    const Value &err = v->stack[v->apiBase + 1];
    pf(v, "\nAN ERROR HAS OCCURED [%s]\n", err.type() == OT_STRING ? err.as<String>()->c_str() : "unknown");
    sqstd_printcallstack(v);
    return 0;
}

void compileError(HSQUIRRELVM v, const SQChar *desc, const SQChar *source, SQInteger line, SQInteger column)
{
    if (v->shared->error)
        v->shared->error(v, "%s line = (%d) column = (%d) : error %s\n", source, line, column, desc);
}

} // namespace

} // namespace sq

using namespace sq;

extern "C" {

void sqstd_printcallstack(HSQUIRRELVM v)
{
    SQPRINTFUNCTION pf = v->shared->error;
    if (!pf)
        return;
    Frame *first = v->frame ? v->frame->prev : nullptr;
    pf(v, "\nCALLSTACK\n");
    for (Frame *f = first; f; f = f->prev)
        pf(v, "*FUNCTION [%s()] %s line [%d]\n", frameFunctionName(v, f), frameSource(f), frameLine(f));
    pf(v, "\nLOCALS\n");
    // only the nine innermost frames (natives included) list their locals, as in the reference
    int level = 0;
    for (Frame *f = first; f && level < 9; f = f->prev, level++) {
        std::vector<LocalInfo> locals;
        frameLocals(f, locals);
        for (auto &l : locals)
            printLocal(v, pf, l.name, l.value);
    }
}

void sqstd_seterrorhandlers(HSQUIRRELVM v)
{
    sq_setcompilererrorhandler(v, compileError);
    sq_newclosure(v, printError, 0);
    sq_seterrorhandler(v);
}

} // extern "C"
