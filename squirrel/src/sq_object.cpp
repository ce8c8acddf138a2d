// Heap objects: lifetime by reference counting, interned strings and the ordered hash table.
#include "sq_fiber.h"
#include "sq_vm.h"

#include <cstdlib>

namespace sq {

namespace {

thread_local int releaseDepth = 0;
thread_local std::vector<Object *> *pendingRelease = nullptr;

void untrack(Object *o)
{
    if (o->gcPrev) {
        o->gcPrev->gcNext = o->gcNext;
        if (o->gcNext)
            o->gcNext->gcPrev = o->gcPrev;
        o->gcPrev = o->gcNext = nullptr;
    }
}

uint32_t hashBytes(const char *s, size_t len)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < len; i++)
        h = (h ^ uint8_t(s[i])) * 16777619u;
    return h;
}

} // namespace

} // namespace sq

SQRefCounted::~SQRefCounted()
{
    if (weak) {
        weak->target = nullptr;
        weak = nullptr;
    }
    sq::untrack(this);
}

namespace sq {

// Deep structures are released iteratively so that dropping a long chain cannot exhaust the stack.
void destroyObject(Object *o)
{
    if (o->weak) {
        o->weak->target = nullptr;
        o->weak = nullptr;
    }
    if (releaseDepth > 32) {
        if (!pendingRelease)
            pendingRelease = new std::vector<Object *>;
        pendingRelease->push_back(o);
        return;
    }
    releaseDepth++;
    delete o;
    releaseDepth--;
    if (releaseDepth == 0 && pendingRelease) {
        releaseDepth++;
        while (!pendingRelease->empty()) {
            Object *p = pendingRelease->back();
            pendingRelease->pop_back();
            delete p;
        }
        releaseDepth--;
    }
}

void chargeBytes(SharedState *ss, int64_t bytes)
{
    if (ss)
        ss->memUsed += bytes;
}

bool chargeArray(Array *a)
{
    size_t now = a->items.capacity();
    chargeBytes(a->ss, (int64_t(now) - int64_t(a->charged)) * int64_t(sizeof(Value)));
    a->charged = now;
    return !a->ss || a->ss->memUsed <= a->ss->memLimit;
}

Array::~Array() { chargeBytes(ss, -int64_t(charged * sizeof(Value))); }
Table::~Table() { chargeBytes(ss, -int64_t(charged)); }

void track(SharedState *ss, Object *o)
{
    o->ss = ss;
    Object *head = &ss->gcList;
    o->gcNext = head->gcNext;
    o->gcPrev = head;
    if (head->gcNext)
        head->gcNext->gcPrev = o;
    head->gcNext = o;
}

// strings

String::~String()
{
    if (!ss || ss->strings.empty())
        return;
    ss->memUsed -= int64_t(sizeof(String)) + len + 1;
    String **p = &ss->strings[hash & (ss->strings.size() - 1)];
    while (*p && *p != this)
        p = &(*p)->chain;
    if (*p) {
        *p = chain;
        ss->stringCount--;
    }
}

String *newString(SharedState *ss, const char *s, size_t len)
{
    uint32_t h = hashBytes(s, len);
    if (ss->strings.empty())
        ss->strings.assign(256, nullptr);
    for (String *p = ss->strings[h & (ss->strings.size() - 1)]; p; p = p->chain)
        if (p->hash == h && size_t(p->len) == len && memcmp(p->c_str(), s, len) == 0)
            return p;
    if (ss->stringCount >= ss->strings.size()) {
        std::vector<String *> grown(ss->strings.size() * 2, nullptr);
        for (String *head : ss->strings) {
            while (head) {
                String *next = head->chain;
                String *&bucket = grown[head->hash & (grown.size() - 1)];
                head->chain = bucket;
                bucket = head;
                head = next;
            }
        }
        ss->strings.swap(grown);
    }
    void *mem = ::operator new(sizeof(String) + len + 1);
    auto *st = new (mem) String;
    st->ss = ss;
    st->hash = h;
    st->len = int32_t(len);
    memcpy(st->data(), s, len);
    st->data()[len] = 0;
    ss->memUsed += int64_t(sizeof(String)) + int64_t(len) + 1;
    String *&bucket = ss->strings[h & (ss->strings.size() - 1)];
    st->chain = bucket;
    bucket = st;
    ss->stringCount++;
    return st;
}

Value str(SharedState *ss, const char *s) { return Value(newString(ss, s, strlen(s))); }
Value str(SharedState *ss, const std::string &s) { return Value(newString(ss, s.data(), s.size())); }

// tables

// Multiplicative hashing leaves the low bits weak; folding the high half in fixes that for masking.
inline uint32_t mix(uint32_t x)
{
    x *= 0x9E3779B1u;
    return x ^ (x >> 16);
}

uint32_t hashValue(const Value &v)
{
    switch (v.type()) {
    case OT_STRING: return v.as<String>()->hash;
    case OT_INTEGER: return mix(uint32_t(v.i()));
    case OT_FLOAT: {
        uint32_t bits;
        float f = v.f();
        memcpy(&bits, &f, 4);
        return mix(bits);
    }
    case OT_BOOL: return v._unVal.bBool;
    default: return mix(uint32_t(reinterpret_cast<uintptr_t>(v.o()) >> 3));
    }
}

int Table::find(const Value &key) const
{
    if (index.empty())
        return -1;
    size_t mask = index.size() - 1;
    size_t i = hashValue(key) & mask;
    for (;;) {
        int32_t n = index[i];
        if (n == -1)
            return -1;
        if (n >= 0 && rawSame(nodes[n].key, key))
            return n;
        i = (i + 1) & mask;
    }
}

void Table::rebuild()
{
    std::vector<Node> kept;
    kept.reserve(count + 1);
    for (Node &n : nodes)
        if (!n.key.isNull())
            kept.push_back(std::move(n));
    nodes.swap(kept);
    size_t size = 8;
    while (size < (nodes.size() + 1) * 2)
        size *= 2;
    index.assign(size, -1);
    for (size_t k = 0; k < nodes.size(); k++) {
        size_t i = hashValue(nodes[k].key) & (size - 1);
        while (index[i] != -1)
            i = (i + 1) & (size - 1);
        index[i] = int32_t(k);
    }
}

void Table::set(const Value &key, const Value &val)
{
    int n = find(key);
    if (n >= 0) {
        nodes[n].val = val;
        return;
    }
    if ((nodes.size() + 1) * 2 > index.size())
        rebuild();
    size_t mask = index.size() - 1;
    size_t i = hashValue(key) & mask;
    while (index[i] >= 0)
        i = (i + 1) & mask;
    index[i] = int32_t(nodes.size());
    nodes.push_back({key, val});
    count++;
    if (ss) {
        size_t now = nodes.capacity() * sizeof(Node) + index.capacity() * sizeof(int32_t);
        ss->memUsed += int64_t(now) - int64_t(charged);
        charged = now;
    }
}

bool Table::remove(const Value &key)
{
    if (index.empty())
        return false;
    size_t mask = index.size() - 1;
    size_t i = hashValue(key) & mask;
    for (;;) {
        int32_t n = index[i];
        if (n == -1)
            return false;
        if (n >= 0 && rawSame(nodes[n].key, key)) {
            index[i] = -2;
            Node dead = std::move(nodes[n]);
            nodes[n].key = Value();
            nodes[n].val = Value();
            count--;
            return true;
        }
        i = (i + 1) & mask;
    }
}

void Table::clear()
{
    std::vector<Node> old;
    old.swap(nodes);
    index.clear();
    chargeBytes(ss, -int64_t(charged));
    charged = 0;
    count = 0;
}

int Table::next(int from) const
{
    for (size_t i = size_t(from); i < nodes.size(); i++)
        if (!nodes[i].key.isNull())
            return int(i);
    return -1;
}

Table *newTable(VM *vm)
{
    auto *t = new Table;
    track(vm->shared, t);
    return t;
}

Array *newArray(VM *vm, size_t n)
{
    auto *a = new Array;
    track(vm->shared, a);
    a->items.resize(n);
    chargeArray(a);
    return a;
}

// other kinds

Instance::~Instance()
{
    if (hook)
        hook(up, 0);
}

UserData::~UserData()
{
    if (hook)
        hook(data.data(), SQInteger(data.size()));
}

WeakRef::~WeakRef()
{
    if (target && target->weak == this)
        target->weak = nullptr;
}

Value newWeakRef(VM *vm, const Value &v)
{
    if (!isRef(v.type()) || v.type() == OT_WEAKREF)
        return v;
    Object *o = v.o();
    if (o->weak)
        return Value(o->weak);
    auto *w = new WeakRef;
    track(vm->shared, w);
    w->target = o;
    o->weak = w;
    return Value(w);
}

Generator::~Generator()
{
    if (fiber)
        killGenerator(this);
    delete frame;
}

} // namespace sq
