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

// The reference's string hash: its values decide the slots, and so the iteration order, of tables.
// Long strings hash only their first len / step bytes; a byte above 0x7F counts as its sign-extended
// 16-bit value.
uint32_t hashBytes(const char *s, size_t len)
{
    uint32_t h = uint32_t(len);
    size_t step = (len >> 5) | 1;
    for (size_t left = len; left >= step; left -= step)
        h ^= (h << 5) + (h >> 2) + uint32_t(uint16_t(int16_t(static_cast<signed char>(*s++))));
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

namespace {

constexpr size_t kBlockMin = 4096, kBlockMax = size_t(4) << 20;
thread_local void *keptBlock = nullptr;  // storage a string's destructor handed to the cache

size_t blockSize(size_t len) { return (sizeof(String) + len + 1 + kBlockMin - 1) & ~(kBlockMin - 1); }

} // namespace

SharedState::~SharedState()
{
    for (Block &b : stringBlocks)
        ::operator delete(b.mem);
}

void String::operator delete(void *p)
{
    if (p == keptBlock)
        keptBlock = nullptr;
    else
        ::operator delete(p);
}

String::~String()
{
    if (!ss || ss->strings.empty())
        return;
    size_t size = blockSize(size_t(len));
    if (size >= kBlockMin * 2 && size <= kBlockMax) {
        SharedState::Block &b = ss->stringBlocks[ss->nextBlock++ % 4];
        ::operator delete(b.mem);
        b.mem = this;
        b.size = size;
        keptBlock = this;
    }
    ss->memUsed -= int64_t(sizeof(String)) + len + 1;
    String **p = &ss->strings[hash & (ss->strings.size() - 1)];
    while (*p && *p != this)
        p = &(*p)->chain;
    if (*p) {
        *p = chain;
        ss->stringCount--;
    }
}

namespace {

String *findString(SharedState *ss, uint32_t h, const char *s, size_t len)
{
    if (ss->strings.empty())
        ss->strings.assign(256, nullptr);
    for (String *p = ss->strings[h & (ss->strings.size() - 1)]; p; p = p->chain)
        if (p->hash == h && size_t(p->len) == len && memcmp(p->c_str(), s, len) == 0)
            return p;
    return nullptr;
}

String *allocString(SharedState *ss, size_t len)
{
    size_t size = blockSize(len);
    void *mem = nullptr;
    if (size >= kBlockMin * 2 && size <= kBlockMax) {
        for (SharedState::Block &b : ss->stringBlocks) {
            if (b.size == size) {
                mem = b.mem;
                b = SharedState::Block();
                break;
            }
        }
        if (!mem)
            mem = ::operator new(size);
    } else {
        mem = ::operator new(sizeof(String) + len + 1);
    }
    auto *st = new (mem) String;
    st->len = int32_t(len);
    st->data()[len] = 0;
    return st;
}

// Links a new string, its text in place, into the intern table.
String *internNew(SharedState *ss, String *st, uint32_t h)
{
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
    st->ss = ss;
    st->hash = h;
    ss->memUsed += int64_t(sizeof(String)) + int64_t(st->len) + 1;
    String *&bucket = ss->strings[h & (ss->strings.size() - 1)];
    st->chain = bucket;
    bucket = st;
    ss->stringCount++;
    return st;
}

} // namespace

String *newString(SharedState *ss, const char *s, size_t len)
{
    uint32_t h = hashBytes(s, len);
    if (String *found = findString(ss, h, s, len))
        return found;
    String *st = allocString(ss, len);
    memcpy(st->data(), s, len);
    return internNew(ss, st, h);
}

String *newString2(SharedState *ss, const char *a, size_t la, const char *b, size_t lb)
{
    // built in place: a long string is copied once, not into a buffer first
    String *st = allocString(ss, la + lb);
    memcpy(st->data(), a, la);
    memcpy(st->data() + la, b, lb);
    uint32_t h = hashBytes(st->c_str(), la + lb);
    if (String *found = findString(ss, h, st->c_str(), la + lb)) {
        delete st;  // never interned: not kept for reuse
        return found;
    }
    return internNew(ss, st, h);
}

Value str(SharedState *ss, const char *s) { return Value(newString(ss, s, strlen(s))); }
Value str(SharedState *ss, const std::string &s) { return Value(newString(ss, s.data(), s.size())); }

// tables

uint32_t hashValue(const Value &v)
{
    switch (v.type()) {
    case OT_STRING: return v.as<String>()->hash;
    case OT_INTEGER: return uint32_t(v.i());
    case OT_FLOAT: return uint32_t(v.toInt());
    case OT_BOOL: return v._unVal.bBool;
    default: return uint32_t(reinterpret_cast<uintptr_t>(v.o()) >> 3);
    }
}

int Table::mainSlot(const Value &key) const { return int(hashValue(key) & uint32_t(nodes.size() - 1)); }

int Table::find(const Value &key) const
{
    if (nodes.empty() || key.isNull())  // empty slots hold null keys
        return -1;
    for (int n = mainSlot(key); n >= 0; n = nodes[n].next)
        if (rawSame(nodes[n].key, key))
            return n;
    return -1;
}

void Table::resize(size_t size)
{
    std::vector<Node> old;
    old.swap(nodes);
    nodes.resize(size);
    freeCursor = int32_t(size) - 1;
    count = 0;
    // the keys are distinct and fewer than the slots, so a free slot is always left
    for (Node &n : old)
        if (!n.key.isNull() && !insert(n.key, n.val))
            count++;
    account();
}

void Table::rehash(bool force)
{
    size_t size = nodes.size();
    if (size_t(count) >= size - size / 4)
        resize(size * 2);
    else if (size > 4 && size_t(count) <= size / 4)
        resize(size / 2);
    else if (force)
        resize(size);
}

// Places a key known to be absent; the count is raised only when a free slot is left afterwards.
bool Table::insert(const Value &key, const Value &val)
{
    int m = mainSlot(key);
    Node *mp = &nodes[m];
    if (!mp->key.isNull()) {
        int f = freeCursor;
        Node &fn = nodes[f];
        int om = mainSlot(mp->key);
        if (om != m) {
            // the occupant is chained from elsewhere: it moves to the free slot
            int p = om;
            while (nodes[p].next != m)
                p = nodes[p].next;
            nodes[p].next = f;
            fn.key = std::move(mp->key);
            fn.val = std::move(mp->val);
            fn.next = mp->next;
            mp->key = Value();
            mp->val = Value();
            mp->next = -1;
        } else {
            fn.next = mp->next;
            mp->next = f;
            mp = &fn;
        }
    }
    mp->key = key;
    mp->val = val;
    for (;;) {
        if (isFree(freeCursor)) {
            count++;
            return true;
        }
        if (freeCursor == 0)
            return false;
        freeCursor--;
    }
}

void Table::presize(size_t n)
{
    if (!nodes.empty() || count > 0)
        return;
    size_t size = 4;
    while (size < n)
        size *= 2;
    nodes.resize(size);
    freeCursor = int32_t(size) - 1;
    account();
}

void Table::account()
{
    if (ss) {
        size_t now = nodes.capacity() * sizeof(Node);
        ss->memUsed += int64_t(now) - int64_t(charged);
        charged = now;
    }
}

void Table::set(const Value &key, const Value &val)
{
    int n = find(key);
    if (n >= 0) {
        nodes[n].val = val;
        return;
    }
    if (nodes.empty())
        presize(4);
    if (!insert(key, val)) {
        // the new key sits in the old slots without being counted; the rebuild carries it over
        rehash(true);
    }
}

bool Table::remove(const Value &key)
{
    int n = find(key);
    if (n < 0)
        return false;
    Node &d = nodes[n];
    Value oldKey = std::move(d.key), oldVal = std::move(d.val);
    d.key = Value();
    d.val = Value();
    count--;
    rehash(false);
    return true;
}

void Table::clear()
{
    // emptied in place and then rebuilt by the deletion rule (half the slots, at least 4); the old
    // contents go after the table is sound
    std::vector<Node> old;
    old.swap(nodes);
    count = 0;
    if (!old.empty()) {
        nodes.resize(old.size());
        rehash(true);
    }
    freeCursor = nodes.empty() ? 0 : int32_t(nodes.size()) - 1;
    account();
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
    if (!isRef(v.type()))
        return v;  // a weak reference to a weak reference is a new one, held on the first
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
