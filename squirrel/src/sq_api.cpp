// The embedding API: opening and closing VMs, the value stack seen by natives, object access and calls.
#include "sq_ast.h"
#include "sq_fiber.h"

#include <sys/mman.h>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <cstdio>

using namespace sq;

namespace {

constexpr int kMainStackSlots = 1 << 20;
constexpr int kThreadStackSlots = 1 << 16;
constexpr size_t kInterpStackBytes = size_t(128) << 20;

const char *const metaNameTexts[MT_COUNT] = {
    "_add", "_sub", "_mul", "_div", "_modulo", "_unm", "_typeof", "_tostring", "_get", "_set", "_newslot",
    "_delslot", "_cmp", "_call", "_cloned", "_nexti", "_inherited", "_newmember"};

Value &at(VM *v, SQInteger idx)
{
    static thread_local Value none;
    int i = idx > 0 ? v->apiBase + int(idx) - 1 : v->top + int(idx);
    if (i < 0 || i >= v->top) {
        none = Value();
        return none;
    }
    return v->stack[i];
}

SQRESULT result(bool ok) { return ok ? SQ_OK : SQ_ERROR; }

template <class F> struct Job {
    F *f;
    bool result;
    static void run(void *arg)
    {
        auto *j = static_cast<Job *>(arg);
        j->result = (*j->f)();
    }
};

} // namespace

namespace sq {

bool onInterpStack(VM *v, const std::function<bool()> &f);

}

namespace {

// Script code runs on a large private stack so that deep recursion is caught, not fatal.
template <class F> bool onInterp(VM *v, F &&f)
{
    if (fiberCurrent())
        return f();
    SharedState *ss = v->shared;
    if (!ss->interpStack) {
        void *m = mmap(nullptr, kInterpStackBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED)
            return f();
        ss->interpStack = static_cast<char *>(m);
    }
    using JobT = Job<std::remove_reference_t<F>>;
    JobT job{&f, false};
    Fiber *fb = fiberCreateOn(ss->interpStack, kInterpStackBytes, &JobT::run, &job);
    fiberResume(fb);
    fiberDestroy(fb);
    return job.result;
}

int maskFor(char c)
{
    switch (c) {
    case 'o': return _RT_NULL;
    case 'i': return _RT_INTEGER;
    case 'f': return _RT_FLOAT;
    case 'n': return _RT_INTEGER | _RT_FLOAT;
    case 's': return _RT_STRING;
    case 't': return _RT_TABLE;
    case 'a': return _RT_ARRAY;
    case 'u': return _RT_USERDATA;
    case 'c': return _RT_CLOSURE | _RT_NATIVECLOSURE;
    case 'g': return _RT_GENERATOR;
    case 'p': return _RT_USERPOINTER;
    case 'v': return _RT_THREAD;
    case 'x': return _RT_INSTANCE;
    case 'y': return _RT_CLASS;
    case 'b': return _RT_BOOL;
    case 'r': return _RT_WEAKREF;
    case '.': return -1;
    default: return 0;
    }
}

} // namespace

namespace sq {

bool onInterpStack(VM *v, const std::function<bool()> &f)
{
    return onInterp(v, f);
}

bool parseTypeMask(const char *mask, std::vector<int> &out)
{
    out.clear();
    int cur = 0;
    for (const char *p = mask; *p; p++) {
        if (*p == ' ')
            continue;
        if (*p == '|')
            continue;
        int m = maskFor(*p);
        if (m == 0)
            return false;
        cur = m == -1 ? -1 : (cur == -1 ? -1 : cur | m);
        if (p[1] != '|') {
            out.push_back(cur);
            cur = 0;
        }
    }
    return true;
}

Value newNative(VM *vm, SQFUNCTION fn, const char *name, int nparams, const char *mask)
{
    auto *nc = new NativeClosure;
    track(vm->shared, nc);
    nc->fn = fn;
    nc->name = str(vm->shared, name);
    nc->nparamscheck = nparams;
    if (mask) {
        parseTypeMask(mask, nc->typemask);
        if (nparams == SQ_MATCHTYPEMASKSTRING)
            nc->nparamscheck = int(nc->typemask.size());
    }
    return Value(nc);
}

namespace {

void clearChildren(Object *o)
{
    switch (o->type) {
    case OT_TABLE: {
        auto *t = static_cast<Table *>(o);
        t->clear();
        t->delegate = Value();
        break;
    }
    case OT_ARRAY: {
        std::vector<Value> old;
        old.swap(static_cast<Array *>(o)->items);
        break;
    }
    case OT_OUTER: static_cast<Outer *>(o)->value = Value(); break;
    case OT_CLOSURE: {
        auto *c = static_cast<Closure *>(o);
        std::vector<Value> a, b;
        a.swap(c->outers);
        b.swap(c->defaults);
        c->env = Value();
        c->base = Value();
        c->root = Value();
        break;
    }
    case OT_NATIVECLOSURE: {
        auto *c = static_cast<NativeClosure *>(o);
        std::vector<Value> a;
        a.swap(c->outers);
        c->env = Value();
        break;
    }
    case OT_CLASS: {
        auto *c = static_cast<Class *>(o);
        c->base = Value();
        c->members.clear();
        for (Value &m : c->metas)
            m = Value();
        c->memberAttrs.clear();
        std::vector<Value> d;
        d.swap(c->defaults);
        c->attributes = Value();
        c->constructor = Value();
        break;
    }
    case OT_INSTANCE: {
        auto *in = static_cast<Instance *>(o);
        std::vector<Value> d;
        d.swap(in->values);
        in->cls = Value();
        break;
    }
    case OT_USERDATA: static_cast<UserData *>(o)->delegate = Value(); break;
    case OT_WEAKREF: static_cast<WeakRef *>(o)->held = Value(); break;
    case OT_GENERATOR: {
        auto *g = static_cast<Generator *>(o);
        if (g->fiber)
            killGenerator(g);
        std::vector<Value> s;
        s.swap(g->slots);
        g->closure = Value();
        g->transfer = Value();
        break;
    }
    case OT_THREAD: {
        auto *t = static_cast<VM *>(o);
        if (t->fiber && !t->fiber->done) {
            t->aborting = true;
            fiberResume(t->fiber);
        }
        stackPop(t, t->top);
        t->lastError = Value();
        t->errorHandler = Value();
        t->transfer = Value();
        t->threadFunc = Value();
        t->threadArgs.clear();
        break;
    }
    default: break;
    }
}

template <class F> void forEachChild(Object *o, F &&f)
{
    auto table = [&](Table &t) {
        for (auto &n : t.nodes) {
            f(n.key);
            f(n.val);
        }
        f(t.delegate);
    };
    switch (o->type) {
    case OT_TABLE: table(*static_cast<Table *>(o)); break;
    case OT_ARRAY:
        for (auto &v : static_cast<Array *>(o)->items)
            f(v);
        break;
    case OT_OUTER: f(static_cast<Outer *>(o)->value); break;
    case OT_CLOSURE: {
        auto *c = static_cast<Closure *>(o);
        for (auto &v : c->outers)
            f(v);
        for (auto &v : c->defaults)
            f(v);
        f(c->env);
        f(c->base);
        f(c->root);
        break;
    }
    case OT_NATIVECLOSURE: {
        auto *c = static_cast<NativeClosure *>(o);
        for (auto &v : c->outers)
            f(v);
        f(c->env);
        break;
    }
    case OT_CLASS: {
        auto *c = static_cast<Class *>(o);
        f(c->base);
        table(c->members);
        for (auto &m : c->metas)
            f(m);
        table(c->memberAttrs);
        for (auto &v : c->defaults)
            f(v);
        f(c->attributes);
        f(c->constructor);
        break;
    }
    case OT_INSTANCE: {
        auto *in = static_cast<Instance *>(o);
        f(in->cls);
        for (auto &v : in->values)
            f(v);
        break;
    }
    case OT_USERDATA: f(static_cast<UserData *>(o)->delegate); break;
    case OT_WEAKREF: f(static_cast<WeakRef *>(o)->held); break;
    case OT_GENERATOR: {
        auto *g = static_cast<Generator *>(o);
        f(g->closure);
        for (auto &v : g->slots)
            f(v);
        f(g->transfer);
        break;
    }
    case OT_THREAD: {
        auto *t = static_cast<VM *>(o);
        for (int i = 0; i < t->top; i++)
            f(t->stack[i]);
        f(t->lastError);
        f(t->errorHandler);
        f(t->transfer);
        f(t->threadFunc);
        for (auto &v : t->threadArgs)
            f(v);
        break;
    }
    default: break;
    }
}

void freeObjects(std::vector<Object *> &objs)
{
    for (Object *o : objs)
        o->refs++;
    for (Object *o : objs)
        clearChildren(o);
    for (Object *o : objs)
        if (--o->refs == 0)
            destroyObject(o);
}

} // namespace

// Trial deletion: references from inside the object graph are subtracted; whatever keeps a count is
// held from outside (stacks, host handles, native locals) and everything it reaches survives.
namespace {

void findGarbage(SharedState *ss, std::vector<Object *> &garbage)
{
    std::vector<Object *> all;
    for (Object *o = ss->gcList.gcNext; o; o = o->gcNext) {
        o->gcMark = uint32_t(o->refs);
        all.push_back(o);
    }
    auto isTracked = [](const Value &v) { return isRef(v.type()) && v.type() != OT_STRING && v.o()->gcPrev; };
    for (Object *o : all)
        forEachChild(o, [&](const Value &v) {
            if (isTracked(v))
                v.o()->gcMark--;
        });
    std::vector<Object *> work;
    for (Object *o : all)
        if (o->gcMark > 0)
            work.push_back(o);
    for (Object *o : all)
        if (o->gcMark > 0)
            o->gcMark = 0x80000000u;
    while (!work.empty()) {
        Object *o = work.back();
        work.pop_back();
        forEachChild(o, [&](const Value &v) {
            if (isTracked(v) && v.o()->gcMark != 0x80000000u) {
                v.o()->gcMark = 0x80000000u;
                work.push_back(v.o());
            }
        });
    }
    // weak references hold nothing and are no collectables of the reference: they go with their holders
    for (Object *o : all)
        if (o->gcMark != 0x80000000u && o->type != OT_WEAKREF)
            garbage.push_back(o);
}

// The count the reference reports: it clears unreachable objects newest first, and one whose last
// reference went with an object cleared before it is freed on the way without being counted. A generator
// going this way leaves its function to be counted on its own turn.
int sweepCount(const std::vector<Object *> &garbage)
{
    std::unordered_map<Object *, int> index;
    for (size_t i = 0; i < garbage.size(); i++)
        index[garbage[i]] = int(i);
    std::vector<std::vector<int>> children(garbage.size());
    std::vector<int> refs(garbage.size(), 0);
    for (size_t i = 0; i < garbage.size(); i++) {
        const Object *keptByClear = garbage[i]->type == OT_GENERATOR
                                        ? static_cast<Generator *>(garbage[i])->closure.o() : nullptr;
        forEachChild(garbage[i], [&](const Value &v) {
            if (!isRef(v.type()))
                return;
            auto it = index.find(v.o());
            if (it == index.end())
                return;
            if (v.o() != keptByClear)
                children[i].push_back(it->second);
            refs[it->second]++;
        });
    }
    enum { Intact, Cleared, Dead };
    std::vector<char> state(garbage.size(), Intact);
    std::vector<int> released;
    auto drain = [&] {
        while (!released.empty()) {
            int c = released.back();
            released.pop_back();
            if (--refs[c] > 0 || state[c] == Dead)
                continue;
            bool intact = state[c] == Intact;
            state[c] = Dead;
            if (intact)
                released.insert(released.end(), children[c].begin(), children[c].end());
        }
    };
    int count = 0;
    for (size_t i = 0; i < garbage.size(); i++) {
        if (state[i] == Dead)
            continue;
        count++;
        refs[i]++;  // held while its references are dropped
        if (state[i] == Intact) {
            state[i] = Cleared;
            released.insert(released.end(), children[i].begin(), children[i].end());
            drain();
        }
        released.push_back(int(i));
        drain();
    }
    return count;
}

} // namespace

bool collectGarbage(SharedState *ss, int &freed)
{
    std::vector<Object *> garbage;
    findGarbage(ss, garbage);
    freed = sweepCount(garbage);
    freeObjects(garbage);
    return true;
}

// Unreachable objects are handed back in an array instead of being freed; null when there are none.
Value resurrectUnreachable(VM *vm)
{
    std::vector<Object *> garbage;
    findGarbage(vm->shared, garbage);
    if (garbage.empty())
        return Value();
    Array *a = newArray(vm, 0);
    for (Object *o : garbage)  // newest first, as the reference lists them
        a->items.push_back(Value(o));
    chargeArray(a);
    return Value(a);
}

} // namespace sq

extern "C" {

HSQUIRRELVM sq_open(SQInteger initialstacksize)
{
    (void)initialstacksize;
    auto *ss = new SharedState;
    auto *v = new SQVM(ss, kMainStackSlots);
    v->refs = 1;
    v->ss = ss;
    for (int i = 0; i < MT_COUNT; i++)
        ss->metaNames[i] = str(ss, metaNameTexts[i]);
    ss->ctorName = str(ss, "constructor");
    static const SQObjectType types[] = {OT_NULL, OT_INTEGER, OT_FLOAT, OT_BOOL, OT_STRING, OT_TABLE,
                                         OT_ARRAY, OT_USERDATA, OT_CLOSURE, OT_NATIVECLOSURE, OT_GENERATOR,
                                         OT_USERPOINTER, OT_THREAD, OT_FUNCPROTO, OT_CLASS, OT_INSTANCE,
                                         OT_WEAKREF, OT_OUTER};
    for (SQObjectType t : types)
        ss->typeNames[typeSlot(t)] = str(ss, typeName(t));
    ss->root = Value(newTable(v));
    ss->registry = Value(newTable(v));
    ss->consts = Value(newTable(v));
    initDelegates(v);
    registerBaseLib(v);
    return v;
}

HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize)
{
    (void)initialstacksize;
    auto *t = new SQVM(friendvm->shared, kThreadStackSlots);
    track(friendvm->shared, t);
    t->errorHandler = friendvm->errorHandler;
    t->debugHook = friendvm->debugHook;
    t->foreign = friendvm->foreign;
    stackPush(friendvm, Value(t));
    return t;
}

void sq_seterrorhandler(HSQUIRRELVM v)
{
    v->errorHandler = at(v, -1);
    stackPop(v, 1);
}

void sq_close(HSQUIRRELVM v)
{
    SharedState *ss = v->shared;
    stackPop(v, v->top);
    v->lastError = Value();
    v->errorHandler = Value();
    ss->root = Value();
    ss->registry = Value();
    ss->consts = Value();
    for (Value &d : ss->delegates)
        d = Value();
    std::vector<Object *> all;
    for (Object *o = ss->gcList.gcNext; o; o = o->gcNext)
        all.push_back(o);
    freeObjects(all);
    delete v;
    for (Value &n : ss->metaNames)
        n = Value();
    for (Value &n : ss->typeNames)
        n = Value();
    ss->ctorName = Value();
    if (ss->interpStack)
        munmap(ss->interpStack, kInterpStackBytes);
    for (String *head : ss->strings)
        for (String *s = head; s; s = s->chain)
            s->ss = nullptr;
    delete ss;
}

void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->foreign = p; }
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) { return v->foreign; }

void sq_setmemorylimit(HSQUIRRELVM v, unsigned long long bytes)
{
    v->shared->memLimit = bytes ? int64_t(std::min<unsigned long long>(bytes, INT64_MAX)) : kDefaultMemLimit;
}

void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc)
{
    v->shared->print = printfunc;
    v->shared->error = errfunc;
}

SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) { return v->shared->print; }

void sq_setinterrupthook(HSQUIRRELVM v, SQINTERRUPTHOOK hook, SQInteger every, SQUserPointer data)
{
    sq::SharedState *ss = v->shared;
    ss->interrupt = hook;
    ss->interruptData = data;
    ss->interruptEvery = hook && every > 0 ? every : 0;
    ss->budget = hook ? ss->interruptEvery : -1;
}
SQPRINTFUNCTION sq_geterrorfunc(HSQUIRRELVM v) { return v->shared->error; }
SQInteger sq_getvmstate(HSQUIRRELVM v) { return v->state; }
SQInteger sq_getversion(void) { return SQUIRREL_VERSION_NUMBER; }

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar *s, SQInteger size, const SQChar *sourcename,
                          SQBool raiseerror)
{
    Value out;
    bool ok = onInterp(v, [&] { return compile(v, s, size_t(size), sourcename, raiseerror != 0, out); });
    if (!ok)
        return SQ_ERROR;
    stackPush(v, out);
    return SQ_OK;
}

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar *sourcename,
                    SQBool raiseerror)
{
    std::string text;
    for (;;) {
        SQInteger c = read(p);
        if (c == 0)
            break;
        text += char(c);
    }
    return sq_compilebuffer(v, text.data(), SQInteger(text.size()), sourcename, raiseerror);
}

void sq_enabledebuginfo(HSQUIRRELVM, SQBool) {}
void sq_notifyallexceptions(HSQUIRRELVM, SQBool) {}
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) { v->shared->compileError = f; }

void sq_push(HSQUIRRELVM v, SQInteger idx) { stackPush(v, Value(at(v, idx))); }
void sq_pop(HSQUIRRELVM v, SQInteger n) { stackPop(v, int(n)); }
void sq_poptop(HSQUIRRELVM v) { stackPop(v, 1); }

void sq_remove(HSQUIRRELVM v, SQInteger idx)
{
    int i = idx > 0 ? v->apiBase + int(idx) - 1 : v->top + int(idx);
    if (i < 0 || i >= v->top)
        return;
    for (; i < v->top - 1; i++)
        v->stack[i] = std::move(v->stack[i + 1]);
    stackPop(v, 1);
}

SQInteger sq_gettop(HSQUIRRELVM v) { return v->top - v->apiBase; }

void sq_settop(HSQUIRRELVM v, SQInteger newtop)
{
    int target = v->apiBase + int(newtop);
    if (target < v->top)
        stackPop(v, v->top - target);
    while (v->top < target && stackPush(v, Value())) {
    }
}

SQRESULT sq_reservestack(HSQUIRRELVM v, SQInteger nsize)
{
    if (v->top + nsize > v->capacity)
        return sq_throwerror(v, "stack overflow");
    return SQ_OK;
}

SQInteger sq_cmp(HSQUIRRELVM v)
{
    int r = 0;
    compare(v, at(v, -2), at(v, -1), r);
    return r;
}

SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size)
{
    auto *u = new UserData;
    track(v->shared, u);
    u->data.resize(size);
    stackPush(v, Value(u));
    return u->data.data();
}

void sq_newtable(HSQUIRRELVM v) { stackPush(v, Value(newTable(v))); }
void sq_newtableex(HSQUIRRELVM v, SQInteger) { sq_newtable(v); }

void sq_newarray(HSQUIRRELVM v, SQInteger size)
{
    stackPush(v, Value(newArray(v, size_t(size < 0 ? 0 : size))));
}

void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars)
{
    Value c = newNative(v, func, "unknown", 0, nullptr);
    c.as<NativeClosure>()->name = Value();
    for (SQUnsignedInteger i = 0; i < nfreevars; i++)
        c.as<NativeClosure>()->outers.push_back(at(v, -SQInteger(nfreevars) + SQInteger(i)));
    stackPop(v, int(nfreevars));
    stackPush(v, c);
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar *typemask)
{
    Value &c = at(v, -1);
    if (c.type() != OT_NATIVECLOSURE)
        return sq_throwerror(v, "native closure expected");
    NativeClosure *nc = c.as<NativeClosure>();
    nc->nparamscheck = int(nparamscheck);
    if (typemask) {
        if (!parseTypeMask(typemask, nc->typemask))
            return sq_throwerror(v, "invalid typemask");
        if (nparamscheck == SQ_MATCHTYPEMASKSTRING)
            nc->nparamscheck = int(nc->typemask.size());
    } else {
        nc->typemask.clear();
    }
    return SQ_OK;
}

SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx)
{
    Value fn = at(v, idx);
    Value env = at(v, -1);
    if (fn.type() != OT_CLOSURE && fn.type() != OT_NATIVECLOSURE)
        return sq_throwerror(v, "the target is not a closure");
    if (env.type() != OT_TABLE && env.type() != OT_CLASS && env.type() != OT_INSTANCE)
        return sq_throwerror(v, "invalid environment");
    Value weak = newWeakRef(v, env);
    Value out;
    if (fn.type() == OT_CLOSURE) {
        Closure *src = fn.as<Closure>();
        auto *c = new Closure;
        track(v->shared, c);
        out = Value(c);
        c->proto = src->proto;
        c->unit = src->unit;
        c->outers = src->outers;
        c->defaults = src->defaults;
        c->base = src->base;
        c->root = src->root;
        c->env = weak;
    } else {
        NativeClosure *src = fn.as<NativeClosure>();
        auto *c = new NativeClosure;
        track(v->shared, c);
        out = Value(c);
        c->fn = src->fn;
        c->outers = src->outers;
        c->nparamscheck = src->nparamscheck;
        c->typemask = src->typemask;
        c->name = src->name;
        c->env = weak;
    }
    stackPop(v, 1);
    stackPush(v, out);
    return SQ_OK;
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar *name)
{
    Value &c = at(v, idx);
    if (c.type() != OT_NATIVECLOSURE)
        return sq_throwerror(v, "the object is not a nativeclosure");
    c.as<NativeClosure>()->name = str(v->shared, name);
    return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar *s, SQInteger len)
{
    if (!s) {
        stackPush(v, Value());
        return;
    }
    stackPush(v, str(v->shared, s, len < 0 ? strlen(s) : size_t(len)));
}

void sq_pushfloat(HSQUIRRELVM v, SQFloat f) { stackPush(v, Value::number(f)); }
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) { stackPush(v, Value::integer(n)); }
void sq_pushbool(HSQUIRRELVM v, SQBool b) { stackPush(v, Value::boolean(b != 0)); }
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p) { stackPush(v, Value::userPointer(p)); }
void sq_pushnull(HSQUIRRELVM v) { stackPush(v, Value()); }

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) { return at(v, idx).type(); }

SQRESULT sq_typeof(HSQUIRRELVM v, SQInteger idx)
{
    Value out;
    if (!typeOf(v, at(v, idx), out))
        return SQ_ERROR;
    stackPush(v, out);
    return SQ_OK;
}

SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    switch (o.type()) {
    case OT_STRING: return o.as<String>()->len;
    case OT_TABLE: return o.as<Table>()->count;
    case OT_ARRAY: return SQInteger(o.as<Array>()->items.size());
    case OT_USERDATA: return SQInteger(o.as<UserData>()->data.size());
    case OT_INSTANCE: return o.as<Instance>()->klass()->udsize;
    case OT_CLASS: return o.as<Class>()->udsize;
    default: return sq_throwerror(v, "type not supported");
    }
}

SQHash sq_gethash(HSQUIRRELVM v, SQInteger idx) { return hashValue(at(v, idx)); }

SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_CLASS)
        return sq_throwerror(v, "invalid type");
    stackPush(v, o.as<Class>()->base);
    return SQ_OK;
}

SQBool sq_instanceof(HSQUIRRELVM v) { return instanceOf(at(v, -2), at(v, -1)); }

SQRESULT sq_tostring(HSQUIRRELVM v, SQInteger idx)
{
    Value out;
    Value o = at(v, idx);
    if (!onInterp(v, [&] { return toString(v, o, out); }))
        return SQ_ERROR;
    stackPush(v, out);
    return SQ_OK;
}

void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool *b) { *b = at(v, idx).truthy() ? SQTrue : SQFalse; }

SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar **c)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_STRING)
        return SQ_ERROR;
    *c = o.as<String>()->c_str();
    return SQ_OK;
}

SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger *i)
{
    const Value &o = at(v, idx);
    if (o.isNumber()) {
        *i = o.toInt();
        return SQ_OK;
    }
    if (o.type() == OT_BOOL) {
        *i = o._unVal.bBool ? 1 : 0;
        return SQ_OK;
    }
    return SQ_ERROR;
}

SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat *f)
{
    const Value &o = at(v, idx);
    if (!o.isNumber())
        return SQ_ERROR;
    *f = o.toFloat();
    return SQ_OK;
}

SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool *b)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_BOOL)
        return SQ_ERROR;
    *b = o._unVal.bBool;
    return SQ_OK;
}

SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM *thread)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_THREAD)
        return SQ_ERROR;
    *thread = o.as<VM>();
    return SQ_OK;
}

SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_USERPOINTER)
        return SQ_ERROR;
    *p = o._unVal.pUserPointer;
    return SQ_OK;
}

SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p, SQUserPointer *typetag)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_USERDATA)
        return SQ_ERROR;
    *p = o.as<UserData>()->data.data();
    if (typetag)
        *typetag = o.as<UserData>()->typetag;
    return SQ_OK;
}

SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_USERDATA)
        o.as<UserData>()->typetag = typetag;
    else if (o.type() == OT_CLASS)
        o.as<Class>()->typetag = typetag;
    else
        return SQ_ERROR;
    return SQ_OK;
}

SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer *typetag)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_USERDATA)
        *typetag = o.as<UserData>()->typetag;
    else if (o.type() == OT_CLASS)
        *typetag = o.as<Class>()->typetag;
    else if (o.type() == OT_INSTANCE)
        *typetag = o.as<Instance>()->klass()->typetag;
    else
        return SQ_ERROR;
    return SQ_OK;
}

void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_USERDATA)
        o.as<UserData>()->hook = hook;
    else if (o.type() == OT_INSTANCE)
        o.as<Instance>()->hook = hook;
}

SQChar *sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize)
{
    auto &s = v->shared->scratch;
    if (s.size() < size_t(minsize) + 1)
        s.resize(size_t(minsize) + 1);
    return s.data();
}

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger *nparams,
                           SQUnsignedInteger *nfreevars)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_CLOSURE) {
        *nparams = SQUnsignedInteger(o.as<Closure>()->proto->params.size() + 1);
        *nfreevars = SQUnsignedInteger(o.as<Closure>()->outers.size());
        return SQ_OK;
    }
    if (o.type() == OT_NATIVECLOSURE) {
        *nparams = SQUnsignedInteger(o.as<NativeClosure>()->nparamscheck);
        *nfreevars = SQUnsignedInteger(o.as<NativeClosure>()->outers.size());
        return SQ_OK;
    }
    return sq_throwerror(v, "the object is not a closure");
}

SQRESULT sq_getclosurename(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_CLOSURE)
        stackPush(v, o.as<Closure>()->proto->name);
    else if (o.type() == OT_NATIVECLOSURE)
        stackPush(v, o.as<NativeClosure>()->name);
    else
        return sq_throwerror(v, "the target is not a closure");
    return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    o.as<Instance>()->up = p;
    return SQ_OK;
}

SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer *p, SQUserPointer typetag)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    if (typetag) {
        bool found = false;
        for (Value c = o.as<Instance>()->cls; c.type() == OT_CLASS; c = c.as<Class>()->base)
            found = found || c.as<Class>()->typetag == typetag;
        if (!found)
            return sq_throwerror(v, "invalid type tag");
    }
    *p = o.as<Instance>()->up;
    return SQ_OK;
}

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase)
{
    Value base;
    if (hasbase) {
        base = at(v, -1);
        if (base.type() != OT_CLASS)
            return sq_throwerror(v, "invalid base type");
    }
    auto *c = new Class;
    track(v->shared, c);
    Value cv(c);
    if (base.type() == OT_CLASS) {
        Class *b = base.as<Class>();
        c->base = base;
        for (auto &n : b->members.nodes)
            if (!n.key.isNull())
                c->members.set(n.key, n.val);
        for (auto &n : b->fieldIndex.nodes)
            if (!n.key.isNull())
                c->fieldIndex.set(n.key, n.val);
        c->defaults = b->defaults;
        c->constructor = b->constructor;
        c->typetag = b->typetag;
        for (size_t m = 0; m < sizeof c->metas / sizeof c->metas[0]; m++)
            c->metas[m] = b->metas[m];
        c->udsize = b->udsize;
        stackPop(v, 1);
    }
    stackPush(v, cv);
    return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx)
{
    const Value &c = at(v, idx);
    if (c.type() != OT_CLASS)
        return sq_throwerror(v, "the object is not a class");
    Value inst;
    createInstance(v, c, inst);
    stackPush(v, inst);
    return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    stackPush(v, o.as<Instance>()->cls);
    return SQ_OK;
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx) { stackPush(v, newWeakRef(v, at(v, idx))); }

void sq_pushroottable(HSQUIRRELVM v) { stackPush(v, v->shared->root); }
void sq_pushregistrytable(HSQUIRRELVM v) { stackPush(v, v->shared->registry); }
void sq_pushconsttable(HSQUIRRELVM v) { stackPush(v, v->shared->consts); }

SQRESULT sq_setroottable(HSQUIRRELVM v)
{
    const Value &o = at(v, -1);
    if (o.type() != OT_TABLE && o.type() != OT_NULL)
        return sq_throwerror(v, "invalid type");
    v->shared->root = o;
    stackPop(v, 1);
    return SQ_OK;
}

SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic)
{
    Value obj = at(v, idx), key = at(v, -2), val = at(v, -1);
    bool ok = onInterp(v, [&] { return newSlot(v, obj, key, val, bstatic != 0); });
    stackPop(v, 2);
    return result(ok);
}

SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    Value obj = at(v, idx), key = at(v, -1), out;
    bool ok = onInterp(v, [&] { return deleteSlot(v, obj, key, out); });
    stackPop(v, 1);
    if (ok && pushval)
        stackPush(v, out);
    return result(ok);
}

SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), key = at(v, -2), val = at(v, -1);
    bool ok = onInterp(v, [&] { return set(v, obj, key, val); });
    stackPop(v, 2);
    return result(ok);
}

SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), key = at(v, -1), out;
    bool ok = onInterp(v, [&] { return get(v, obj, key, out); });
    stackPop(v, 1);
    if (ok)
        stackPush(v, out);
    return result(ok);
}

SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), key = at(v, -1), out;
    bool ok = rawGet(v, obj, key, out);
    stackPop(v, 1);
    if (ok)
        stackPush(v, out);
    return result(ok);
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), key = at(v, -2), val = at(v, -1);
    bool ok = rawSet(v, obj, key, val);
    stackPop(v, 2);
    return result(ok);
}

SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    Value obj = at(v, idx), key = at(v, -1), out;
    stackPop(v, 1);
    if (obj.type() != OT_TABLE)
        return sq_throwerror(v, "rawdeleteslot works only on tables");
    Table *t = obj.as<Table>();
    t->get(key, out);
    t->remove(key);
    if (pushval)
        stackPush(v, out);
    return SQ_OK;
}

SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    arr.as<Array>()->items.push_back(at(v, -1));
    stackPop(v, 1);
    return SQ_OK;
}

SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    auto &items = arr.as<Array>()->items;
    if (items.empty())
        return sq_throwerror(v, "empty array");
    Value last = std::move(items.back());
    items.pop_back();
    if (pushval)
        stackPush(v, last);
    return SQ_OK;
}

SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    if (newsize < 0)
        return sq_throwerror(v, "negative size");
    arr.as<Array>()->items.resize(size_t(newsize));
    return SQ_OK;
}

SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    auto &items = arr.as<Array>()->items;
    std::reverse(items.begin(), items.end());
    return SQ_OK;
}

SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    auto &items = arr.as<Array>()->items;
    if (itemidx < 0 || size_t(itemidx) >= items.size())
        return sq_throwerror(v, "index out of range");
    items.erase(items.begin() + itemidx);
    return SQ_OK;
}

SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos)
{
    Value arr = at(v, idx);
    if (arr.type() != OT_ARRAY)
        return sq_throwerror(v, "the object is not an array");
    auto &items = arr.as<Array>()->items;
    if (destpos < 0 || size_t(destpos) > items.size())
        return sq_throwerror(v, "index out of range");
    items.insert(items.begin() + destpos, at(v, -1));
    stackPop(v, 1);
    return SQ_OK;
}

SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), d = at(v, -1);
    if (d.type() != OT_TABLE && d.type() != OT_NULL)
        return sq_throwerror(v, "invalid type");
    if (obj.type() == OT_TABLE) {
        for (Value p = d; p.type() == OT_TABLE; p = p.as<Table>()->delegate)
            if (p.o() == obj.o())
                return sq_throwerror(v, "delagate cycle");
        obj.as<Table>()->delegate = d;
    } else if (obj.type() == OT_USERDATA) {
        obj.as<UserData>()->delegate = d;
    } else {
        return sq_throwerror(v, "wrong type");
    }
    stackPop(v, 1);
    return SQ_OK;
}

SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx)
{
    const Value &obj = at(v, idx);
    if (obj.type() == OT_TABLE)
        stackPush(v, obj.as<Table>()->delegate);
    else if (obj.type() == OT_USERDATA)
        stackPush(v, obj.as<UserData>()->delegate);
    else
        return sq_throwerror(v, "wrong type");
    return SQ_OK;
}

SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx)
{
    Value o = at(v, idx), out;
    if (!onInterp(v, [&] { return cloneValue(v, o, out); }))
        return SQ_ERROR;
    stackPush(v, out);
    return SQ_OK;
}

SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    if (o.type() == OT_TABLE)
        o.as<Table>()->clear();
    else if (o.type() == OT_ARRAY)
        o.as<Array>()->items.clear();
    else
        return sq_throwerror(v, "clear only works on table and array");
    return SQ_OK;
}

SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx)
{
    Value obj = at(v, idx), iter = at(v, -1), key, val;
    bool done;
    if (!iterate(v, obj, iter, key, val, done))
        return SQ_ERROR;
    if (done)
        return SQ_ERROR;
    stackPop(v, 1);
    stackPush(v, iter);
    stackPush(v, key);
    stackPush(v, val);
    return SQ_OK;
}

SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx)
{
    const Value &o = at(v, idx);
    if (o.type() != OT_WEAKREF)
        return sq_throwerror(v, "the object must be a weakref");
    stackPush(v, o.as<WeakRef>()->get());
    return SQ_OK;
}

SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror)
{
    int base = v->top - int(params);
    if (base < 1)
        return sq_throwerror(v, "not enough parameters on the stack");
    Value fn = v->stack[base - 1];
    Value out;
    bool ok = onInterp(v, [&] {
        int savedTries = v->tryDepth;
        bool savedRaise = v->raiseError;
        v->tryDepth = 0;
        v->raiseError = raiseerror != 0;
        bool r = callStack(v, fn, base, int(params), out);
        if (!r)
            raised(v);  // errors raised before any frame exists (wrong parameters) are reported too
        v->tryDepth = savedTries;
        v->raiseError = savedRaise;
        return r;
    });
    stackPop(v, v->top - base);
    if (!ok)
        return SQ_ERROR;
    if (retval)
        stackPush(v, out);
    return SQ_OK;
}

SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror)
{
    (void)raiseerror;
    Value g = at(v, -1);
    if (g.type() != OT_GENERATOR)
        return sq_throwerror(v, "only generators can be resumed");
    Value out;
    if (!onInterp(v, [&] { return resumeGenerator(v, g.as<Generator>(), out); }))
        return SQ_ERROR;
    if (retval)
        stackPush(v, out);
    return SQ_OK;
}

const SQChar *sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx)
{
    Frame *f = v->frame;
    for (SQUnsignedInteger i = 0; f && i < level; i++)
        f = f->prev;
    if (!f)
        return nullptr;
    std::vector<LocalInfo> locals;
    frameLocals(f, locals);
    if (idx >= locals.size())
        return nullptr;
    stackPush(v, locals[idx].value);
    return locals[idx].name;
}

SQRESULT sq_getcallee(HSQUIRRELVM v)
{
    Frame *f = v->frame;
    if (!f)
        return sq_throwerror(v, "no closure in the calls stack");
    if (f->closure)
        stackPush(v, Value(f->closure));
    else
        stackPush(v, Value(f->native));
    return SQ_OK;
}

SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar *err)
{
    v->lastError = str(v->shared, err);
    v->errorPending = true;
    return SQ_ERROR;
}

SQRESULT sq_throwobject(HSQUIRRELVM v)
{
    v->lastError = at(v, -1);
    v->errorPending = true;
    stackPop(v, 1);
    return SQ_ERROR;
}

void sq_reseterror(HSQUIRRELVM v)
{
    v->lastError = Value();
    v->errorPending = false;
}
SQRESULT sq_getlasterror(HSQUIRRELVM v)
{
    stackPush(v, v->lastError);
    return SQ_OK;
}

SQRESULT sq_suspendvm(HSQUIRRELVM v) { return sq_throwerror(v, "suspending from the host is not supported"); }

SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool, SQBool, SQBool, SQBool)
{
    return sq_throwerror(v, "waking up from the host is not supported");
}

SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT *po)
{
    const Value &o = at(v, idx);
    po->_type = o._type;
    po->_unVal = o._unVal;
    return SQ_OK;
}

void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) { stackPush(v, Value(obj)); }

void sq_addref(HSQUIRRELVM, HSQOBJECT *po)
{
    if (isRef(po->_type))
        po->_unVal.pRefCounted->refs++;
}

SQBool sq_release(HSQUIRRELVM, HSQOBJECT *po)
{
    if (!isRef(po->_type))
        return SQTrue;
    Object *o = po->_unVal.pRefCounted;
    bool last = o->refs == 1;
    if (--o->refs == 0)
        destroyObject(o);
    return last ? SQTrue : SQFalse;
}

SQUnsignedInteger sq_getrefcount(HSQUIRRELVM, HSQOBJECT *po)
{
    return isRef(po->_type) ? SQUnsignedInteger(po->_unVal.pRefCounted->refs) : 0;
}

void sq_resetobject(HSQOBJECT *po)
{
    po->_type = OT_NULL;
    po->_unVal.pUserPointer = nullptr;
}

const SQChar *sq_objtostring(const HSQOBJECT *o)
{
    return o->_type == OT_STRING ? static_cast<String *>(o->_unVal.pRefCounted)->c_str() : nullptr;
}

SQBool sq_objtobool(const HSQOBJECT *o) { return o->_type == OT_BOOL ? o->_unVal.bBool : SQFalse; }

SQInteger sq_objtointeger(const HSQOBJECT *o)
{
    if (o->_type == OT_INTEGER)
        return o->_unVal.nInteger;
    if (o->_type == OT_FLOAT)
        return SQInteger(o->_unVal.fFloat);
    return 0;
}

SQFloat sq_objtofloat(const HSQOBJECT *o)
{
    if (o->_type == OT_FLOAT)
        return o->_unVal.fFloat;
    if (o->_type == OT_INTEGER)
        return SQFloat(o->_unVal.nInteger);
    return 0;
}

SQUserPointer sq_objtouserpointer(const HSQOBJECT *o)
{
    return o->_type == OT_USERPOINTER ? o->_unVal.pUserPointer : nullptr;
}

SQInteger sq_collectgarbage(HSQUIRRELVM v)
{
    int freed = 0;
    collectGarbage(v->shared, freed);
    return freed;
}

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos *si)
{
    Frame *f = v->frame;
    for (SQInteger i = 0; f && i < level; i++)
        f = f->prev;
    if (!f)
        return SQ_ERROR;
    si->funcname = frameFunctionName(v, f);
    si->source = frameSource(f);
    si->line = frameLine(f);
    return SQ_OK;
}

} // extern "C"
