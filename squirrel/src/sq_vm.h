// Virtual machine state: the shared state of all threads, a thread's stacks and frames, and the core
// operations (get/set, arithmetic, comparison, calls) that the interpreter and the libraries share.
#pragma once

#include "sq_object.h"

#include <functional>

namespace sq {

struct Node;
struct Fiber;

struct Frame {
    Frame *prev = nullptr;
    Closure *closure = nullptr;
    NativeClosure *native = nullptr;
    Value *slots = nullptr;
    const Node *at = nullptr;  // node being executed, for line numbers and visible locals
    Generator *gen = nullptr;
    Value ret;
    int tailBase = 0;
};

enum MetaMethod {
    MT_ADD, MT_SUB, MT_MUL, MT_DIV, MT_MODULO, MT_UNM, MT_TYPEOF, MT_TOSTRING, MT_GET, MT_SET, MT_NEWSLOT,
    MT_DELSLOT, MT_CMP, MT_CALL, MT_CLONED, MT_NEXTI, MT_INHERITED, MT_NEWMEMBER, MT_COUNT
};

// Far above what any mapper script needs, low enough that a runaway script fails before the machine does.
constexpr int64_t kDefaultMemLimit = int64_t(1) << 30;

struct SharedState {
    std::vector<String *> strings;  // intern table buckets
    uint32_t stringCount = 0;
    Object gcList{OT_NULL};         // sentinel of the list of collectable objects
    Value root, registry, consts;
    Value metaNames[MT_COUNT];
    Value ctorName, typeNames[20];
    Value delegates[20];            // default delegates by type slot
    SQPRINTFUNCTION print = nullptr, error = nullptr;
    SQCOMPILERERROR compileError = nullptr;
    char *interpStack = nullptr;
    std::vector<char> scratch;
    int64_t budget = -1;  // loop iterations and calls left before scripts are stopped; negative: no limit
    SQINTERRUPTHOOK interrupt = nullptr;  // asked when the budget runs out; it may refill it
    SQUserPointer interruptData = nullptr;
    int64_t interruptEvery = 0;
    int64_t memUsed = 0;
    int64_t memLimit = kDefaultMemLimit;  // bytes of script data before "not enough memory"
    // Storage of recently freed long strings, reused by the next ones of the same rounded size: a string
    // grown step by step then neither returns memory to the system nor faults it back in every step.
    struct Block {
        void *mem = nullptr;
        size_t size = 0;
    };
    Block stringBlocks[4];
    unsigned nextBlock = 0;
    ~SharedState();
};


} // namespace sq

struct SQVM : SQRefCounted {
    sq::SharedState *shared;
    sq::Value *stack;       // raw storage; slots below `top` are constructed
    int top = 0;
    int capacity;
    int apiBase = 0;        // stack index of API index 1 for the running native
    sq::Frame *frame = nullptr;
    sq::Value lastError;
    bool errorPending = false;  // the last error has not yet reached the point where it is reported
    sq::Value errorHandler;
    sq::Value debugHook;    // called on entry to and return from script functions; null: none
    bool inHook = false;
    void *foreign = nullptr;
    int tryDepth = 0;       // try blocks active since the last native entry
    bool raiseError = true; // whether that entry wants uncaught errors reported
    int nativeDepth = 0;
    bool aborting = false;  // a dropped generator or thread is being unwound
    // cooperative thread state
    int state = SQ_VMSTATE_IDLE;
    sq::Fiber *fiber = nullptr;
    sq::Value transfer;
    bool wakeupThrow = false;
    bool suspendInGenerator = false;  // a generator running in this thread asked it to suspend
    bool threadFailed = false;
    sq::Value threadFunc;
    std::vector<sq::Value> threadArgs;
    explicit SQVM(sq::SharedState *ss, int stackSize);
    ~SQVM() override;
};

namespace sq {

using VM = SQVM;

constexpr int kNativeNesting = 99;  // native calls and callbacks nested at once

// strings
String *newString(SharedState *ss, const char *s, size_t len);
// The string of `a` followed by `b`.
String *newString2(SharedState *ss, const char *a, size_t la, const char *b, size_t lb);
inline Value str(SharedState *ss, const char *s, size_t len) { return Value(newString(ss, s, len)); }
Value str(SharedState *ss, const char *s);
Value str(SharedState *ss, const std::string &s);

// object creation (collectable objects are linked into the shared list)
void track(SharedState *ss, Object *o);
Table *newTable(VM *vm);
Array *newArray(VM *vm, size_t n);
Value newWeakRef(VM *vm, const Value &v);

// errors: set the error value and return false
bool fail(VM *vm, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Counts one unit of work against the budget a host may set (the fuzzer does).
bool outOfMemory(VM *vm);
// The budget is spent: the host's interrupt hook decides, or the script stops.
bool budgetSpent(VM *vm);

inline bool memoryOk(VM *vm) { return vm->shared->memUsed <= vm->shared->memLimit || outOfMemory(vm); }

inline bool spend(VM *vm)
{
    if (vm->shared->memUsed > vm->shared->memLimit)
        return outOfMemory(vm);
    int64_t &b = vm->shared->budget;
    if (b < 0)
        return true;
    if (b == 0)
        return budgetSpent(vm);
    b--;
    return true;
}

// Large copies count in proportion to their size.
inline bool spendBytes(VM *vm, size_t bytes)
{
    int64_t &b = vm->shared->budget;
    if (b < 0)
        return true;
    int64_t cost = int64_t(bytes >> 12);
    if (cost > b) {
        b = 0;
        return budgetSpent(vm);
    }
    b -= cost;
    return true;
}

// stack
inline bool stackPush(VM *vm, const Value &v)
{
    if (vm->top >= vm->capacity)
        return fail(vm, "stack overflow");
    new (&vm->stack[vm->top++]) Value(v);
    return true;
}

inline void stackPop(VM *vm, int n)
{
    while (n-- > 0 && vm->top > 0)
        vm->stack[--vm->top].~Value();
}

bool failValue(VM *vm, const Value &v);
// Marks the pending error as raised here; runs the error handler when nothing in the current entry
// catches it.
void raised(VM *vm);

const char *typeName(SQObjectType t);
// Index of a type among the raw type bits (the default delegates' order).
inline int typeSlot(SQObjectType t)
{
    unsigned raw = unsigned(_RAW_TYPE(t));
    return raw > 1 ? 31 - __builtin_clz(raw) : 0;
}

// core operations
// `root`, when given, is searched after `obj` (how names outside any local scope resolve).
bool get(VM *vm, const Value &obj, const Value &key, Value &out, const Value *root = nullptr);
bool rawGet(VM *vm, const Value &obj, const Value &key, Value &out);
// Like rawGet, but a missing key is not an error.
bool rawContains(VM *vm, const Value &obj, const Value &key, Value &out);
bool set(VM *vm, const Value &obj, const Value &key, const Value &val, const Value *root = nullptr);
bool rawSet(VM *vm, const Value &obj, const Value &key, const Value &val);
bool newSlot(VM *vm, const Value &obj, const Value &key, const Value &val, bool isStatic);
bool deleteSlot(VM *vm, const Value &obj, const Value &key, Value &out);
bool classNewMember(VM *vm, Class *c, const Value &key, const Value &val, const Value &attrs, bool isStatic);
bool arith(VM *vm, int op, const Value &a, const Value &b, Value &out);
bool bitwise(VM *vm, int op, const Value &a, const Value &b, Value &out);
bool negate(VM *vm, const Value &a, Value &out);
bool compare(VM *vm, const Value &a, const Value &b, int &result);
bool equals(const Value &a, const Value &b);
bool toString(VM *vm, const Value &v, Value &out);
bool typeOf(VM *vm, const Value &v, Value &out);
bool cloneValue(VM *vm, const Value &v, Value &out);
bool instanceOf(const Value &inst, const Value &cls);
bool concat(VM *vm, const Value &a, const Value &b, Value &out);
std::string numberText(const Value &v);
bool getMeta(VM *vm, const Value &obj, MetaMethod m, Value &out);
bool createInstance(VM *vm, const Value &cls, Value &inst);
bool iterate(VM *vm, const Value &obj, Value &iter, Value &key, Value &val, bool &done);

// calls
bool call(VM *vm, const Value &fn, const Value &self, const Value *args, int nargs, Value &out);
// Calls `fn` with this and arguments already on the stack from `base`; pops nothing.
bool callStack(VM *vm, const Value &fn, int base, int nargs, Value &out);
void killGenerator(Generator *g);
// Entry from native code: a fresh try count and the caller's choice of error reporting.
bool callEntry(VM *vm, const Value &fn, const Value &self, const Value *args, int nargs, Value &out, bool raise);
// Calls a metamethod; an error inside it is reported where it was invoked, without its frame.
// Reports a call ('c') or return ('r') of a script function to the debug hook, if one is set.
void debugEvent(VM *vm, char type, const Closure *cl, int line);
bool callMeta(VM *vm, const Value &mm, const Value &self, const Value *args, int nargs, Value &out);
bool resumeGenerator(VM *vm, Generator *g, Value &out);
bool callThread(VM *caller, VM *thread, const Value *args, int nargs, Value &out);
bool wakeupThread(VM *caller, VM *thread, const Value &val, bool throwIt, Value &out);
bool suspendThread(VM *vm, const Value &val, Value &out);
bool collectGarbage(SharedState *ss, int &freed);
Value resurrectUnreachable(VM *vm);

// Runs `f` on the interpreter's own large stack unless script code is already running.
bool onInterpStack(VM *vm, const std::function<bool()> &f);

// compiler
// consts: the constant table to resolve against and declare into (the VM's when null).
bool compile(VM *vm, const char *src, size_t len, const char *sourceName, bool raiseError, Value &out,
             Table *consts = nullptr);

// libraries
void registerBaseLib(VM *vm);
void initDelegates(VM *vm);
Value newNative(VM *vm, SQFUNCTION fn, const char *name, int nparams, const char *mask);
bool parseTypeMask(const char *mask, std::vector<int> &out);

// stack traces
const char *frameFunctionName(VM *vm, Frame *f);
const char *frameSource(Frame *f);
int frameLine(Frame *f);
struct LocalInfo {
    const char *name;
    Value value;
};
void frameLocals(Frame *f, std::vector<LocalInfo> &out);

} // namespace sq
