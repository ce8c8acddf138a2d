// Object model of the runtime: tagged values, reference-counted heap objects and the kinds of object.
#pragma once

#include <squirrel.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sq {
struct SharedState;
struct WeakRef;
}

// Every heap object; refs counts strong references held by values.
struct SQRefCounted {
    int32_t refs = 0;
    SQObjectType type;
    uint32_t gcMark = 0;
    sq::SharedState *ss = nullptr;
    sq::WeakRef *weak = nullptr;
    SQRefCounted *gcPrev = nullptr, *gcNext = nullptr;
    explicit SQRefCounted(SQObjectType t) : type(t) {}
    virtual ~SQRefCounted();
};

namespace sq {

using Object = SQRefCounted;

void destroyObject(Object *o);

inline bool isRef(SQObjectType t) { return (t & SQOBJECT_REF_COUNTED) != 0; }

// A value as the API's SQObject with reference counting added; same layout so handles convert freely.
struct Value : SQObject {
    Value() { _type = OT_NULL; _unVal.pRefCounted = nullptr; }
    Value(const SQObject &o) { _type = o._type; _unVal = o._unVal; addRef(); }
    Value(const Value &o) : SQObject() { _type = o._type; _unVal = o._unVal; addRef(); }
    Value(Value &&o) noexcept : SQObject()
    {
        _type = o._type;
        _unVal = o._unVal;
        o._type = OT_NULL;
        o._unVal.pRefCounted = nullptr;
    }
    explicit Value(Object *o)
    {
        _type = o ? o->type : OT_NULL;
        _unVal.pRefCounted = o;
        addRef();
    }
    ~Value() { release(); }
    Value &operator=(const Value &o)
    {
        if (isRef(o._type))
            o._unVal.pRefCounted->refs++;
        Value old(std::move(*this));
        _type = o._type;
        _unVal = o._unVal;
        return *this;
    }
    Value &operator=(Value &&o) noexcept
    {
        if (this != &o) {
            Value old(std::move(*this));
            _type = o._type;
            _unVal = o._unVal;
            o._type = OT_NULL;
            o._unVal.pRefCounted = nullptr;
        }
        return *this;
    }
    static Value integer(SQInteger i)
    {
        Value v;
        v._type = OT_INTEGER;
        v._unVal.pRefCounted = nullptr;
        v._unVal.nInteger = i;
        return v;
    }
    static Value number(SQFloat f)
    {
        Value v;
        v._type = OT_FLOAT;
        v._unVal.pRefCounted = nullptr;
        v._unVal.fFloat = f;
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v._type = OT_BOOL;
        v._unVal.pRefCounted = nullptr;
        v._unVal.bBool = b ? 1 : 0;
        return v;
    }
    static Value userPointer(void *p)
    {
        Value v;
        v._type = OT_USERPOINTER;
        v._unVal.pUserPointer = p;
        return v;
    }
    void addRef() const
    {
        if (isRef(_type))
            _unVal.pRefCounted->refs++;
    }
    void release()
    {
        if (isRef(_type) && --_unVal.pRefCounted->refs == 0)
            destroyObject(_unVal.pRefCounted);
    }
    SQObjectType type() const { return _type; }
    bool isNull() const { return _type == OT_NULL; }
    bool isNumber() const { return (_type & SQOBJECT_NUMERIC) != 0; }
    SQInteger i() const { return _unVal.nInteger; }
    SQFloat f() const { return _unVal.fFloat; }
    bool b() const { return _unVal.bBool != 0; }
    SQFloat toFloat() const { return _type == OT_INTEGER ? SQFloat(_unVal.nInteger) : _unVal.fFloat; }
    SQInteger toInt() const { return _type == OT_INTEGER ? _unVal.nInteger : floatToInt(_unVal.fFloat); }
    // Out-of-range and NaN floats become the lowest integer, as the x86 conversion gives.
    static SQInteger floatToInt(SQFloat f)
    {
        return f >= -2147483648.0f && f < 2147483648.0f ? SQInteger(f) : SQInteger(INT32_MIN);
    }
    Object *o() const { return _unVal.pRefCounted; }
    template <class T> T *as() const { return static_cast<T *>(_unVal.pRefCounted); }
    bool truthy() const
    {
        switch (_type) {
        case OT_NULL: return false;
        case OT_INTEGER: return _unVal.nInteger != 0;
        case OT_FLOAT: return _unVal.fFloat != 0.0f;
        case OT_BOOL: return _unVal.bBool != 0;
        default: return true;
        }
    }
};

// Identity as used by table keys and raw equality.
inline uint32_t floatBits(float f)
{
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

inline bool rawSame(const Value &a, const Value &b)
{
    if (a._type != b._type)
        return false;
    switch (a._type) {
    case OT_NULL: return true;
    case OT_INTEGER: return a._unVal.nInteger == b._unVal.nInteger;
    // floats of one type are the same only bit for bit: 0.0 and -0.0 differ, NaN equals itself
    case OT_FLOAT: return floatBits(a._unVal.fFloat) == floatBits(b._unVal.fFloat);
    case OT_BOOL: return a._unVal.bBool == b._unVal.bBool;
    default: return a._unVal.pRefCounted == b._unVal.pRefCounted;
    }
}

struct String : Object {
    uint32_t hash;
    int32_t len;
    String *chain = nullptr;
    char *data() { return reinterpret_cast<char *>(this + 1); }
    const char *c_str() const { return reinterpret_cast<const char *>(this + 1); }
    String() : Object(OT_STRING) {}
    ~String() override;
    static void operator delete(void *p);
};

uint32_t hashValue(const Value &v);

// Chained scatter table laid out as the reference lays out its tables, so that iteration (which walks
// the slots in order) visits keys in the same order. A colliding key takes the free slot the free cursor
// points at and is chained to its main position; a key found outside its own main position is moved there
// for the newcomer. A deleted key leaves its slot in its chain: the slot counts as free again only when
// nothing follows it. After each insertion the cursor moves down to the next free slot; when none is left
// the table is rebuilt: doubled when three quarters full, halved when a quarter full, else the same size.
// Deletions check the same two thresholds.
struct Table : Object {
    struct Node {
        Value key, val;
        int32_t next = -1;
    };
    std::vector<Node> nodes;  // the slots; empty until the first insertion
    int32_t freeCursor = 0;   // a free slot, or the lowest slot when none is left
    int32_t count = 0;
    size_t charged = 0;
    Value delegate;
    Table() : Object(OT_TABLE) {}
    ~Table() override;
    int find(const Value &key) const;
    bool get(const Value &key, Value &out) const
    {
        int n = find(key);
        if (n < 0)
            return false;
        out = nodes[n].val;
        return true;
    }
    Value *slot(const Value &key)
    {
        int n = find(key);
        return n < 0 ? nullptr : &nodes[n].val;
    }
    void set(const Value &key, const Value &val);
    bool remove(const Value &key);
    void clear();
    int next(int from) const;
    void presize(size_t n);  // an empty table made for n keys starts with room for them
private:
    int mainSlot(const Value &key) const;
    bool isFree(int n) const { return nodes[n].key.isNull() && nodes[n].next < 0; }
    bool insert(const Value &key, const Value &val);  // false: no free slot left, rebuild needed
    void resize(size_t size);
    void rehash(bool force);
    void account();
};

struct Array : Object {
    std::vector<Value> items;
    size_t charged = 0;  // item capacity counted against the memory cap
    Array() : Object(OT_ARRAY) {}
    ~Array() override;
};

// Memory cap: strings, containers and objects count against SharedState::memLimit. Growth past the
// cap is refused with a script error ("not enough memory") at the next growth or loop step.
void chargeBytes(SharedState *ss, int64_t bytes);
bool chargeArray(Array *a);  // false when the cap is exceeded

// A variable shared between a function and the closures that capture it.
struct Outer : Object {
    Value value;
    Outer() : Object(OT_OUTER) {}
};

struct FuncProto;
struct CompileUnit;

struct Closure : Object {
    FuncProto *proto;
    std::shared_ptr<CompileUnit> unit;
    std::vector<Value> outers;
    std::vector<Value> defaults;
    Value env;  // weak reference to the bound environment, or null
    Value base; // class whose method this is, for `base`
    Value root; // root table when the closure was made; `::` and global names use it
    Closure() : Object(OT_CLOSURE) {}
};

struct NativeClosure : Object {
    SQFUNCTION fn = nullptr;
    std::vector<Value> outers;
    int nparamscheck = 0;
    std::vector<int> typemask;
    Value name;
    Value env;
    NativeClosure() : Object(OT_NATIVECLOSURE) {}
};

struct Class : Object {
    Value base;
    Table members;                // name -> default value (fields) or method/static value
    Table fieldIndex;             // name -> index into instance values
    Table memberAttrs;            // name -> attributes
    std::vector<Value> defaults;  // field defaults, copied into each instance
    Value attributes;
    bool locked = false;
    void *typetag = nullptr;
    SQInteger udsize = 0;
    Value constructor;
    Value metas[18];  // metamethods by MetaMethod: kept apart from the members, never visible as slots
    Class() : Object(OT_CLASS) {}
};

struct Instance : Object {
    Value cls;
    std::vector<Value> values;
    void *up = nullptr;
    SQRELEASEHOOK hook = nullptr;
    Instance() : Object(OT_INSTANCE) {}
    ~Instance() override;
    Class *klass() const { return cls.as<Class>(); }
};

struct UserData : Object {
    std::vector<char> data;
    void *typetag = nullptr;
    SQRELEASEHOOK hook = nullptr;
    Value delegate;
    UserData() : Object(OT_USERDATA) {}
    ~UserData() override;
};

struct WeakRef : Object {
    Value held; // non-reference values are held directly
    Object *target = nullptr;
    WeakRef() : Object(OT_WEAKREF) {}
    ~WeakRef() override;
    Value get() const { return target ? Value(target) : held; }
};

struct Fiber;
struct Frame;

// A generator: a suspended activation of a function that contains `yield`.
struct Generator : Object {
    enum State { Suspended, Running, Dead };
    State state = Suspended;
    Value closure;
    std::vector<Value> slots;
    Fiber *fiber = nullptr;
    Value transfer;       // yielded or returned value
    bool failed = false;  // body ended with an error
    Frame *frame = nullptr;
    SQVM *vm = nullptr;
    Generator() : Object(OT_GENERATOR) {}
    ~Generator() override;
};

} // namespace sq
