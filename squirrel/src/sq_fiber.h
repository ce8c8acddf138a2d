// Fibers: separate machine stacks for the interpreter, generators and threads, switched cooperatively.
#pragma once

#include <cstddef>

namespace sq {

struct Fiber {
    void *sp = nullptr;
    char *stack = nullptr;  // lowest address of the stack, null for the host's own stack
    size_t size = 0;
    void (*entry)(void *) = nullptr;
    void *arg = nullptr;
    Fiber *back = nullptr;  // where to return when the entry finishes
    bool done = false;
    bool ownsStack = true;
    void *asanFake = nullptr;
    const void *asanBottom = nullptr;
    size_t asanSize = 0;
};

Fiber *fiberCreate(size_t stackSize, void (*entry)(void *), void *arg);
// A fiber on caller-owned memory; fiberDestroy leaves that memory alone.
Fiber *fiberCreateOn(char *mem, size_t size, void (*entry)(void *), void *arg);
void fiberDestroy(Fiber *f);
// Runs or continues `f` until it switches back to the caller.
void fiberResume(Fiber *f);
// Returns control to whoever resumed the running fiber.
void fiberYield();
Fiber *fiberCurrent();

// Stack kept free below the point where scripts get "stack overflow".
#ifdef SQ_ASAN
constexpr size_t kFiberMargin = 1024 * 1024;
#else
constexpr size_t kFiberMargin = 256 * 1024;
#endif

// Lowest address the running fiber may reach, its safety margin included; null on the host's stack.
extern thread_local char *fiberFloor;

// True while at least `margin` bytes of the running fiber's stack remain. Inline: every nested
// evaluation asks.
inline bool fiberStackOk()
{
    char *floor = fiberFloor;
    if (!floor)
        return true;
    char probe = 0;
    char *here = &probe;
    __asm__ volatile("" : : "r"(here) : "memory");
    return here > floor;
}

} // namespace sq
