// Fibers: separate machine stacks for the interpreter, generators and threads, switched cooperatively.
#include "sq_fiber.h"

#include <sys/mman.h>

#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SQ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQ_ASAN 1
#endif
#endif

#ifdef SQ_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#if !defined(__x86_64__)
#include <ucontext.h>
#endif

namespace sq {

namespace {

constexpr size_t kMargin = kFiberMargin;

thread_local Fiber hostFiber;
thread_local Fiber *current = nullptr;

Fiber *running() { return current ? current : &hostFiber; }

} // namespace
} // namespace sq

#if defined(__x86_64__)
// Saves the callee-saved registers on the old stack, stores its pointer, and continues on the new one.
extern "C" void sq_switch_stack(void **save, void *to);
asm(R"(
.text
.globl sq_switch_stack
.type sq_switch_stack,@function
sq_switch_stack:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
.size sq_switch_stack,.-sq_switch_stack
.section .note.GNU-stack,"",@progbits
.text
)");
#endif

namespace sq {

namespace {

void switchTo(Fiber *from, Fiber *to)
{
    current = to == &hostFiber ? nullptr : to;
    fiberFloor = current ? current->stack + kMargin : nullptr;
#ifdef SQ_ASAN
    __sanitizer_start_switch_fiber(from->done ? nullptr : &from->asanFake, to->asanBottom, to->asanSize);
#endif
#if defined(__x86_64__)
    sq_switch_stack(&from->sp, to->sp);
#else
    swapcontext(static_cast<ucontext_t *>(from->sp), static_cast<ucontext_t *>(to->sp));
#endif
#ifdef SQ_ASAN
    Fiber *me = running();
    __sanitizer_finish_switch_fiber(me->asanFake, &from->asanBottom, &from->asanSize);
#endif
}

[[noreturn]] void trampoline()
{
    Fiber *f = running();
#ifdef SQ_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &f->back->asanBottom, &f->back->asanSize);
#endif
    f->entry(f->arg);
    f->done = true;
    switchTo(f, f->back);
    __builtin_unreachable();
}

std::vector<char *> &stackPool()
{
    static thread_local std::vector<char *> pool;
    return pool;
}

} // namespace

Fiber *fiberCreate(size_t stackSize, void (*entry)(void *), void *arg)
{
    char *mem = nullptr;
    auto &pool = stackPool();
    if (stackSize == 8u << 20 && !pool.empty()) {
        mem = pool.back();
        pool.pop_back();
    } else {
        void *m = mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED)
            return nullptr;
        mem = static_cast<char *>(m);
    }
    Fiber *f = fiberCreateOn(mem, stackSize, entry, arg);
    f->ownsStack = true;
    return f;
}

Fiber *fiberCreateOn(char *mem, size_t stackSize, void (*entry)(void *), void *arg)
{
    Fiber *f = new Fiber;
    f->ownsStack = false;
    f->stack = mem;
    f->size = stackSize;
    f->entry = entry;
    f->arg = arg;
    f->asanBottom = mem;
    f->asanSize = stackSize;
#if defined(__x86_64__)
    // The first switch pops six registers and returns into the trampoline with a call-aligned stack.
    uintptr_t top = (reinterpret_cast<uintptr_t>(mem) + stackSize) & ~uintptr_t(15);
    void **sp = reinterpret_cast<void **>(top);
    *--sp = nullptr;
    *--sp = reinterpret_cast<void *>(&trampoline);
    for (int i = 0; i < 6; i++)
        *--sp = nullptr;
    f->sp = sp;
#else
    auto *ctx = new ucontext_t;
    getcontext(ctx);
    ctx->uc_stack.ss_sp = mem;
    ctx->uc_stack.ss_size = stackSize;
    ctx->uc_link = nullptr;
    makecontext(ctx, reinterpret_cast<void (*)()>(&trampoline), 0);
    f->sp = ctx;
#endif
    return f;
}

void fiberDestroy(Fiber *f)
{
    if (!f)
        return;
    auto &pool = stackPool();
    if (f->ownsStack && f->size == 8u << 20 && pool.size() < 16)
        pool.push_back(f->stack);
    else if (f->ownsStack)
        munmap(f->stack, f->size);
#if !defined(__x86_64__)
    delete static_cast<ucontext_t *>(f->sp);
#endif
    delete f;
}

void fiberResume(Fiber *f)
{
    Fiber *from = running();
#if !defined(__x86_64__)
    static thread_local ucontext_t hostCtx;
    if (from == &hostFiber)
        hostFiber.sp = &hostCtx;
#endif
    f->back = from;
    switchTo(from, f);
}

void fiberYield()
{
    Fiber *f = running();
    switchTo(f, f->back);
}

Fiber *fiberCurrent() { return current; }

thread_local char *fiberFloor = nullptr;


} // namespace sq
