// Core operations shared by the interpreter and the libraries: indexing with delegates and metamethods,
// arithmetic, comparison, conversion to text, iteration and error raising.
#include "sq_ast.h"
#include "sq_fiber.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <sys/mman.h>

SQVM::SQVM(sq::SharedState *ss, int stackSize) : SQRefCounted(OT_THREAD), shared(ss), capacity(stackSize)
{
    size_t bytes = sizeof(sq::Value) * size_t(stackSize);
    void *m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    stack = m == MAP_FAILED ? nullptr : static_cast<sq::Value *>(m);
    if (!stack)
        capacity = 0;
}

SQVM::~SQVM()
{
    if (fiber && !fiber->done) {
        // unwind a suspended thread so that the values on its machine stack are released
        aborting = true;
        sq::fiberResume(fiber);
    }
    sq::fiberDestroy(fiber);
    sq::stackPop(this, top);
    if (stack)
        munmap(stack, sizeof(sq::Value) * size_t(capacity));
}

namespace sq {

bool fail(VM *vm, const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    vm->lastError = str(vm->shared, buf);
    vm->errorPending = true;
    return false;
}

bool outOfMemory(VM *vm) { return fail(vm, "not enough memory"); }

bool budgetSpent(VM *vm)
{
    SharedState *ss = vm->shared;
    if (!ss->interrupt)
        return fail(vm, "instruction budget exhausted");
    // the budget stays at 0 after a stop, so a script that catches the error is stopped again at its
    // next loop step or call
    if (const SQChar *stop = ss->interrupt(ss->interruptData))
        return fail(vm, "%s", stop);
    ss->budget = ss->interruptEvery;
    return true;
}

bool failValue(VM *vm, const Value &v)
{
    vm->lastError = v;
    vm->errorPending = true;
    return false;
}

void raised(VM *vm)
{
    if (!vm->errorPending)
        return;
    vm->errorPending = false;
    if (vm->tryDepth > 0 || !vm->raiseError || vm->aborting || vm->errorHandler.isNull())
        return;
    Value handler = vm->errorHandler;
    Value err = vm->lastError;
    Value out;
    int savedTries = vm->tryDepth;
    bool savedRaise = vm->raiseError;
    vm->raiseError = false;
    // a native handler still reports at the nesting limit; a script handler is held to it
    int savedDepth = vm->nativeDepth;
    if (handler.type() == OT_NATIVECLOSURE && vm->nativeDepth > kNativeNesting - 3)
        vm->nativeDepth = kNativeNesting - 3;  // room for the entry and the native itself
    call(vm, handler, vm->shared->root, &err, 1, out);
    vm->nativeDepth = savedDepth;
    vm->raiseError = savedRaise;
    vm->tryDepth = savedTries;
    vm->lastError = err;
    vm->errorPending = false;
}

const char *typeName(SQObjectType t)
{
    switch (t) {
    case OT_NULL: return "null";
    case OT_INTEGER: return "integer";
    case OT_FLOAT: return "float";
    case OT_BOOL: return "bool";
    case OT_STRING: return "string";
    case OT_TABLE: return "table";
    case OT_ARRAY: return "array";
    case OT_USERDATA: return "userdata";
    case OT_CLOSURE: return "function";
    case OT_NATIVECLOSURE: return "function";
    case OT_GENERATOR: return "generator";
    case OT_USERPOINTER: return "userpointer";
    case OT_THREAD: return "thread";
    case OT_FUNCPROTO: return "function";
    case OT_CLASS: return "class";
    case OT_INSTANCE: return "instance";
    case OT_WEAKREF: return "weakref";
    case OT_OUTER: return "outer";
    }
    return "unknown";
}

std::string numberText(const Value &v)
{
    char buf[64];
    if (v.type() == OT_INTEGER)
        snprintf(buf, sizeof buf, "%d", v.i());
    else
        snprintf(buf, sizeof buf, "%g", double(v.f()));
    return buf;
}

// Error messages show floats with more digits than print does.
std::string errorNumberText(const Value &v)
{
    if (v.type() == OT_INTEGER)
        return numberText(v);
    char buf[64];
    snprintf(buf, sizeof buf, "%.14g", double(v.f()));
    return buf;
}

namespace {

enum Lookup { FOUND, MISSING, FAILED };

// Missing-index messages cut long string keys.
std::string keyText(const Value &k)
{
    if (k.type() == OT_STRING)
        return std::string(k.as<String>()->c_str(), size_t(std::min(k.as<String>()->len, 50)));
    if (k.isNumber())
        return errorNumberText(k);
    return typeName(k.type());
}

bool missing(VM *vm, const Value &key)
{
    return fail(vm, "the index '%s' does not exist", keyText(key).c_str());
}

// A weak reference read out of a container stands for its target.
Lookup weakTarget(Value &out)
{
    if (out.type() == OT_WEAKREF)
        out = out.as<WeakRef>()->get();
    return FOUND;
}

Lookup defaultDelegate(VM *vm, const Value &obj, const Value &key, Value &out)
{
    const Value &d = vm->shared->delegates[typeSlot(obj.type())];
    if (d.type() == OT_TABLE && d.as<Table>()->get(key, out))
        return FOUND;
    return MISSING;
}

// A metamethod that throws null means "no such member".
Lookup callGetMeta(VM *vm, const Value &obj, const Value &mm, const Value &key, Value &out)
{
    Value saved = vm->lastError;
    if (callEntry(vm, mm, obj, &key, 1, out, false))
        return FOUND;
    if (vm->lastError.isNull()) {
        vm->lastError = saved;
        return MISSING;
    }
    vm->errorPending = true;  // reported where the lookup was made
    return FAILED;
}

Lookup getImpl(VM *vm, const Value &obj, const Value &key, Value &out, int depth = 0)
{
    switch (obj.type()) {
    case OT_TABLE: {
        Table *t = obj.as<Table>();
        if (t->get(key, out))
            return weakTarget(out);
        if (t->delegate.type() == OT_TABLE) {
            if (depth > 64)
                return MISSING;
            Lookup r = getImpl(vm, t->delegate, key, out, depth + 1);
            if (r != MISSING)
                return r;
            Value mm;
            if (t->delegate.as<Table>()->get(vm->shared->metaNames[MT_GET], mm)) {
                r = callGetMeta(vm, obj, mm, key, out);
                if (r != MISSING)
                    return r;
            }
        }
        return defaultDelegate(vm, obj, key, out);
    }
    case OT_INSTANCE: {
        Instance *in = obj.as<Instance>();
        Class *c = in->klass();
        Value idx;
        if (c->fieldIndex.get(key, idx)) {
            out = in->values[idx.i()];
            return weakTarget(out);
        }
        if (c->members.get(key, out))
            return weakTarget(out);
        const Value &mm = c->metas[MT_GET];
        if (!mm.isNull()) {
            Lookup r = callGetMeta(vm, obj, mm, key, out);
            if (r != MISSING)
                return r;
        }
        return defaultDelegate(vm, obj, key, out);
    }
    case OT_CLASS:
        if (obj.as<Class>()->members.get(key, out))
            return FOUND;
        return defaultDelegate(vm, obj, key, out);
    case OT_ARRAY: {
        if (key.isNumber()) {
            Array *a = obj.as<Array>();
            int i = key.toInt();
            if (i < 0 || size_t(i) >= a->items.size())
                return MISSING;
            out = a->items[i];
            return weakTarget(out);
        }
        return defaultDelegate(vm, obj, key, out);
    }
    case OT_STRING: {
        if (key.isNumber()) {
            String *s = obj.as<String>();
            int i = key.toInt();
            if (i < 0)
                i += s->len;
            if (i < 0 || i >= s->len)
                return MISSING;
            out = Value::integer((signed char)s->c_str()[i]);
            return FOUND;
        }
        return defaultDelegate(vm, obj, key, out);
    }
    case OT_USERDATA: {
        UserData *u = obj.as<UserData>();
        if (u->delegate.type() == OT_TABLE) {
            if (u->delegate.as<Table>()->get(key, out))
                return FOUND;
            Value mm;
            if (u->delegate.as<Table>()->get(vm->shared->metaNames[MT_GET], mm))
                return callGetMeta(vm, obj, mm, key, out);
        }
        return MISSING;
    }
    case OT_NULL:
    case OT_USERPOINTER:
        return MISSING;
    default:
        return defaultDelegate(vm, obj, key, out);
    }
}

} // namespace

bool get(VM *vm, const Value &obj, const Value &key, Value &out, const Value *root)
{
    Lookup r = getImpl(vm, obj, key, out);
    if (r == FOUND)
        return true;
    if (r == FAILED)
        return false;
    if (root && root->type() == OT_TABLE && root->as<Table>()->get(key, out))
        return true;
    return missing(vm, key);
}

bool rawGet(VM *vm, const Value &obj, const Value &key, Value &out)
{
    if (rawContains(vm, obj, key, out))
        return true;
    return missing(vm, key);
}

bool rawContains(VM *vm, const Value &obj, const Value &key, Value &out)
{
    switch (obj.type()) {
    case OT_TABLE:
        if (obj.as<Table>()->get(key, out))
            return true;
        break;
    case OT_INSTANCE: {
        Instance *in = obj.as<Instance>();
        Value idx;
        if (in->klass()->fieldIndex.get(key, idx)) {
            out = in->values[idx.i()];
            return true;
        }
        if (in->klass()->members.get(key, out))
            return true;
        break;
    }
    case OT_CLASS:
        if (obj.as<Class>()->members.get(key, out))
            return true;
        break;
    case OT_ARRAY:
    case OT_STRING:
        return key.isNumber() && getImpl(vm, obj, key, out) == FOUND;
    default: break;
    }
    return false;
}

static_assert(MT_COUNT <= int(sizeof(Class::metas) / sizeof(Value)));

bool getMeta(VM *vm, const Value &obj, MetaMethod m, Value &out)
{
    const Value &name = vm->shared->metaNames[m];
    switch (obj.type()) {
    case OT_TABLE: {
        const Value &d = obj.as<Table>()->delegate;
        return d.type() == OT_TABLE && d.as<Table>()->get(name, out);
    }
    case OT_INSTANCE: {
        const Value &mm = obj.as<Instance>()->klass()->metas[m];
        if (mm.isNull())
            return false;
        out = mm;
        return true;
    }
    case OT_USERDATA: {
        const Value &d = obj.as<UserData>()->delegate;
        return d.type() == OT_TABLE && d.as<Table>()->get(name, out);
    }
    default: return false;
    }
}

bool set(VM *vm, const Value &obj, const Value &key, const Value &val, const Value *root)
{
    switch (obj.type()) {
    case OT_TABLE: {
        Table *t = obj.as<Table>();
        if (Value *s = t->slot(key)) {
            *s = val;
            return true;
        }
        if (key.isNull())
            return true;  // assigning to a null key of a table is quietly ignored
        // a slot that only a delegate has is written in that delegate
        int depth = 0;
        for (Value d = t->delegate; d.type() == OT_TABLE && depth < 64; d = d.as<Table>()->delegate, depth++) {
            if (Value *s = d.as<Table>()->slot(key)) {
                *s = val;
                return true;
            }
        }
        Value mm;
        if (getMeta(vm, obj, MT_SET, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        break;
    }
    case OT_INSTANCE: {
        Instance *in = obj.as<Instance>();
        Value idx;
        if (in->klass()->fieldIndex.get(key, idx)) {
            in->values[idx.i()] = val;
            return true;
        }
        Value mm;
        if (getMeta(vm, obj, MT_SET, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        break;
    }
    case OT_ARRAY: {
        if (!key.isNumber())
            break;
        Array *a = obj.as<Array>();
        int i = key.toInt();
        if (i < 0 || size_t(i) >= a->items.size())
            break;
        a->items[i] = val;
        return true;
    }
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, obj, MT_SET, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        break;
    }
    case OT_CLASS:
    case OT_STRING:
    case OT_NULL:
    case OT_INTEGER:
    case OT_FLOAT:
    case OT_BOOL:
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
    case OT_GENERATOR:
    case OT_THREAD:
    case OT_WEAKREF:
    case OT_USERPOINTER:
        if (!root)
            return fail(vm, "trying to set '%s'", typeName(obj.type()));
        break;
    default: break;
    }
    if (root && root->type() == OT_TABLE) {
        if (Value *s = root->as<Table>()->slot(key)) {
            *s = val;
            return true;
        }
    }
    return missing(vm, key);
}

bool rawSet(VM *vm, const Value &obj, const Value &key, const Value &val)
{
    if (key.isNull())
        return fail(vm, "null key");
    switch (obj.type()) {
    case OT_TABLE: obj.as<Table>()->set(key, val); return true;
    case OT_CLASS: {
        Class *c = obj.as<Class>();
        bool method = val.type() == OT_CLOSURE || val.type() == OT_NATIVECLOSURE;
        if (c->locked && !method)
            return true;  // fields can no longer be added: rawset quietly leaves the class as it is
        return classNewMember(vm, c, key, val, Value(), false);
    }
    case OT_INSTANCE: {
        Value idx;
        if (obj.as<Instance>()->klass()->fieldIndex.get(key, idx)) {
            obj.as<Instance>()->values[idx.i()] = val;
            return true;
        }
        return missing(vm, key);
    }
    case OT_ARRAY: return set(vm, obj, key, val);
    default: return fail(vm, "trying to set '%s'", typeName(obj.type()));
    }
}

bool classNewMember(VM *vm, Class *c, const Value &key, const Value &val, const Value &attrs, bool isStatic)
{
    bool method = val.type() == OT_CLOSURE || val.type() == OT_NATIVECLOSURE;
    // instances copy the fields, so only methods and statics can still be added once one exists
    if (c->locked && !method && !isStatic)
        return fail(vm, "trying to modify a class that has already been instantiated");
    if (key.isNull())
        return fail(vm, "null cannot be used as index");
    if (method && key.type() == OT_STRING) {
        for (int m = 0; m < MT_COUNT; m++) {
            if (key.o() == vm->shared->metaNames[m].o()) {
                c->metas[m] = val;
                return true;
            }
        }
    }
    Value idx;
    if (method || isStatic) {
        if (c->fieldIndex.get(key, idx) && !isStatic) {
            c->defaults[idx.i()] = val;
        } else {
            c->members.set(key, val);
        }
        if (key.o() == vm->shared->ctorName.o())
            c->constructor = val;
    } else if (c->fieldIndex.get(key, idx)) {
        c->defaults[idx.i()] = val;
        c->members.set(key, val);
    } else {
        c->fieldIndex.set(key, Value::integer(int(c->defaults.size())));
        c->defaults.push_back(val);
        c->members.set(key, val);
    }
    if (!attrs.isNull())
        c->memberAttrs.set(key, attrs);
    return true;
}

bool newSlot(VM *vm, const Value &obj, const Value &key, const Value &val, bool isStatic)
{
    if (key.isNull())
        return fail(vm, "null cannot be used as index");
    switch (obj.type()) {
    case OT_TABLE: {
        Table *t = obj.as<Table>();
        if (Value *s = t->slot(key)) {
            *s = val;
            return true;
        }
        Value mm;
        if (getMeta(vm, obj, MT_NEWSLOT, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        t->set(key, val);
        return true;
    }
    case OT_CLASS:
        // _newmember sees the members of a class body and newmember(), not later `<-`
        return classNewMember(vm, obj.as<Class>(), key, val, Value(), isStatic);
    case OT_INSTANCE: {
        Value mm;
        if (getMeta(vm, obj, MT_NEWSLOT, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        return fail(vm, "class instances do not support the new slot operator");
    }
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, obj, MT_NEWSLOT, mm)) {
            Value args[2] = {key, val}, r;
            return callMeta(vm, mm, obj, args, 2, r);
        }
        break;
    }
    default: break;
    }
    return fail(vm, "indexing %s with %s", typeName(obj.type()), typeName(key.type()));
}

bool deleteSlot(VM *vm, const Value &obj, const Value &key, Value &out)
{
    switch (obj.type()) {
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, obj, MT_DELSLOT, mm))
            return callMeta(vm, mm, obj, &key, 1, out);
        if (obj.type() != OT_TABLE)
            return fail(vm, "cannot delete a slot from %s", typeName(obj.type()));
        Table *t = obj.as<Table>();
        if (!t->get(key, out))
            return missing(vm, key);
        t->remove(key);
        return true;
    }
    default: return fail(vm, "attempt to delete a slot from a %s", typeName(obj.type()));
    }
}

bool createInstance(VM *vm, const Value &cls, Value &out)
{
    Class *c = cls.as<Class>();
    c->locked = true;
    auto *in = new Instance;
    track(vm->shared, in);
    out = Value(in);
    in->cls = cls;
    in->values = c->defaults;
    return true;
}

bool instanceOf(const Value &inst, const Value &cls)
{
    if (inst.type() != OT_INSTANCE)
        return false;
    for (Value c = inst.as<Instance>()->cls; c.type() == OT_CLASS; c = c.as<Class>()->base)
        if (c.o() == cls.o())
            return true;
    return false;
}

// arithmetic

namespace {

const char opChars[] = {'+', '-', '*', '/', '%'};

bool arithMeta(VM *vm, int op, const Value &a, const Value &b, Value &out, bool &handled)
{
    handled = false;
    Value mm;
    if (!getMeta(vm, a, MetaMethod(MT_ADD + op), mm))
        return false;
    handled = true;
    return callMeta(vm, mm, a, &b, 1, out);
}

} // namespace

namespace {

// An integer in decimal, as %d writes it; returns the length.
size_t intText(char *p, int v)
{
    char tmp[12];
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    int n = 0;
    do {
        tmp[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    size_t len = 0;
    if (v < 0)
        p[len++] = '-';
    while (n)
        p[len++] = tmp[--n];
    return len;
}

// Appends the text of `v`; numbers are formatted in place rather than through a temporary string.
bool appendText(VM *vm, const Value &v, std::string &s)
{
    char buf[64];
    switch (v.type()) {
    case OT_STRING: s.append(v.as<String>()->c_str(), size_t(v.as<String>()->len)); return true;
    case OT_INTEGER: s.append(buf, intText(buf, v.i())); return true;
    case OT_FLOAT: s.append(buf, size_t(snprintf(buf, sizeof buf, "%g", double(v.f())))); return true;
    case OT_NULL: s.append("(null : 0x(nil))"); return true;  // how concatenation shows null
    default: {
        Value t;
        if (!toString(vm, v, t))
            return false;
        s.append(t.as<String>()->c_str(), size_t(t.as<String>()->len));
        return true;
    }
    }
}

} // namespace

bool concat(VM *vm, const Value &a, const Value &b, Value &out)
{
    // two strings, or a string and an integer, short enough for a buffer on the stack
    if ((a.type() == OT_STRING || a.type() == OT_INTEGER) && (b.type() == OT_STRING || b.type() == OT_INTEGER)) {
        char buf[256];
        size_t n = 0;
        for (const Value *v : {&a, &b}) {
            if (v->type() == OT_STRING) {
                const String *st = v->as<String>();
                if (size_t(st->len) > sizeof buf - n) {
                    n = sizeof buf + 1;
                    break;
                }
                memcpy(buf + n, st->c_str(), size_t(st->len));
                n += size_t(st->len);
            } else {
                if (sizeof buf - n < 16) {
                    n = sizeof buf + 1;
                    break;
                }
                n += intText(buf + n, v->i());
            }
        }
        if (n <= sizeof buf) {
            if (!spendBytes(vm, n))
                return false;
            out = Value(newString(vm->shared, buf, n));
            return true;
        }
    }
    // a local buffer: _tostring metamethods may concatenate while this one is being built
    std::string s;
    if (!appendText(vm, a, s) || !appendText(vm, b, s))
        return false;
    if (s.size() > (1u << 26))
        return fail(vm, "string too long");
    if (!spendBytes(vm, s.size()))
        return false;
    out = Value(newString(vm->shared, s.data(), s.size()));
    return true;
}

bool arith(VM *vm, int op, const Value &a, const Value &b, Value &out)
{
    if (a.type() == OT_INTEGER && b.type() == OT_INTEGER) {
        unsigned x = unsigned(a.i()), y = unsigned(b.i());
        switch (op) {
        case 0: out = Value::integer(int(x + y)); return true;
        case 1: out = Value::integer(int(x - y)); return true;
        case 2: out = Value::integer(int(x * y)); return true;
        case 3:
        case 4:
            if (y == 0)
                return fail(vm, "division by zero");
            if (a.i() == INT32_MIN && b.i() == -1)
                return fail(vm, "integer overflow");
            out = Value::integer(op == 3 ? a.i() / b.i() : a.i() % b.i());
            return true;
        }
    }
    if (a.isNumber() && b.isNumber()) {
        float x = a.toFloat(), y = b.toFloat();
        switch (op) {
        case 0: out = Value::number(x + y); return true;
        case 1: out = Value::number(x - y); return true;
        case 2: out = Value::number(x * y); return true;
        case 3: out = Value::number(x / y); return true;
        case 4: out = Value::number(fmodf(x, y)); return true;
        }
    }
    if (op == 0 && (a.type() == OT_STRING || b.type() == OT_STRING))
        return concat(vm, a, b, out);
    bool handled;
    bool ok = arithMeta(vm, op, a, b, out, handled);
    if (handled)
        return ok;
    return fail(vm, "arith op %c on between '%s' and '%s'", opChars[op], typeName(a.type()), typeName(b.type()));
}

bool bitwise(VM *vm, int op, const Value &a, const Value &b, Value &out)
{
    if (a.type() != OT_INTEGER || b.type() != OT_INTEGER)
        return fail(vm, "bitwise op between '%s' and '%s'", typeName(a.type()), typeName(b.type()));
    int x = a.i(), y = b.i();
    unsigned s = unsigned(y) & 31;
    switch (op) {
    case 5: out = Value::integer(x & y); break;  // OP_BAND
    case 6: out = Value::integer(x | y); break;
    case 7: out = Value::integer(x ^ y); break;
    case 8: out = Value::integer(int(unsigned(x) << s)); break;
    case 9: out = Value::integer(x >> s); break;
    case 10: out = Value::integer(int(unsigned(x) >> s)); break;
    default: return fail(vm, "unknown bitwise op");
    }
    return true;
}

bool negate(VM *vm, const Value &a, Value &out)
{
    switch (a.type()) {
    case OT_INTEGER: out = Value::integer(int(0u - unsigned(a.i()))); return true;
    case OT_FLOAT: out = Value::number(-a.f()); return true;
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, a, MT_UNM, mm))
            return callMeta(vm, mm, a, nullptr, 0, out);
        break;
    }
    default: break;
    }
    return fail(vm, "attempt to negate a %s", typeName(a.type()));
}

namespace {

std::string compareText(const Value &v)
{
    if (v.type() == OT_STRING)
        return std::string(v.as<String>()->c_str(), size_t(std::min(v.as<String>()->len, 50)));
    if (v.isNumber())
        return errorNumberText(v);
    return typeName(v.type());
}

} // namespace

bool compare(VM *vm, const Value &a, const Value &b, int &r)
{
    if (a.isNumber() && b.isNumber()) {
        if (a.type() == OT_INTEGER && b.type() == OT_INTEGER) {
            r = a.i() < b.i() ? -1 : a.i() > b.i() ? 1 : 0;
        } else {
            float x = a.toFloat(), y = b.toFloat();
            r = x < y ? -1 : x > y ? 1 : 0;
        }
        return true;
    }
    if (a.type() == OT_NULL || b.type() == OT_NULL) {
        r = a.type() == b.type() ? 0 : a.type() == OT_NULL ? -1 : 1;
        return true;
    }
    if (a.type() == b.type()) {
        switch (a.type()) {
        case OT_STRING: {
            // compared as C strings, up to the first zero byte, as the reference does
            int c = strcmp(a.as<String>()->c_str(), b.as<String>()->c_str());
            r = c < 0 ? -1 : c > 0 ? 1 : 0;
            return true;
        }
        case OT_BOOL: r = int(a._unVal.bBool) - int(b._unVal.bBool); return true;
        case OT_TABLE:
        case OT_INSTANCE:
        case OT_USERDATA: {
            Value mm;
            if (getMeta(vm, a, MT_CMP, mm)) {
                Value res;
                if (!callMeta(vm, mm, a, &b, 1, res))
                    return false;
                if (res.type() != OT_INTEGER)
                    return fail(vm, "_cmp must return an integer");
                int v = res.toInt();
                r = v < 0 ? -1 : v > 0 ? 1 : 0;
                return true;
            }
            break;
        }
        default: break;
        }
        // Two objects of one type without _cmp are ordered by identity, never an error.
        auto x = reinterpret_cast<uintptr_t>(a._unVal.pRefCounted), y = reinterpret_cast<uintptr_t>(b._unVal.pRefCounted);
        r = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    return fail(vm, "comparison between '%s' and '%s'", compareText(a).c_str(), compareText(b).c_str());
}

bool equals(const Value &a, const Value &b)
{
    if (a.type() == b.type())
        return rawSame(a, b);
    if (a.isNumber() && b.isNumber())
        return a.toFloat() == b.toFloat();
    return false;
}

bool toString(VM *vm, const Value &v, Value &out)
{
    char buf[96];
    switch (v.type()) {
    case OT_STRING: out = v; return true;
    case OT_INTEGER:
    case OT_FLOAT: out = str(vm->shared, numberText(v)); return true;
    case OT_BOOL: out = str(vm->shared, v._unVal.bBool ? "true" : "false"); return true;
    case OT_NULL: out = str(vm->shared, "null"); return true;
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, v, MT_TOSTRING, mm)) {
            Value r;
            if (!callMeta(vm, mm, v, nullptr, 0, r))
                return false;
            if (r.type() == OT_STRING) {
                out = r;
                return true;
            }
        }
        break;
    }
    default: break;
    }
    snprintf(buf, sizeof buf, "(%s : 0x%p)", typeName(v.type()), static_cast<void *>(v.o()));
    out = str(vm->shared, buf);
    return true;
}

bool typeOf(VM *vm, const Value &v, Value &out)
{
    Value mm;
    if (getMeta(vm, v, MT_TYPEOF, mm))
        return callMeta(vm, mm, v, nullptr, 0, out);
    out = vm->shared->typeNames[typeSlot(v.type())];
    return true;
}

bool cloneValue(VM *vm, const Value &v, Value &out)
{
    switch (v.type()) {
    case OT_TABLE: {
        Table *src = v.as<Table>();
        Table *t = newTable(vm);
        out = Value(t);
        t->presize(src->nodes.size());  // the copy starts as large as its source
        for (auto &n : src->nodes)
            if (!n.key.isNull())
                t->set(n.key, n.val);
        t->delegate = src->delegate;
        Value mm;
        if (getMeta(vm, out, MT_CLONED, mm)) {
            Value r;
            return callMeta(vm, mm, out, &v, 1, r);
        }
        return true;
    }
    case OT_ARRAY: {
        Array *a = newArray(vm, 0);
        a->items = v.as<Array>()->items;
        out = Value(a);
        if (!chargeArray(a))
            return outOfMemory(vm);
        return true;
    }
    case OT_INSTANCE: {
        Instance *src = v.as<Instance>();
        auto *in = new Instance;
        track(vm->shared, in);
        out = Value(in);
        in->cls = src->cls;
        in->values = src->values;
        Value mm;
        if (getMeta(vm, out, MT_CLONED, mm)) {
            Value r;
            return callMeta(vm, mm, out, &v, 1, r);
        }
        return true;
    }
    default: return fail(vm, "cloning a %s", typeName(v.type()));
    }
}

// Advances `iter` over `obj`; `done` is set when nothing is left.
bool iterate(VM *vm, const Value &obj, Value &iter, Value &key, Value &val, bool &done)
{
    done = false;
    switch (obj.type()) {
    case OT_TABLE:
    case OT_CLASS: {
        Table *t = obj.type() == OT_TABLE ? obj.as<Table>() : &obj.as<Class>()->members;
        int from = iter.isNull() ? 0 : iter.i();
        int n = t->next(from);
        if (n < 0) {
            done = true;
            return true;
        }
        iter = Value::integer(n + 1);  // the iterator holds where the next step resumes
        key = t->nodes[n].key;
        val = t->nodes[n].val;
        weakTarget(val);
        return true;
    }
    case OT_ARRAY: {
        Array *a = obj.as<Array>();
        int n = iter.isNull() ? 0 : iter.i();
        if (size_t(n) >= a->items.size()) {
            done = true;
            return true;
        }
        iter = Value::integer(n + 1);
        key = Value::integer(n);
        val = a->items[n];
        weakTarget(val);
        return true;
    }
    case OT_STRING: {
        String *s = obj.as<String>();
        int n = iter.isNull() ? 0 : iter.i();
        if (n >= s->len) {
            done = true;
            return true;
        }
        iter = Value::integer(n + 1);
        key = Value::integer(n);
        val = Value::integer((signed char)s->c_str()[n]);
        return true;
    }
    case OT_GENERATOR: {
        Generator *g = obj.as<Generator>();
        if (g->state == Generator::Dead) {
            done = true;
            return true;
        }
        Value v;
        if (!resumeGenerator(vm, g, v))
            return false;
        if (g->state == Generator::Dead) {
            done = true;
            return true;
        }
        int n = iter.isNull() ? 0 : iter.i() + 1;
        iter = Value::integer(n);
        key = iter;
        val = v;
        return true;
    }
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value mm;
        if (!getMeta(vm, obj, MT_NEXTI, mm))
            return fail(vm, "_nexti failed");
        Value next;
        if (!callMeta(vm, mm, obj, &iter, 1, next))
            return false;
        if (next.isNull()) {
            done = true;
            return true;
        }
        iter = next;
        key = next;
        if (!get(vm, obj, next, val))
            return fail(vm, "_nexti returned an invalid idx");
        return true;
    }
    default: return fail(vm, "cannot iterate %s", typeName(obj.type()));
    }
}

// stack traces

const char *frameFunctionName(VM *, Frame *f)
{
    if (f->closure)
        return f->closure->proto->name.type() == OT_STRING ? f->closure->proto->name.as<String>()->c_str()
                                                            : "unknown";
    if (f->native && f->native->name.type() == OT_STRING)
        return f->native->name.as<String>()->c_str();
    return "unknown";
}

const char *frameSource(Frame *f)
{
    if (f->closure && f->closure->proto->source.type() == OT_STRING)
        return f->closure->proto->source.as<String>()->c_str();
    return "NATIVE";
}

int frameLine(Frame *f)
{
    if (!f->closure)
        return -1;
    return f->at ? f->at->line : f->closure->proto->line;
}

void frameLocals(Frame *f, std::vector<LocalInfo> &out)
{
    if (!f->closure)
        return;
    Closure *cl = f->closure;
    const FuncProto *p = cl->proto;
    for (size_t i = 0; i < p->captures.size(); i++)
        out.push_back({p->captures[i].name.as<String>()->c_str(), cl->outers[i].as<Outer>()->value});
    int pos = f->at ? f->at->pos : 0;
    for (const LocalVarInfo &l : p->locals) {
        if (l.startPos > pos || l.endPos < pos)
            continue;
        const Value &v = f->slots[l.slot];
        out.push_back({l.name.as<String>()->c_str(), v.type() == OT_OUTER ? v.as<Outer>()->value : v});
    }
}

} // namespace sq
