// Base library: the global functions every VM has and the default methods of each type.
#include "sq_ast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>

namespace sq {

bool parseTypeMask(const char *mask, std::vector<int> &out);

namespace {

// argument i of the running native; 0 is `this`
inline Value &arg(VM *v, int i) { return v->stack[v->apiBase + i]; }
inline int nargs(VM *v) { return v->top - v->apiBase; }

SQInteger ret(VM *v, const Value &r)
{
    stackPush(v, r);
    return 1;
}

SQInteger error(VM *v, const char *msg) { return sq_throwerror(v, msg); }

SQInteger propagate() { return SQ_ERROR; }

// global functions

// print and error show null the way string concatenation does
bool printText(VM *v, const Value &x, Value &s)
{
    if (x.isNull()) {
        s = str(v->shared, "(null : 0x(nil))");
        return true;
    }
    return toString(v, x, s);
}

SQInteger base_print(VM *v)
{
    Value s;
    if (!printText(v, arg(v, 1), s))
        return propagate();
    if (v->shared->print)
        v->shared->print(v, "%s", s.as<String>()->c_str());
    return 0;
}

SQInteger base_error(VM *v)
{
    Value s;
    if (!printText(v, arg(v, 1), s))
        return propagate();
    if (v->shared->error)
        v->shared->error(v, "%s", s.as<String>()->c_str());
    return 0;
}

SQInteger base_dummy(VM *) { return 0; }

SQInteger base_setdebughook(VM *v)
{
    const Value &h = arg(v, 1);
    if (h.type() == OT_CLOSURE || h.type() == OT_NATIVECLOSURE || h.isNull())
        v->debugHook = h;  // anything else leaves the hook as it was
    return 0;
}

SQInteger base_seterrorhandler(VM *v)
{
    v->errorHandler = arg(v, 1);
    return 0;
}

SQInteger base_getroottable(VM *v) { return ret(v, v->shared->root); }
SQInteger base_getconsttable(VM *v) { return ret(v, v->shared->consts); }

SQInteger base_setroottable(VM *v)
{
    Value old = v->shared->root;
    v->shared->root = arg(v, 1);
    return ret(v, old);
}

SQInteger base_setconsttable(VM *v)
{
    Value old = v->shared->consts;
    v->shared->consts = arg(v, 1);
    return ret(v, old);
}

SQInteger base_assert(VM *v)
{
    if (!arg(v, 1).truthy())
        return error(v, "assertion failed");
    return 0;
}

SQInteger base_compilestring(VM *v)
{
    const Value &src = arg(v, 1);
    const char *name = nargs(v) > 2 ? arg(v, 2).as<String>()->c_str() : "unnamedbuffer";
    Value out;
    if (!compile(v, src.as<String>()->c_str(), size_t(src.as<String>()->len), name, false, out))
        return propagate();
    return ret(v, out);
}

SQInteger base_collectgarbage(VM *v)
{
    int freed = 0;
    collectGarbage(v->shared, freed);
    return ret(v, Value::integer(freed));
}

SQInteger base_resurrectunreachable(VM *v) { return ret(v, resurrectUnreachable(v)); }

SQInteger base_type(VM *v) { return ret(v, v->shared->typeNames[typeSlot(arg(v, 1).type())]); }

SQInteger base_callee(VM *v)
{
    Frame *f = v->frame ? v->frame->prev : nullptr;
    if (!f)
        return error(v, "no closure in the calls stack");
    if (f->closure)
        return ret(v, Value(f->closure));
    return ret(v, Value(f->native));
}

SQInteger base_getstackinfos(VM *v)
{
    int level = arg(v, 1).toInt();
    Frame *f = v->frame;
    for (int i = 0; f && i < level; i++)
        f = f->prev;
    if (!f || level < 0)
        return ret(v, Value());
    Table *t = newTable(v);
    Value tv(t);
    SharedState *ss = v->shared;
    t->set(str(ss, "func"), str(ss, frameFunctionName(v, f)));
    t->set(str(ss, "src"), str(ss, frameSource(f)));
    t->set(str(ss, "line"), Value::integer(frameLine(f)));
    Table *locals = newTable(v);
    Value lv(locals);
    std::vector<LocalInfo> infos;
    frameLocals(f, infos);
    for (auto &l : infos)
        locals->set(str(ss, l.name), l.value);
    t->set(str(ss, "locals"), lv);
    return ret(v, tv);
}

SQInteger base_newthread(VM *v)
{
    const Value &fn = arg(v, 1);
    HSQUIRRELVM t = sq_newthread(v, 1024);
    t->threadFunc = fn;
    return 1;
}

SQInteger base_suspend(VM *v)
{
    Value out;
    // without a value the caller receives suspend's own `this`, as in the reference
    if (!suspendThread(v, nargs(v) > 1 ? arg(v, 1) : arg(v, 0), out))
        return propagate();
    return ret(v, out);
}

// Whether an array of n items still fits under the memory cap; sizes come as doubles so that
// float arguments beyond the integer range are judged by their value.
bool arrayFits(VM *v, double n)
{
    SharedState *ss = v->shared;
    return n * double(sizeof(Value)) <= double(ss->memLimit - ss->memUsed);
}

double sizeArg(const Value &a) { return a.type() == OT_FLOAT ? double(a.f()) : double(a.i()); }

SQInteger base_array(VM *v)
{
    double want = sizeArg(arg(v, 1));
    if (want < 0)
        return error(v, "negative array size");
    if (!arrayFits(v, want))
        return error(v, "not enough memory");
    int n = int(want);
    Array *a = newArray(v, size_t(n));
    Value av(a);
    if (nargs(v) > 2)
        for (auto &item : a->items)
            item = arg(v, 2);
    return ret(v, av);
}

// numbers and bools

SQInteger num_tofloat(VM *v)
{
    const Value &o = arg(v, 0);
    if (o.type() == OT_BOOL)
        return ret(v, Value::number(o._unVal.bBool ? 1.0f : 0.0f));
    return ret(v, Value::number(o.toFloat()));
}

SQInteger num_tointeger(VM *v)
{
    const Value &o = arg(v, 0);
    if (o.type() == OT_BOOL)
        return ret(v, Value::integer(o._unVal.bBool ? 1 : 0));
    return ret(v, Value::integer(o.toInt()));
}

SQInteger obj_tostring(VM *v)
{
    Value s;
    if (!toString(v, arg(v, 0), s))
        return propagate();
    return ret(v, s);
}

SQInteger num_tochar(VM *v)
{
    char c = char(arg(v, 0).toInt());
    return ret(v, str(v->shared, &c, 1));
}

SQInteger obj_weakref(VM *v) { return ret(v, newWeakRef(v, arg(v, 0))); }

// strings

SQInteger str_len(VM *v) { return ret(v, Value::integer(arg(v, 0).as<String>()->len)); }

// Text with a '.' or an exponent reads as a float, anything else as a base-10 integer that
// saturates at the 32-bit limits; the conversions to the other type follow from there.
bool parseNumber(const char *s, Value &out)
{
    char *end;
    if (strpbrk(s, ".eE")) {
        double d = strtod(s, &end);
        out = Value::number(float(d));
    } else {
        long long n = strtoll(s, &end, 10);
        out = Value::integer(int(std::clamp<long long>(n, INT_MIN, INT_MAX)));
    }
    return end != s;
}

SQInteger str_tointeger(VM *v)
{
    const char *s = arg(v, 0).as<String>()->c_str();
    int base = nargs(v) > 1 ? arg(v, 1).toInt() : 10;
    // An 'e' that is no digit of the base marks a float, as a '.' always does; base 0 detects the
    // base from the prefix, and a base out of range converts to 0.
    bool isFloat = false;
    for (const char *c = s; *c && !isFloat; c++)
        isFloat = *c == '.' || ((*c == 'e' || *c == 'E') && base < 14);
    if (isFloat) {
        Value n;
        if (!parseNumber(s, n))
            return error(v, "cannot convert the string");
        return ret(v, Value::integer(n.toInt()));
    }
    if (base < 0 || base == 1 || base > 36)
        return ret(v, Value::integer(0));
    char *end;
    long long n = strtoll(s, &end, base);
    if (end == s)
        return error(v, "cannot convert the string");
    n = std::clamp<long long>(n, INT_MIN, INT_MAX);
    return ret(v, Value::integer(int(n)));
}

SQInteger str_tofloat(VM *v)
{
    Value n;
    if (!parseNumber(arg(v, 0).as<String>()->c_str(), n))
        return error(v, "cannot convert the string");
    return ret(v, Value::number(n.toFloat()));
}

bool sliceRange(VM *v, int len, int &start, int &end)
{
    start = nargs(v) > 1 ? arg(v, 1).toInt() : 0;
    end = nargs(v) > 2 && !arg(v, 2).isNull() ? arg(v, 2).toInt() : len;
    if (start < 0)
        start += len;
    if (end < 0)
        end += len;
    if (start > end)
        return error(v, "wrong indexes"), false;
    if (start < 0 || end > len)
        return error(v, "slice out of range"), false;
    return true;
}

SQInteger str_slice(VM *v)
{
    String *s = arg(v, 0).as<String>();
    int start, end;
    if (!sliceRange(v, s->len, start, end))
        return SQ_ERROR;
    return ret(v, str(v->shared, s->c_str() + start, size_t(end - start)));
}

SQInteger str_find(VM *v)
{
    String *s = arg(v, 0).as<String>();
    String *sub = arg(v, 1).as<String>();
    int from = nargs(v) > 2 ? arg(v, 2).toInt() : 0;
    if (from < 0 || from >= s->len)
        return ret(v, Value());
    // searched as C strings: neither side counts past a zero byte, as in the reference
    const char *at = strstr(s->c_str() + from, sub->c_str());
    if (!at)
        return ret(v, Value());
    return ret(v, Value::integer(int(at - s->c_str())));
}

SQInteger str_case(VM *v, bool upper)
{
    String *s = arg(v, 0).as<String>();
    int start, end;
    if (!sliceRange(v, s->len, start, end))
        return SQ_ERROR;
    std::string out(s->c_str(), size_t(s->len));
    for (int i = start; i < end; i++)
        out[i] = char(upper ? toupper((unsigned char)out[i]) : tolower((unsigned char)out[i]));
    return ret(v, str(v->shared, out));
}

SQInteger str_tolower(VM *v) { return str_case(v, false); }
SQInteger str_toupper(VM *v) { return str_case(v, true); }

// tables

SQInteger tbl_len(VM *v) { return ret(v, Value::integer(arg(v, 0).as<Table>()->count)); }

Value realValue(const Value &val)
{
    return val.type() == OT_WEAKREF ? val.as<WeakRef>()->get() : val;
}

SQInteger obj_rawget(VM *v)
{
    Value out;
    const Value &o = arg(v, 0);
    if (o.type() == OT_TABLE) {
        if (!o.as<Table>()->get(arg(v, 1), out))
            return error(v, "the index doesn't exist");
        return ret(v, realValue(out));
    }
    if (!rawGet(v, o, arg(v, 1), out))
        return error(v, "the index doesn't exist");
    return ret(v, realValue(out));
}

SQInteger obj_rawset(VM *v)
{
    if (!rawSet(v, arg(v, 0), arg(v, 1), arg(v, 2)))
        return propagate();
    return 0;
}

SQInteger obj_rawin(VM *v)
{
    Value out;
    bool found = rawContains(v, arg(v, 0), arg(v, 1), out);
    return ret(v, Value::boolean(found));
}

SQInteger tbl_rawdelete(VM *v)
{
    Table *t = arg(v, 0).as<Table>();
    Value out;
    if (!t->get(arg(v, 1), out))
        return ret(v, Value());
    t->remove(arg(v, 1));
    return ret(v, out);
}

SQInteger obj_clear(VM *v)
{
    const Value &o = arg(v, 0);
    if (o.type() == OT_TABLE)
        o.as<Table>()->clear();
    else {
        std::vector<Value> old;
        old.swap(o.as<Array>()->items);
    }
    return 0;
}

SQInteger tbl_setdelegate(VM *v)
{
    Value self = arg(v, 0), d = arg(v, 1);
    for (Value p = d; p.type() == OT_TABLE; p = p.as<Table>()->delegate)
        if (p.o() == self.o())
            return error(v, "delagate cycle");
    self.as<Table>()->delegate = d;
    return ret(v, self);
}

SQInteger tbl_getdelegate(VM *v) { return ret(v, arg(v, 0).as<Table>()->delegate); }

// arrays

std::vector<Value> &items(VM *v) { return arg(v, 0).as<Array>()->items; }

SQInteger arr_len(VM *v) { return ret(v, Value::integer(int(items(v).size()))); }

SQInteger arr_append(VM *v)
{
    Array *a = arg(v, 0).as<Array>();
    a->items.push_back(arg(v, 1));
    return chargeArray(a) ? 0 : error(v, "not enough memory");
}

SQInteger arr_extend(VM *v)
{
    std::vector<Value> add = arg(v, 1).as<Array>()->items;
    auto &it = items(v);
    it.insert(it.end(), add.begin(), add.end());
    return chargeArray(arg(v, 0).as<Array>()) ? 0 : error(v, "not enough memory");
}

SQInteger arr_pop(VM *v)
{
    auto &it = items(v);
    if (it.empty())
        return error(v, "empty array");
    Value last = std::move(it.back());
    it.pop_back();
    return ret(v, last);
}

SQInteger arr_top(VM *v)
{
    auto &it = items(v);
    if (it.empty())
        return error(v, "top() on a empty array");
    return ret(v, it.back());
}

SQInteger arr_insert(VM *v)
{
    auto &it = items(v);
    int at = arg(v, 1).toInt();
    if (at < 0 || size_t(at) > it.size())
        return error(v, "index out of range");
    it.insert(it.begin() + at, arg(v, 2));
    return chargeArray(arg(v, 0).as<Array>()) ? 0 : error(v, "not enough memory");
}

SQInteger arr_remove(VM *v)
{
    auto &it = items(v);
    int at = arg(v, 1).toInt();
    if (at < 0 || size_t(at) >= it.size())
        return error(v, "idx out of range");
    Value old = std::move(it[at]);
    // values hold no pointers into themselves: the tail moves down as raw bytes, and the duplicated
    // last slot is blanked (not released) before it is dropped
    Value *d = it.data();
    size_t n = it.size();
    memmove(static_cast<void *>(d + at), d + at + 1, (n - size_t(at) - 1) * sizeof(Value));
    new (&d[n - 1]) Value();
    it.pop_back();
    return ret(v, old);
}

SQInteger arr_resize(VM *v)
{
    double want = sizeArg(arg(v, 1));
    if (want < 0)
        return error(v, "negative size");
    if (!arrayFits(v, want))
        return error(v, "not enough memory");
    int n = int(want);
    Value fill = nargs(v) > 2 ? arg(v, 2) : Value();
    auto &it = items(v);
    it.resize(size_t(n), fill);
    return chargeArray(arg(v, 0).as<Array>()) ? 0 : error(v, "not enough memory");
}

SQInteger arr_reverse(VM *v)
{
    auto &it = items(v);
    std::reverse(it.begin(), it.end());
    return 0;
}

SQInteger arr_slice(VM *v)
{
    auto &it = items(v);
    int start, end;
    if (!sliceRange(v, int(it.size()), start, end))
        return SQ_ERROR;
    Array *a = newArray(v, 0);
    Value av(a);
    a->items.assign(it.begin() + start, it.begin() + end);
    chargeArray(a);
    return ret(v, av);
}

SQInteger arr_find(VM *v)
{
    auto &it = items(v);
    for (size_t i = 0; i < it.size(); i++)
        if (equals(it[i], arg(v, 1)))
            return ret(v, Value::integer(int(i)));
    return ret(v, Value());
}

// Compares with the script's function or the default order; reports failure through `ok`.
struct Sorter {
    VM *vm;
    Value fn;
    bool ok = true;
    // negative, zero or positive as `a` sorts before, with or after `b`; a float result counts by its
    // integer part, as in the reference
    int cmp(const Value &a, const Value &b)
    {
        if (!ok)
            return 0;
        int r;
        if (fn.isNull()) {
            if (!compare(vm, a, b, r))
                ok = false;
            return ok ? r : 0;
        }
        Value args[2] = {a, b}, out;
        if (!callEntry(vm, fn, vm->shared->root, args, 2, out, false)) {
            ok = false;
            if (vm->lastError.type() != OT_STRING)
                fail(vm, "compare func failed");
            return 0;
        }
        if (!out.isNumber()) {
            ok = false;
            fail(vm, "numeric value expected as return value of the compare function");
            return 0;
        }
        return out.toInt();
    }
};

// The reference's heap sort, step for step: its comparator calls (an element is compared with itself
// at the heap's root), the order it leaves equal keys in, and its check that an element never sorts
// before itself are all visible to scripts.
bool siftDown(Sorter &s, std::vector<Value> &a, size_t root, size_t bottom)
{
    while (root * 2 <= bottom) {
        size_t child = root * 2;
        if (child != bottom) {
            int c = s.cmp(a[child], a[child + 1]);
            if (!s.ok)
                return false;
            if (c <= 0)
                child++;
        }
        int c = s.cmp(a[root], a[child]);
        if (!s.ok)
            return false;
        if (c >= 0)
            return true;
        if (root == child) {
            fail(s.vm, "inconsistent compare function");
            s.ok = false;
            return false;
        }
        std::swap(a[root], a[child]);
        root = child;
    }
    return true;
}

void heapSort(Sorter &s, std::vector<Value> &a)
{
    size_t n = a.size();
    if (n < 2)
        return;
    for (size_t i = n / 2 + 1; i-- > 0;)
        if (!siftDown(s, a, i, n - 1))
            return;
    for (size_t i = n - 1; i >= 1; i--) {
        std::swap(a[0], a[i]);
        if (!siftDown(s, a, 0, i - 1))
            return;
    }
}

SQInteger arr_sort(VM *v)
{
    Sorter s{v, nargs(v) > 1 ? arg(v, 1) : Value()};
    // a copy keeps the sort sound when the comparator changes the array; the array then gets the
    // order reached, as the reference leaves it after a failed comparison
    std::vector<Value> work = items(v);
    heapSort(s, work);
    items(v) = std::move(work);
    if (!s.ok)
        return propagate();
    return 0;
}

SQInteger arr_map(VM *v)
{
    Value self = arg(v, 0), fn = arg(v, 1);
    std::vector<Value> src = self.as<Array>()->items;
    Array *a = newArray(v, 0);
    Value av(a);
    for (Value &item : src) {
        Value out;
        if (!callEntry(v, fn, self, &item, 1, out, false))
            return propagate();
        a->items.push_back(out);
    }
    if (!chargeArray(a))
        return error(v, "not enough memory");
    return ret(v, av);
}

SQInteger arr_apply(VM *v)
{
    Value self = arg(v, 0), fn = arg(v, 1);
    auto &it = self.as<Array>()->items;
    for (size_t i = 0; i < it.size(); i++) {
        Value item = it[i], out;
        if (!callEntry(v, fn, self, &item, 1, out, false))
            return propagate();
        if (i < it.size())
            it[i] = out;
    }
    return 0;
}

SQInteger arr_reduce(VM *v)
{
    Value self = arg(v, 0), fn = arg(v, 1);
    std::vector<Value> src = self.as<Array>()->items;
    if (src.empty())
        return ret(v, Value());
    Value acc = src[0];
    for (size_t i = 1; i < src.size(); i++) {
        Value args[2] = {acc, src[i]}, out;
        if (!callEntry(v, fn, self, args, 2, out, false))
            return propagate();
        acc = out;
    }
    return ret(v, acc);
}

SQInteger arr_filter(VM *v)
{
    Value self = arg(v, 0), fn = arg(v, 1);
    std::vector<Value> src = self.as<Array>()->items;
    Array *a = newArray(v, 0);
    Value av(a);
    for (size_t i = 0; i < src.size(); i++) {
        Value args[2] = {Value::integer(int(i)), src[i]}, out;
        if (!callEntry(v, fn, self, args, 2, out, false))
            return propagate();
        if (out.truthy())
            a->items.push_back(src[i]);
    }
    if (!chargeArray(a))
        return error(v, "not enough memory");
    return ret(v, av);
}

// functions

SQInteger fn_call(VM *v)
{
    int n = nargs(v);
    Value out;
    if (!callEntry(v, arg(v, 0), n > 1 ? arg(v, 1) : v->shared->root, n > 2 ? &arg(v, 2) : nullptr,
                   n > 2 ? n - 2 : 0, out, true))
        return propagate();
    return ret(v, out);
}

SQInteger fn_pcall(VM *v)
{
    int n = nargs(v);
    Value out;
    if (!callEntry(v, arg(v, 0), n > 1 ? arg(v, 1) : v->shared->root, n > 2 ? &arg(v, 2) : nullptr,
                   n > 2 ? n - 2 : 0, out, false))
        return propagate();
    return ret(v, out);
}

SQInteger arrayCall(VM *v, bool raise)
{
    std::vector<Value> a = arg(v, 1).as<Array>()->items;
    if (a.empty())
        return error(v, "wrong number of parameters");
    Value out;
    if (!callEntry(v, arg(v, 0), a[0], a.data() + 1, int(a.size()) - 1, out, raise))
        return propagate();
    return ret(v, out);
}

SQInteger fn_acall(VM *v) { return arrayCall(v, true); }
SQInteger fn_pacall(VM *v) { return arrayCall(v, false); }

SQInteger fn_bindenv(VM *v)
{
    stackPush(v, arg(v, 1));
    if (SQ_FAILED(sq_bindenv(v, 1)))
        return propagate();
    return 1;
}

SQInteger fn_getinfos(VM *v)
{
    SharedState *ss = v->shared;
    const Value &f = arg(v, 0);
    Table *t = newTable(v);
    Value tv(t);
    if (f.type() == OT_CLOSURE) {
        Closure *c = f.as<Closure>();
        const FuncProto *p = c->proto;
        t->set(str(ss, "native"), Value::boolean(false));
        t->set(str(ss, "name"), p->name);
        t->set(str(ss, "src"), p->source);
        Array *params = newArray(v, 0);
        Value pv(params);
        for (const Value &n : p->paramNames())
            params->items.push_back(n);
        if (p->varargs) {
            params->items.push_back(str(ss, "vargv"));
            params->items.push_back(str(ss, "..."));
        }
        t->set(str(ss, "parameters"), pv);
        Array *defs = newArray(v, 0);
        Value dv(defs);
        defs->items = c->defaults;
        t->set(str(ss, "defparams"), dv);
        t->set(str(ss, "varargs"), Value::integer(p->varargs ? 1 : 0));
    } else {
        NativeClosure *nc = f.as<NativeClosure>();
        t->set(str(ss, "native"), Value::boolean(true));
        t->set(str(ss, "name"), nc->name);
        t->set(str(ss, "paramscheck"), Value::integer(nc->nparamscheck));
        Value mv;  // null when the function checks no types
        if (!nc->typemask.empty()) {
            Array *mask = newArray(v, 0);
            mv = Value(mask);
            for (int m : nc->typemask)
                mask->items.push_back(Value::integer(m));
        }
        t->set(str(ss, "typecheck"), mv);
    }
    return ret(v, tv);
}

SQInteger fn_setroot(VM *v)
{
    if (arg(v, 0).type() != OT_CLOSURE)
        return error(v, "native closures have no root table");
    arg(v, 0).as<Closure>()->root = arg(v, 1);
    return 0;
}

SQInteger fn_getroot(VM *v)
{
    if (arg(v, 0).type() != OT_CLOSURE)
        return ret(v, v->shared->root);
    return ret(v, arg(v, 0).as<Closure>()->root);
}

// generators and threads

SQInteger gen_getstatus(VM *v)
{
    static const char *const names[] = {"suspended", "running", "dead"};
    return ret(v, str(v->shared, names[arg(v, 0).as<Generator>()->state]));
}

SQInteger thr_call(VM *v)
{
    VM *t = arg(v, 0).as<VM>();
    Value out;
    if (!callThread(v, t, nargs(v) > 1 ? &arg(v, 1) : nullptr, nargs(v) - 1, out))
        return propagate();
    return ret(v, out);
}

SQInteger thr_wakeup(VM *v, bool throwIt)
{
    VM *t = arg(v, 0).as<VM>();
    Value out;
    if (!wakeupThread(v, t, nargs(v) > 1 ? arg(v, 1) : Value(), throwIt, out)) {
        // with rethrow off, an error that ends the thread stays in the thread (its report is printed)
        if (throwIt && nargs(v) > 2 && !arg(v, 2).truthy() && t->state == SQ_VMSTATE_IDLE)
            return ret(v, Value());
        return propagate();
    }
    return ret(v, out);
}

SQInteger thr_wakeup(VM *v) { return thr_wakeup(v, false); }
SQInteger thr_wakeupthrow(VM *v) { return thr_wakeup(v, true); }

SQInteger thr_getstatus(VM *v)
{
    static const char *const names[] = {"idle", "running", "suspended"};
    return ret(v, str(v->shared, names[arg(v, 0).as<VM>()->state]));
}

SQInteger thr_getstackinfos(VM *v)
{
    VM *t = arg(v, 0).as<VM>();
    int level = arg(v, 1).toInt();
    Frame *f = t->frame;
    if (t->state == SQ_VMSTATE_SUSPENDED && f && f->native)
        f = f->prev;  // level 0 of a suspended thread is the function that called suspend
    for (int i = 0; f && i < level; i++)
        f = f->prev;
    if (!f)
        return ret(v, Value());
    Table *tb = newTable(v);
    Value tv(tb);
    tb->set(str(v->shared, "func"), str(v->shared, frameFunctionName(t, f)));
    tb->set(str(v->shared, "src"), str(v->shared, frameSource(f)));
    tb->set(str(v->shared, "line"), Value::integer(frameLine(f)));
    Table *locals = newTable(v);
    Value lv(locals);
    std::vector<LocalInfo> infos;
    frameLocals(f, infos);
    for (auto &l : infos)
        locals->set(str(v->shared, l.name), l.value);
    tb->set(str(v->shared, "locals"), lv);
    return ret(v, tv);
}

// classes and instances

SQInteger cls_getattributes(VM *v)
{
    Class *c = arg(v, 0).as<Class>();
    const Value &key = arg(v, 1);
    if (key.isNull())
        return ret(v, c->attributes);
    Value out;
    if (c->memberAttrs.get(key, out))
        return ret(v, out);
    if (c->members.get(key, out))
        return ret(v, Value());
    return error(v, "wrong index");
}

SQInteger cls_setattributes(VM *v)
{
    Class *c = arg(v, 0).as<Class>();
    const Value &key = arg(v, 1);
    Value old;
    if (key.isNull()) {
        old = c->attributes;
        c->attributes = arg(v, 2);
        return ret(v, old);
    }
    Value tmp;
    if (!c->members.get(key, tmp))
        return error(v, "wrong index");
    c->memberAttrs.get(key, old);
    c->memberAttrs.set(key, arg(v, 2));
    return ret(v, old);
}

SQInteger cls_newmember(VM *v, bool raw)
{
    Value self = arg(v, 0);
    Value key = arg(v, 1);
    Value val = nargs(v) > 2 ? arg(v, 2) : Value();
    Value attrs = nargs(v) > 3 ? arg(v, 3) : Value();
    bool isStatic = nargs(v) > 4 && arg(v, 4).truthy();
    Class *c = self.as<Class>();
    Value mm = c->metas[MT_NEWMEMBER];
    if (!raw && !c->locked && !mm.isNull()) {
        Value args[4] = {key, val, attrs, Value::boolean(isStatic)}, out;
        if (!call(v, mm, self, args, 4, out))
            return propagate();
        return 0;
    }
    if (!classNewMember(v, c, key, val, attrs, isStatic))
        return propagate();
    return 0;
}

SQInteger cls_newmember(VM *v) { return cls_newmember(v, false); }
SQInteger cls_rawnewmember(VM *v) { return cls_newmember(v, true); }

SQInteger cls_instance(VM *v)
{
    Value inst;
    createInstance(v, arg(v, 0), inst);
    return ret(v, inst);
}

SQInteger cls_getbase(VM *v) { return ret(v, arg(v, 0).as<Class>()->base); }

SQInteger inst_getclass(VM *v) { return ret(v, arg(v, 0).as<Instance>()->cls); }

SQInteger weak_ref(VM *v) { return ret(v, arg(v, 0).as<WeakRef>()->get()); }

struct Method {
    const char *name;
    SQFUNCTION fn;
    int nparams;
    const char *mask;
};

void fill(VM *v, SQObjectType type, std::initializer_list<Method> methods)
{
    Table *t = newTable(v);
    Value tv(t);
    for (const Method &m : methods)
        t->set(str(v->shared, m.name), newNative(v, m.fn, m.name, m.nparams, m.mask));
    v->shared->delegates[typeSlot(type)] = tv;
}

} // namespace

void initDelegates(VM *v)
{
    fill(v, OT_INTEGER, {{"tofloat", num_tofloat, 1, "n|b"}, {"tostring", obj_tostring, 1, "."},
                         {"tointeger", num_tointeger, 1, "n|b"}, {"tochar", num_tochar, 1, "n|b"},
                         {"weakref", obj_weakref, 1, nullptr}});
    v->shared->delegates[typeSlot(OT_FLOAT)] = v->shared->delegates[typeSlot(OT_INTEGER)];
    fill(v, OT_BOOL, {{"tofloat", num_tofloat, 1, "n|b"}, {"tostring", obj_tostring, 1, "."},
                      {"tointeger", num_tointeger, 1, "n|b"}, {"weakref", obj_weakref, 1, nullptr}});
    fill(v, OT_STRING, {{"len", str_len, 1, "s"}, {"tointeger", str_tointeger, -1, "sn"},
                        {"tofloat", str_tofloat, 1, "s"}, {"tostring", obj_tostring, 1, "."},
                        {"slice", str_slice, -1, "s n  n"}, {"find", str_find, -2, "s s n"},
                        {"tolower", str_tolower, -1, "snn"}, {"toupper", str_toupper, -1, "snn"},
                        {"weakref", obj_weakref, 1, nullptr}});
    fill(v, OT_TABLE, {{"len", tbl_len, 1, "t"}, {"rawget", obj_rawget, 2, "t"}, {"rawset", obj_rawset, 3, "t"},
                       {"rawdelete", tbl_rawdelete, 2, "t"}, {"rawin", obj_rawin, 2, "t"},
                       {"weakref", obj_weakref, 1, nullptr}, {"tostring", obj_tostring, -1, "."},
                       {"clear", obj_clear, 1, "."}, {"setdelegate", tbl_setdelegate, 2, ".o|t"},
                       {"getdelegate", tbl_getdelegate, 1, "."}});
    fill(v, OT_ARRAY, {{"len", arr_len, 1, "a"}, {"append", arr_append, 2, "a"}, {"push", arr_append, 2, "a"},
                       {"extend", arr_extend, 2, "aa"}, {"pop", arr_pop, 1, "a"}, {"top", arr_top, 1, "a"},
                       {"insert", arr_insert, 3, "an"}, {"remove", arr_remove, 2, "an"},
                       {"resize", arr_resize, -2, "an"}, {"sort", arr_sort, -1, "ac"},
                       {"reverse", arr_reverse, 1, "a"}, {"slice", arr_slice, -1, "ann"},
                       {"weakref", obj_weakref, 1, nullptr}, {"tostring", obj_tostring, 1, "."},
                       {"clear", obj_clear, 1, "."}, {"map", arr_map, 2, "ac"}, {"apply", arr_apply, 2, "ac"},
                       {"reduce", arr_reduce, 2, "ac"}, {"filter", arr_filter, 2, "ac"},
                       {"find", arr_find, 2, "a."}});
    fill(v, OT_CLOSURE, {{"call", fn_call, -2, "c"}, {"pcall", fn_pcall, -2, "c"}, {"acall", fn_acall, 2, "ca"},
                         {"pacall", fn_pacall, 2, "ca"}, {"weakref", obj_weakref, 1, nullptr},
                         {"tostring", obj_tostring, 1, "."}, {"bindenv", fn_bindenv, 2, "c x|y|t"},
                         {"getinfos", fn_getinfos, 1, "c"}, {"setroot", fn_setroot, 2, "ct"},
                         {"getroot", fn_getroot, 1, "c"}});
    v->shared->delegates[typeSlot(OT_NATIVECLOSURE)] = v->shared->delegates[typeSlot(OT_CLOSURE)];
    fill(v, OT_GENERATOR, {{"getstatus", gen_getstatus, 1, "g"}, {"weakref", obj_weakref, 1, nullptr},
                           {"tostring", obj_tostring, 1, "."}});
    fill(v, OT_THREAD, {{"call", thr_call, -1, "v"}, {"wakeup", thr_wakeup, -1, "v"},
                        {"wakeupthrow", thr_wakeupthrow, -2, "v"}, {"getstatus", thr_getstatus, 1, "v"},
                        {"weakref", obj_weakref, 1, nullptr}, {"getstackinfos", thr_getstackinfos, 2, "vn"},
                        {"tostring", obj_tostring, 1, "."}});
    fill(v, OT_CLASS, {{"getattributes", cls_getattributes, 2, "y."}, {"setattributes", cls_setattributes, 3, "y.."},
                       {"rawget", obj_rawget, 2, "y"}, {"rawset", obj_rawset, 3, "y"}, {"rawin", obj_rawin, 2, "y"},
                       {"weakref", obj_weakref, 1, nullptr}, {"tostring", obj_tostring, 1, "."},
                       {"newmember", cls_newmember, -3, "y"}, {"rawnewmember", cls_rawnewmember, -3, "y"},
                       {"instance", cls_instance, 1, "y"}, {"getbase", cls_getbase, 1, "y"}});
    fill(v, OT_INSTANCE, {{"getclass", inst_getclass, 1, "x"}, {"rawget", obj_rawget, 2, "x"},
                          {"rawset", obj_rawset, 3, "x"}, {"rawin", obj_rawin, 2, "x"},
                          {"weakref", obj_weakref, 1, nullptr}, {"tostring", obj_tostring, 1, "."}});
    fill(v, OT_WEAKREF, {{"ref", weak_ref, 1, "r"}, {"weakref", obj_weakref, 1, nullptr},
                         {"tostring", obj_tostring, 1, "."}});
}

void registerBaseLib(VM *v)
{
    SharedState *ss = v->shared;
    Table *root = ss->root.as<Table>();
    // registered in the reference's order: it decides where colliding names sit in the root table
    static const Method globals[] = {
        {"seterrorhandler", base_seterrorhandler, 2, nullptr},
        {"setdebughook", base_setdebughook, 2, nullptr},
        {"enabledebuginfo", base_dummy, 2, nullptr},
        {"getstackinfos", base_getstackinfos, 2, ".n"},
        {"getroottable", base_getroottable, 1, nullptr},
        {"setroottable", base_setroottable, 2, nullptr},
        {"getconsttable", base_getconsttable, 1, nullptr},
        {"setconsttable", base_setconsttable, 2, nullptr},
        {"assert", base_assert, 2, nullptr},
        {"print", base_print, 2, nullptr},
        {"error", base_error, 2, nullptr},
        {"compilestring", base_compilestring, -2, ".ss"},
        {"newthread", base_newthread, 2, ".c"},
        {"suspend", base_suspend, -1, nullptr},
        {"array", base_array, -2, ".n"},
        {"type", base_type, 2, nullptr},
        {"callee", base_callee, 0, nullptr},
        {"dummy", base_dummy, 0, nullptr},
        {"collectgarbage", base_collectgarbage, 0, nullptr},
        {"resurrectunreachable", base_resurrectunreachable, 0, nullptr},
    };
    for (const Method &m : globals)
        root->set(str(ss, m.name), newNative(v, m.fn, m.name, m.nparams, m.mask));
    root->set(str(ss, "_version_"), str(ss, SQUIRREL_VERSION));
    root->set(str(ss, "_versionnumber_"), Value::integer(SQUIRREL_VERSION_NUMBER));
    root->set(str(ss, "_intsize_"), Value::integer(4));
    root->set(str(ss, "_floatsize_"), Value::integer(4));
    root->set(str(ss, "_charsize_"), Value::integer(1));
}

} // namespace sq
