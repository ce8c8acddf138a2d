// Cooperative threads: each thread VM runs its function on its own fiber and suspends back to its caller.
#include "sq_fiber.h"
#include "sq_vm.h"

namespace sq {

namespace {

constexpr size_t kThreadFiberBytes = 8u << 20;

void threadEntry(void *arg)
{
    VM *t = static_cast<VM *>(arg);
    Value out;
    bool ok = callEntry(t, t->threadFunc, t->shared->root, t->threadArgs.data(), int(t->threadArgs.size()), out,
                        true);
    // an error before a script function's frame exists (its arity) is reported on the empty stack; a
    // native's is left to the caller
    if (!ok && t->threadFunc.type() == OT_CLOSURE)
        raised(t);
    t->threadArgs.clear();
    t->threadFailed = !ok;
    t->transfer = ok ? out : Value();
}

// Runs the thread until it suspends or finishes and hands its result or error to the caller.
bool runThread(VM *caller, VM *t, Value &out)
{
    Value keep(t);
    t->state = SQ_VMSTATE_RUNNING;
    fiberResume(t->fiber);
    if (t->fiber->done) {
        fiberDestroy(t->fiber);
        t->fiber = nullptr;
        t->state = SQ_VMSTATE_IDLE;
        if (t->threadFailed) {
            caller->lastError = t->lastError;
            return false;
        }
    } else {
        t->state = SQ_VMSTATE_SUSPENDED;
    }
    out = std::move(t->transfer);
    return true;
}

} // namespace

bool callThread(VM *caller, VM *t, const Value *args, int nargs, Value &out)
{
    // a running thread (one calling itself) or a suspended one fails with null
    if (t->state != SQ_VMSTATE_IDLE)
        return failValue(caller, Value());
    if (t->threadFunc.isNull())
        return fail(caller, "the thread has no function");
    t->fiber = fiberCreate(kThreadFiberBytes, &threadEntry, t);
    if (!t->fiber)
        return fail(caller, "not enough memory for a thread");
    t->threadArgs.assign(args, args + nargs);
    t->threadFailed = false;
    return runThread(caller, t, out);
}

bool wakeupThread(VM *caller, VM *t, const Value &val, bool throwIt, Value &out)
{
    if (t->state == SQ_VMSTATE_IDLE)
        return fail(caller, "cannot wakeup a idle thread");
    if (t->state == SQ_VMSTATE_RUNNING)
        return fail(caller, "cannot wakeup a running thread");
    t->transfer = val;
    t->wakeupThrow = throwIt;
    return runThread(caller, t, out);
}

bool suspendThread(VM *vm, const Value &val, Value &out)
{
    // a script function runs one level deep and suspend itself is the next; more means a native call or
    // a metamethod lies between them
    if (vm->nativeDepth > 2)
        return fail(vm, "cannot suspend through native calls/metamethods");
    if (!vm->fiber || vm->state != SQ_VMSTATE_RUNNING)
        return fail(vm, "cannot suspend through native calls or outside a thread");
    // from inside a generator the request is passed out through the fibers that resumed it
    vm->suspendInGenerator = fiberCurrent() != vm->fiber;
    vm->transfer = val;
    fiberYield();
    vm->suspendInGenerator = false;
    if (vm->aborting)
        return fail(vm, "thread released");
    Value got = std::move(vm->transfer);
    if (vm->wakeupThrow) {
        vm->wakeupThrow = false;
        return failValue(vm, got);
    }
    out = got;
    return true;
}

} // namespace sq
