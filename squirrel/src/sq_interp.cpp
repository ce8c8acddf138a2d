// Interpreter: evaluates the syntax tree; calls, frames, tail calls and generators live here.
#include "sq_fiber.h"
#include "sq_nodes.h"

#include <algorithm>

namespace sq {

namespace {

inline bool raise(Ctx &c, const Node *at)
{
    c.frame->at = at;
    raised(c.vm);
    return false;
}

// Deeply nested expressions recurse here; they must end in a script error, not a crash.
inline bool deepEnough(Ctx &c, const Node *at)
{
    if (fiberStackOk())
        return false;
    fail(c.vm, "stack overflow");
    raise(c, at);
    return true;
}

inline const Value &slotValue(const Value &v)
{
    return v.type() == OT_OUTER ? v.as<Outer>()->value : v;
}

inline void storeSlot(Value &slot, Value v)
{
    if (slot.type() == OT_OUTER)
        slot.as<Outer>()->value = std::move(v);
    else
        slot = std::move(v);
}

// A fresh variable each time its declaration runs; a captured one gets a fresh shared box.
inline void declareSlot(VM *vm, Value &slot, const VarDecl *d, Value v)
{
    if (d->captured) {
        auto *o = new Outer;
        track(vm->shared, o);
        o->value = std::move(v);
        slot = Value(o);
    } else {
        slot = std::move(v);
    }
}

bool callClosure(VM *vm, Closure *cl, int base, int nargs, Value &out);

inline Value *hintedSlot(Table &t, const Value &key, int &hint)
{
    size_t n = size_t(unsigned(hint));
    if (n < t.nodes.size()) {
        Table::Node &nd = t.nodes[n];
        if (nd.key._unVal.pRefCounted == key._unVal.pRefCounted && nd.key._type == key._type)
            return &nd.val;
    }
    int f = t.find(key);
    if (f < 0)
        return nullptr;
    hint = f;
    return &t.nodes[size_t(f)].val;
}

// What a string key reads directly in an instance or a table; null when the general lookup must decide
// (not there, weak references, other kinds of object).
inline const Value *fastMember(const Value &obj, const Value &key, const NameHint &h)
{
    const Value *p = nullptr;
    if (obj.type() == OT_INSTANCE) {
        Instance *in = obj.as<Instance>();
        Class *k = in->klass();
        if (const Value *idx = hintedSlot(k->fieldIndex, key, h.field))
            p = &in->values[size_t(idx->i())];
        else
            p = hintedSlot(k->members, key, h.member);
    } else if (obj.type() == OT_TABLE) {
        p = hintedSlot(*obj.as<Table>(), key, h.field);
    }
    return p && p->type() != OT_WEAKREF ? p : nullptr;
}

// A method of a value whose members are its type's default delegate (strings, arrays, numbers).
inline const Value *fastDelegated(VM *vm, const Value &obj, const Value &key, const NameHint &h)
{
    switch (obj.type()) {
    case OT_STRING:
    case OT_ARRAY:
    case OT_INTEGER:
    case OT_FLOAT: {
        const Value &d = vm->shared->delegates[typeSlot(obj.type())];
        return d.type() == OT_TABLE ? hintedSlot(*d.as<Table>(), key, h.member) : nullptr;
    }
    default: return nullptr;
    }
}

// The slot an assignment to a string key writes directly: an instance field or an existing table slot.
inline Value *fastField(const Value &obj, const Value &key, const NameHint &h)
{
    if (obj.type() == OT_INSTANCE) {
        Instance *in = obj.as<Instance>();
        if (const Value *idx = hintedSlot(in->klass()->fieldIndex, key, h.field))
            return &in->values[size_t(idx->i())];
    } else if (obj.type() == OT_TABLE) {
        return hintedSlot(*obj.as<Table>(), key, h.field);
    }
    return nullptr;
}

} // namespace

bool makeClosure(Ctx &c, FuncProto *p, const std::shared_ptr<CompileUnit> &unit, Value &out)
{
    auto *cl = new Closure;
    track(c.vm->shared, cl);
    out = Value(cl);
    cl->proto = p;
    cl->unit = unit;
    cl->root = c.closure->root;
    for (const Capture &cap : p->captures) {
        if (cap.fromLocal) {
            Value &slot = c.slots[cap.index];
            if (slot.type() != OT_OUTER) {
                auto *o = new Outer;
                track(c.vm->shared, o);
                o->value = std::move(slot);
                slot = Value(o);
            }
            cl->outers.push_back(slot);
        } else {
            cl->outers.push_back(c.closure->outers[cap.index]);
        }
    }
    for (Expr *d : p->defaultExprs) {
        Value v;
        if (!d->eval(c, v))
            return false;
        cl->defaults.push_back(std::move(v));
    }
    return true;
}

Value closureFromProto(VM *vm, FuncProto *p, const std::shared_ptr<CompileUnit> &unit)
{
    auto *cl = new Closure;
    track(vm->shared, cl);
    cl->proto = p;
    cl->unit = unit;
    cl->root = vm->shared->root;
    cl->defaults.resize(p->defaultExprs.size());
    return Value(cl);
}

Flow runBody(Ctx &c, const FuncProto *p)
{
    return p->body->exec(c);
}

// expressions

bool Expr::test(Ctx &c, bool &result) const
{
    Value v;
    if (!eval(c, v))
        return false;
    result = v.truthy();
    return true;
}

bool Expr::run(Ctx &c) const
{
    Value v;
    return eval(c, v);
}

bool ELiteral::eval(Ctx &, Value &out) const
{
    out = v;
    return true;
}

bool ELocal::eval(Ctx &c, Value &out) const
{
    out = slotValue(c.slots[slot]);
    return true;
}

bool EOuter::eval(Ctx &c, Value &out) const
{
    out = c.closure->outers[idx].as<Outer>()->value;
    return true;
}

bool EGlobal::eval(Ctx &c, Value &out) const
{
    if (const Value *p = fastMember(c.slots[0], name, hint)) {
        out = *p;
        return true;
    }
    if (!get(c.vm, c.slots[0], name, out, &c.closure->root))
        return raise(c, this);
    return true;
}

bool ERoot::eval(Ctx &c, Value &out) const
{
    if (!get(c.vm, c.closure->root, name, out))
        return raise(c, this);
    return true;
}

bool ERootTable::eval(Ctx &c, Value &out) const
{
    out = c.closure->root;
    return true;
}

bool EBase::eval(Ctx &c, Value &out) const
{
    out = c.closure->base;
    if (out.type() == OT_CLASS)
        out = out.as<Class>()->base;
    return true;
}

bool EGet::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    Value o, k;
    if (!obj->eval(c, o) || !key->eval(c, k))
        return false;
    if (o.type() == OT_ARRAY && k.type() == OT_INTEGER) {  // the common case, without the generic lookup
        const auto &items = o.as<Array>()->items;
        if (unsigned(k.i()) < items.size() && items[size_t(k.i())].type() != OT_WEAKREF) {
            out = items[size_t(k.i())];
            return true;
        }
    } else if (k.type() == OT_STRING) {
        if (const Value *p = fastMember(o, k, hint)) {
            out = *p;
            return true;
        }
    }
    if (!get(c.vm, o, k, out))
        return raise(c, this);
    return true;
}

bool ECall::prepare(Ctx &c, int &base) const
{
    VM *vm = c.vm;
    if (deepEnough(c, this))
        return false;
    base = vm->top;
    if (base + 2 > vm->capacity)
        return prepareSlow(c, base);
    // callee and this are produced in their stack slots
    Value *callee = new (&vm->stack[base]) Value();
    Value *self = new (&vm->stack[base + 1]) Value();
    vm->top = base + 2;
    if (kind == MEMBER || kind == BASE_MEMBER) {
        auto *g = static_cast<const EGet *>(fn);
        Value kt;
        if (!g->obj->eval(c, *self)) {
            stackPop(vm, vm->top - base);
            return false;
        }
        const Value *k = g->key->simple == Expr::LITERAL ? &static_cast<const ELiteral *>(g->key)->v : &kt;
        if (k == &kt && !g->key->eval(c, kt)) {
            stackPop(vm, vm->top - base);
            return false;
        }
        const Value *p = nullptr;
        if (k->type() == OT_STRING && !(p = fastMember(*self, *k, hint)))
            p = fastDelegated(vm, *self, *k, hint);
        if (p) {
            *callee = *p;
        } else if (!get(vm, *self, *k, *callee)) {
            stackPop(vm, vm->top - base);
            return raise(c, g);
        }
        if (kind == BASE_MEMBER)
            *self = c.slots[0];
    } else if (kind == GLOBAL) {
        auto *gl = static_cast<const EGlobal *>(fn);
        if (const Value *p = fastMember(c.slots[0], gl->name, hint)) {
            *callee = *p;
        } else if (!get(vm, c.slots[0], gl->name, *callee, &c.closure->root)) {
            stackPop(vm, vm->top - base);
            return raise(c, gl);
        }
        *self = c.slots[0];
    } else {
        if (!fn->eval(c, *callee)) {
            stackPop(vm, vm->top - base);
            return false;
        }
        *self = kind == ROOT ? c.closure->root : c.slots[0];  // ::f() runs with the root table as this
    }
    return pushArgs(c, base);
}

bool ECall::prepareSlow(Ctx &c, int &base) const
{
    VM *vm = c.vm;
    Value callee;
    Value self;
    if (kind == MEMBER || kind == BASE_MEMBER) {
        auto *g = static_cast<const EGet *>(fn);
        Value k;
        if (!g->obj->eval(c, self) || !g->key->eval(c, k))
            return false;
        const Value *p = nullptr;
        if (k.type() == OT_STRING && !(p = fastMember(self, k, hint)))
            p = fastDelegated(vm, self, k, hint);
        if (p)
            callee = *p;
        else if (!get(vm, self, k, callee))
            return raise(c, g);
        if (kind == BASE_MEMBER)
            self = c.slots[0];
    } else if (kind == GLOBAL) {
        auto *gl = static_cast<const EGlobal *>(fn);
        if (const Value *p = fastMember(c.slots[0], gl->name, hint))
            callee = *p;
        else if (!get(vm, c.slots[0], gl->name, callee, &c.closure->root))
            return raise(c, gl);
        self = c.slots[0];
    } else {
        if (!fn->eval(c, callee))
            return false;
        self = kind == ROOT ? c.closure->root : c.slots[0];  // ::f() runs with the root table as this
    }
    base = vm->top;
    if (!stackPush(vm, callee) || !stackPush(vm, self)) {
        stackPop(vm, vm->top - base);
        return raise(c, this);
    }
    return pushArgs(c, base);
}

bool ECall::pushArgs(Ctx &c, int base) const
{
    VM *vm = c.vm;
    for (Expr *a : args) {
        if (vm->top < vm->capacity) {  // evaluated straight into its stack slot
            Value *slot = new (&vm->stack[vm->top++]) Value();
            if (!a->eval(c, *slot)) {
                stackPop(vm, vm->top - base);
                return false;
            }
            continue;
        }
        Value v;
        if (!a->eval(c, v)) {
            stackPop(vm, vm->top - base);
            return false;
        }
        if (!stackPush(vm, v)) {
            stackPop(vm, vm->top - base);
            return raise(c, this);
        }
    }
    return true;
}

bool ECall::eval(Ctx &c, Value &out) const
{
    int base;
    if (!prepare(c, base))
        return false;
    VM *vm = c.vm;
    c.frame->at = this;
    Value callee = std::move(vm->stack[base]);
    // the callee slot becomes part of the caller's temporaries; arguments start at base+1
    bool ok = callStack(vm, callee, base + 1, vm->top - base - 1, out);
    stackPop(vm, vm->top - base);
    if (!ok)
        return raise(c, this);
    return true;
}

// A local or literal operand read in place; anything else evaluated into `tmp`.
inline const Value *operand(Ctx &c, const Expr *e, Value &tmp)
{
    switch (e->simple) {
    case Expr::LOCAL: return &slotValue(c.slots[static_cast<const ELocal *>(e)->slot]);
    case Expr::LITERAL: return &static_cast<const ELiteral *>(e)->v;
    default: return e->eval(c, tmp) ? &tmp : nullptr;
    }
}

bool EBinary::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    Value ta, tb;
    const Value *pa, *pb;
    if (a->simple == Expr::LOCAL) {
        // a local left operand is read where it lives, after the right one, which may assign it
        if (!(pb = operand(c, b, tb)))
            return false;
        pa = operand(c, a, ta);
    } else {
        if (!(pa = operand(c, a, ta)) || !(pb = operand(c, b, tb)))
            return false;
    }
    return apply(c, *pa, *pb, out);
}

bool EBinary::apply(Ctx &c, const Value &x, const Value &y, Value &out) const
{
    VM *vm = c.vm;
    switch (op) {
    case OP_ADD:
        if (x.type() == OT_INTEGER && y.type() == OT_INTEGER) {
            out = Value::integer(int(unsigned(x.i()) + unsigned(y.i())));
            return true;
        }
        break;
    case OP_SUB:
        if (x.type() == OT_INTEGER && y.type() == OT_INTEGER) {
            out = Value::integer(int(unsigned(x.i()) - unsigned(y.i())));
            return true;
        }
        break;
    case OP_LT:
    case OP_LE:
    case OP_GT:
    case OP_GE:
    case OP_CMP3: {
        int r;
        if (x.type() == OT_INTEGER && y.type() == OT_INTEGER)
            r = x.i() < y.i() ? -1 : x.i() > y.i() ? 1 : 0;
        else if (!compare(vm, x, y, r))
            return raise(c, this);
        switch (op) {
        case OP_LT: out = Value::boolean(r < 0); break;
        case OP_LE: out = Value::boolean(r <= 0); break;
        case OP_GT: out = Value::boolean(r > 0); break;
        case OP_GE: out = Value::boolean(r >= 0); break;
        default: out = Value::integer(r); break;
        }
        return true;
    }
    case OP_BAND:
    case OP_BOR:
    case OP_BXOR:
    case OP_SHL:
    case OP_SHR:
    case OP_USHR:
        if (x.type() == OT_INTEGER && y.type() == OT_INTEGER) {
            int u = x.i(), v = y.i();
            unsigned s = unsigned(v) & 31;
            switch (op) {
            case OP_BAND: out = Value::integer(u & v); break;
            case OP_BOR: out = Value::integer(u | v); break;
            case OP_BXOR: out = Value::integer(u ^ v); break;
            case OP_SHL: out = Value::integer(int(unsigned(u) << s)); break;
            case OP_SHR: out = Value::integer(u >> s); break;
            default: out = Value::integer(int(unsigned(u) >> s)); break;
            }
            return true;
        }
        break;
    case OP_EQ: out = Value::boolean(equals(x, y)); return true;
    case OP_NE: out = Value::boolean(!equals(x, y)); return true;
    case OP_IN: {
        Value tmp;
        out = Value::boolean(rawContains(vm, y, x, tmp));
        return true;
    }
    case OP_INSTANCEOF:
        if (y.type() != OT_CLASS) {
            fail(vm, "cannot apply instanceof between a %s and a %s", typeName(y.type()), typeName(x.type()));
            return raise(c, this);
        }
        out = Value::boolean(instanceOf(x, y));
        return true;
    default:
        break;
    }
    bool ok = op <= OP_MOD ? arith(vm, op, x, y, out) : bitwise(vm, op, x, y, out);
    if (!ok)
        return raise(c, this);
    return true;
}

namespace {

inline void setInt(Value &out, int v)
{
    if (isRef(out.type()))
        out.release();
    out._type = OT_INTEGER;
    out._unVal.pRefCounted = nullptr;
    out._unVal.nInteger = v;
}

inline void setBool(Value &out, bool v)
{
    if (isRef(out.type()))
        out.release();
    out._type = OT_BOOL;
    out._unVal.pRefCounted = nullptr;
    out._unVal.bBool = v ? 1 : 0;
}

// How a specialised binary node reads an operand.
enum OperandKind { K_ANY, K_LOCAL, K_LITERAL };

template <int OP> constexpr bool isComparison()
{
    return OP == OP_EQ || OP == OP_NE || OP == OP_LT || OP == OP_LE || OP == OP_GT || OP == OP_GE;
}

template <int OP> inline int intResult(int x, int y)
{
    unsigned s = unsigned(y) & 31;
    switch (OP) {
    case OP_ADD: return int(unsigned(x) + unsigned(y));
    case OP_SUB: return int(unsigned(x) - unsigned(y));
    case OP_MUL: return int(unsigned(x) * unsigned(y));
    case OP_BAND: return x & y;
    case OP_BOR: return x | y;
    case OP_BXOR: return x ^ y;
    case OP_SHL: return int(unsigned(x) << s);
    case OP_SHR: return x >> s;
    case OP_USHR: return int(unsigned(x) >> s);
    case OP_EQ: return x == y;
    case OP_NE: return x != y;
    case OP_LT: return x < y;
    case OP_LE: return x <= y;
    case OP_GT: return x > y;
    case OP_GE: return x >= y;
    }
    return 0;
}

struct EBinFast : EBinary {
    int sa = 0, sb = 0;           // slots of local operands
    const Value *lit = nullptr;   // a literal right operand, read in place
};

// Integer operands take the inline path; anything else goes to the general operator.
template <int OP, int KA, int KB> struct EBinKinds final : EBinFast {

    template <bool TEST> bool run2(Ctx &c, Value *out, bool *result) const
    {
        if constexpr (KA == K_ANY || KB == K_ANY) {
            if (deepEnough(c, this))
                return false;
        }
        Value ta, tb;
        const Value *pa, *pb;
        if constexpr (KA == K_ANY) {
            if (!a->eval(c, ta))
                return false;
            pa = &ta;
        }
        if constexpr (KB == K_LOCAL) {
            pb = &slotValue(c.slots[sb]);
        } else if constexpr (KB == K_LITERAL) {
            pb = lit;
        } else {
            if (!b->eval(c, tb))
                return false;
            pb = &tb;
        }
        if constexpr (KA == K_LOCAL)
            pa = &slotValue(c.slots[sa]);  // after the right operand, which may assign it
        if (pa->type() == OT_INTEGER && pb->type() == OT_INTEGER) {
            int r = intResult<OP>(pa->i(), pb->i());
            if constexpr (TEST)
                *result = r != 0;
            else if constexpr (isComparison<OP>())
                setBool(*out, r != 0);
            else
                setInt(*out, r);
            return true;
        }
        if constexpr (TEST) {
            Value v;
            if (!apply(c, *pa, *pb, v))
                return false;
            *result = v.truthy();
            return true;
        } else {
            return apply(c, *pa, *pb, *out);
        }
    }
    bool eval(Ctx &c, Value &out) const override { return run2<false>(c, &out, nullptr); }
    bool test(Ctx &c, bool &result) const override { return run2<true>(c, nullptr, &result); }
};

template <int OP, int KA> EBinFast *binaryFor(int kb)
{
    switch (kb) {
    case K_LOCAL: return new EBinKinds<OP, KA, K_LOCAL>;
    case K_LITERAL: return new EBinKinds<OP, KA, K_LITERAL>;
    default: return new EBinKinds<OP, KA, K_ANY>;
    }
}

template <int OP> EBinFast *binaryFor(int ka, int kb)
{
    return ka == K_LOCAL ? binaryFor<OP, K_LOCAL>(kb) : binaryFor<OP, K_ANY>(kb);
}

int operandKind(const Expr *e)
{
    switch (e->simple) {
    case Expr::LOCAL: return K_LOCAL;
    case Expr::LITERAL: return K_LITERAL;
    default: return K_ANY;
    }
}

} // namespace

EBinary *makeBinary(int op, Expr *a, Expr *b)
{
    int ka = operandKind(a) == K_LOCAL ? K_LOCAL : K_ANY;
    int kb = operandKind(b);
    EBinFast *n;
    switch (op) {
    case OP_ADD: n = binaryFor<OP_ADD>(ka, kb); break;
    case OP_SUB: n = binaryFor<OP_SUB>(ka, kb); break;
    case OP_MUL: n = binaryFor<OP_MUL>(ka, kb); break;
    case OP_BAND: n = binaryFor<OP_BAND>(ka, kb); break;
    case OP_BOR: n = binaryFor<OP_BOR>(ka, kb); break;
    case OP_BXOR: n = binaryFor<OP_BXOR>(ka, kb); break;
    case OP_SHL: n = binaryFor<OP_SHL>(ka, kb); break;
    case OP_SHR: n = binaryFor<OP_SHR>(ka, kb); break;
    case OP_USHR: n = binaryFor<OP_USHR>(ka, kb); break;
    case OP_EQ: n = binaryFor<OP_EQ>(ka, kb); break;
    case OP_NE: n = binaryFor<OP_NE>(ka, kb); break;
    case OP_LT: n = binaryFor<OP_LT>(ka, kb); break;
    case OP_LE: n = binaryFor<OP_LE>(ka, kb); break;
    case OP_GT: n = binaryFor<OP_GT>(ka, kb); break;
    case OP_GE: n = binaryFor<OP_GE>(ka, kb); break;
    default: {
        auto *g = new EBinary;
        g->op = op;
        g->a = a;
        g->b = b;
        return g;
    }
    }
    n->op = op;
    n->a = a;
    n->b = b;
    if (ka == K_LOCAL)
        n->sa = static_cast<const ELocal *>(a)->slot;
    if (kb == K_LOCAL)
        n->sb = static_cast<const ELocal *>(b)->slot;
    if (kb == K_LITERAL)
        n->lit = &static_cast<const ELiteral *>(b)->v;
    return n;
}

bool EAnd::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    if (!a->eval(c, out))
        return false;
    if (!out.truthy())
        return true;
    return b->eval(c, out);
}

bool EAnd::test(Ctx &c, bool &result) const
{
    if (deepEnough(c, this))
        return false;
    if (!a->test(c, result))
        return false;
    if (!result)
        return true;
    return b->test(c, result);
}

bool EOr::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    if (!a->eval(c, out))
        return false;
    if (out.truthy())
        return true;
    return b->eval(c, out);
}

bool EOr::test(Ctx &c, bool &result) const
{
    if (deepEnough(c, this))
        return false;
    if (!a->test(c, result))
        return false;
    if (result)
        return true;
    return b->test(c, result);
}

bool ETernary::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    bool t;
    if (!cond->test(c, t))
        return false;
    return t ? a->eval(c, out) : b->eval(c, out);
}

bool EUnary::test(Ctx &c, bool &result) const
{
    if (op != U_NOT)
        return Expr::test(c, result);
    if (deepEnough(c, this))
        return false;
    if (!a->test(c, result))
        return false;
    result = !result;
    return true;
}

bool EUnary::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    Value v;
    if (!a->eval(c, v))
        return false;
    VM *vm = c.vm;
    switch (op) {
    case U_NEG:
        if (!negate(vm, v, out))
            return raise(c, this);
        return true;
    case U_NOT: out = Value::boolean(!v.truthy()); return true;
    case U_BITNOT:
        if (v.type() != OT_INTEGER) {
            fail(vm, "attempt to perform a bitwise op on a %s", typeName(v.type()));
            return raise(c, this);
        }
        out = Value::integer(~v.i());
        return true;
    case U_TYPEOF:
        if (!typeOf(vm, v, out))
            return raise(c, this);
        return true;
    case U_CLONE:
        if (!cloneValue(vm, v, out))
            return raise(c, this);
        return true;
    case U_RESUME:
        if (v.type() != OT_GENERATOR) {
            fail(vm, "trying to resume a '%s',only genenerator can be resumed", typeName(v.type()));
            return raise(c, this);
        }
        c.frame->at = this;
        if (!resumeGenerator(vm, v.as<Generator>(), out)) {
            if (vm->aborting)
                return false;
            return raise(c, this);
        }
        return true;
    }
    return false;
}

bool EDelete::eval(Ctx &c, Value &out) const
{
    Value o, k;
    if (!obj->eval(c, o) || !key->eval(c, k))
        return false;
    if (!deleteSlot(c.vm, o, k, out))
        return raise(c, this);
    return true;
}

namespace {

bool readTarget(Ctx &c, const Target &t, const Value &o, const Value &k, Value &out, const Node *at)
{
    switch (t.kind) {
    case Target::LOCAL: out = slotValue(c.slots[t.idx]); return true;
    case Target::OUTER: out = c.closure->outers[t.idx].as<Outer>()->value; return true;
    case Target::MEMBER:
        if (const Value *p = k.type() == OT_STRING ? fastMember(o, k, t.hint) : nullptr) {
            out = *p;
            return true;
        }
        if (!get(c.vm, o, k, out))
            return raise(c, at);
        return true;
    case Target::GLOBAL:
        if (const Value *p = fastMember(c.slots[0], t.name, t.hint)) {
            out = *p;
            return true;
        }
        if (!get(c.vm, c.slots[0], t.name, out, &c.closure->root))
            return raise(c, at);
        return true;
    case Target::ROOT:
        if (!get(c.vm, c.closure->root, t.name, out))
            return raise(c, at);
        return true;
    }
    return false;
}

bool writeTarget(Ctx &c, const Target &t, const Value &o, const Value &k, const Value &v, bool slot, const Node *at)
{
    switch (t.kind) {
    case Target::LOCAL: storeSlot(c.slots[t.idx], v); return true;
    case Target::OUTER: c.closure->outers[t.idx].as<Outer>()->value = v; return true;
    case Target::MEMBER:
        if (!slot && k.type() == OT_STRING) {
            if (Value *p = fastField(o, k, t.hint)) {
                *p = v;
                return true;
            }
        }
        if (!(slot ? newSlot(c.vm, o, k, v, false) : set(c.vm, o, k, v)))
            return raise(c, at);
        return true;
    case Target::GLOBAL:
        if (!slot) {
            if (Value *p = fastField(c.slots[0], t.name, t.hint)) {
                *p = v;
                return true;
            }
        }
        if (!(slot ? newSlot(c.vm, c.slots[0], t.name, v, false) : set(c.vm, c.slots[0], t.name, v, &c.closure->root)))
            return raise(c, at);
        return true;
    case Target::ROOT:
        if (!(slot ? newSlot(c.vm, c.closure->root, t.name, v, false) : set(c.vm, c.closure->root, t.name, v)))
            return raise(c, at);
        return true;
    }
    return false;
}

bool evalTargetParts(Ctx &c, const Target &t, Value &o, Value &k)
{
    if (t.kind != Target::MEMBER)
        return true;
    return t.obj->eval(c, o) && t.key->eval(c, k);
}

} // namespace

bool EAssign::eval(Ctx &c, Value &out) const
{
    if (deepEnough(c, this))
        return false;
    if (op == A_SET && t.kind == Target::LOCAL) {
        if (!rhs->eval(c, out))
            return false;
        storeSlot(c.slots[t.idx], out);
        return true;
    }
    Value o, k;
    if (!evalTargetParts(c, t, o, k))
        return false;
    if (op == A_SET || op == A_NEWSLOT) {
        if (!rhs->eval(c, out))
            return false;
        if (op == A_NEWSLOT && t.kind == Target::MEMBER && o.type() == OT_CLASS && out.type() == OT_CLOSURE &&
            !out.as<Closure>()->base.o())
            out.as<Closure>()->base = o;
        return writeTarget(c, t, o, k, out, op == A_NEWSLOT, this);
    }
    // the target is read after the right-hand side, which may have changed it
    Value cur, r;
    if (!rhs->eval(c, r) || !readTarget(c, t, o, k, cur, this))
        return false;
    if (!arith(c.vm, op - A_ADD + OP_ADD, cur, r, out))
        return raise(c, this);
    return writeTarget(c, t, o, k, out, false, this);
}

bool EAssign::run(Ctx &c) const
{
    if ((t.kind != Target::LOCAL && t.kind != Target::OUTER) || op == A_NEWSLOT) {
        Value v;
        return eval(c, v);
    }
    if (deepEnough(c, this))
        return false;
    Value r;
    if (!rhs->eval(c, r))
        return false;
    // the variable is read after the right-hand side, which may have changed it
    Value *p;
    if (t.kind == Target::LOCAL) {
        Value &s = c.slots[t.idx];
        p = s.type() == OT_OUTER ? &s.as<Outer>()->value : &s;
    } else {
        p = &c.closure->outers[t.idx].as<Outer>()->value;
    }
    if (op == A_SET) {
        *p = std::move(r);
        return true;
    }
    if (p->type() == OT_INTEGER && r.type() == OT_INTEGER && op <= A_MUL) {
        unsigned x = unsigned(p->i()), y = unsigned(r.i());
        p->_unVal.nInteger = int(op == A_ADD ? x + y : op == A_SUB ? x - y : x * y);
        return true;
    }
    Value cur = *p, nv;
    if (!arith(c.vm, op - A_ADD + OP_ADD, cur, r, nv))
        return raise(c, this);
    *p = std::move(nv);
    return true;
}

bool EIncDec::run(Ctx &c) const
{
    if (t.kind == Target::LOCAL) {
        Value &s = c.slots[t.idx];
        Value *p = s.type() == OT_OUTER ? &s.as<Outer>()->value : &s;
        if (p->type() == OT_INTEGER) {
            p->_unVal.nInteger = int(unsigned(p->i()) + unsigned(delta));
            return true;
        }
    }
    Value v;
    return eval(c, v);
}

bool EIncDec::eval(Ctx &c, Value &out) const
{
    if (t.kind == Target::LOCAL) {
        Value &s = c.slots[t.idx];
        Value *p = s.type() == OT_OUTER ? &s.as<Outer>()->value : &s;
        if (p->type() == OT_INTEGER) {
            int old = p->i();
            p->_unVal.nInteger = int(unsigned(old) + unsigned(delta));
            out = prefix ? *p : Value::integer(old);
            return true;
        }
    }
    Value o, k;
    if (!evalTargetParts(c, t, o, k))
        return false;
    Value cur, nv;
    if (!readTarget(c, t, o, k, cur, this))
        return false;
    if (!arith(c.vm, OP_ADD, cur, Value::integer(delta), nv))
        return raise(c, this);
    if (!writeTarget(c, t, o, k, nv, false, this))
        return false;
    out = prefix ? nv : cur;
    return true;
}

bool EArray::eval(Ctx &c, Value &out) const
{
    Array *a = newArray(c.vm, 0);
    out = Value(a);
    a->items.reserve(items.size());
    for (Expr *e : items) {
        Value v;
        if (!e->eval(c, v))
            return false;
        a->items.push_back(std::move(v));
    }
    chargeArray(a);
    return true;
}

bool ETable::eval(Ctx &c, Value &out) const
{
    Table *t = newTable(c.vm);
    out = Value(t);
    t->presize(keys.size());
    for (size_t i = 0; i < keys.size(); i++) {
        Value k, v;
        if (!keys[i]->eval(c, k) || !vals[i]->eval(c, v))
            return false;
        if (k.isNull()) {
            fail(c.vm, "null cannot be used as index");
            return raise(c, this);
        }
        t->set(k, v);
    }
    return true;
}

bool EFunc::eval(Ctx &c, Value &out) const
{
    return makeClosure(c, proto, c.closure->unit, out);
}

bool EClass::eval(Ctx &c, Value &out) const
{
    VM *vm = c.vm;
    Value b;
    if (base) {
        if (!base->eval(c, b))
            return false;
        if (b.type() != OT_CLASS) {
            fail(vm, "trying to inherit from a %s", typeName(b.type()));
            return raise(c, this);
        }
    }
    Value at;
    if (attrs && !attrs->eval(c, at))
        return false;
    auto *cls = new Class;
    track(vm->shared, cls);
    out = Value(cls);
    cls->attributes = at;
    if (b.type() == OT_CLASS) {
        Class *bc = b.as<Class>();
        cls->base = b;
        for (auto &n : bc->members.nodes)
            if (!n.key.isNull())
                cls->members.set(n.key, n.val);
        for (auto &n : bc->fieldIndex.nodes)
            if (!n.key.isNull())
                cls->fieldIndex.set(n.key, n.val);
        for (auto &n : bc->memberAttrs.nodes)
            if (!n.key.isNull())
                cls->memberAttrs.set(n.key, n.val);
        cls->defaults = bc->defaults;
        cls->constructor = bc->constructor;
        cls->udsize = bc->udsize;
        for (int m = 0; m < MT_COUNT; m++)
            cls->metas[m] = bc->metas[m];
        const Value &inh = bc->metas[MT_INHERITED];
        if (!inh.isNull()) {
            Value r;
            if (!call(vm, inh, out, &at, 1, r))
                return raise(c, this);
        }
    }
    for (const Member &m : members) {
        Value k, v, a;
        if (!m.key->eval(c, k) || !m.val->eval(c, v))
            return false;
        if (m.attrs && !m.attrs->eval(c, a))
            return false;
        if (v.type() == OT_CLOSURE && !v.as<Closure>()->base.o())
            v.as<Closure>()->base = out;
        Value mm = cls->metas[MT_NEWMEMBER];
        if (!mm.isNull()) {
            Value args[4] = {k, v, a, Value::boolean(m.isStatic)}, r;
            if (!callMeta(vm, mm, out, args, 4, r))
                return raise(c, this);
            continue;
        }
        if (!classNewMember(vm, cls, k, v, a, m.isStatic))
            return raise(c, this);
    }
    return true;
}

bool EComma::eval(Ctx &c, Value &out) const
{
    for (Expr *e : items)
        if (!e->eval(c, out))
            return false;
    return true;
}

// statements

Flow SBlock::exec(Ctx &c) const
{
    if (deepEnough(c, this))
        return F_ERROR;
    for (Stmt *s : body) {
        Flow f = s->exec(c);
        if (f != F_NORMAL)
            return f;
    }
    return F_NORMAL;
}

Flow SExpr::exec(Ctx &c) const
{
    return e->run(c) ? F_NORMAL : F_ERROR;
}

Flow SLocal::exec(Ctx &c) const
{
    Value v;
    if (init && !init->eval(c, v))
        return F_ERROR;
    declareSlot(c.vm, c.slots[decl->slot], decl, std::move(v));
    return F_NORMAL;
}

Flow SIf::exec(Ctx &c) const
{
    bool t;
    if (!cond->test(c, t))
        return F_ERROR;
    if (t)
        return then->exec(c);
    return otherwise ? otherwise->exec(c) : F_NORMAL;
}

Flow SWhile::exec(Ctx &c) const
{
    for (;;) {
        if (!spend(c.vm)) {
            raise(c, this);
            return F_ERROR;
        }
        bool t;
        if (!cond->test(c, t))
            return F_ERROR;
        if (!t)
            return F_NORMAL;
        Flow f = body->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        if (f != F_NORMAL && f != F_CONTINUE)
            return f;
    }
}

Flow SDoWhile::exec(Ctx &c) const
{
    for (;;) {
        if (!spend(c.vm)) {
            raise(c, this);
            return F_ERROR;
        }
        Flow f = body->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        if (f != F_NORMAL && f != F_CONTINUE)
            return f;
        bool t;
        if (!cond->test(c, t))
            return F_ERROR;
        if (!t)
            return F_NORMAL;
    }
}

Flow SFor::exec(Ctx &c) const
{
    if (init) {
        Flow f = init->exec(c);
        if (f != F_NORMAL)
            return f;
    }
    for (;;) {
        if (!spend(c.vm)) {
            raise(c, this);
            return F_ERROR;
        }
        if (cond) {
            bool t;
            if (!cond->test(c, t))
                return F_ERROR;
            if (!t)
                return F_NORMAL;
        }
        Flow f = body->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        if (f != F_NORMAL && f != F_CONTINUE)
            return f;
        if (step && !step->run(c))
            return F_ERROR;
    }
}

Flow SForeach::exec(Ctx &c) const
{
    Value cont;
    if (!container->eval(c, cont))
        return F_ERROR;
    VM *vm = c.vm;
    Value &iter = c.slots[iterSlot];
    iter = Value();
    // once the loop is left its slots go to the next temporaries in the reference, so nothing stays
    // held by them (a table they held can be collected, a weak reference to it goes null)
    struct Release {
        Ctx &c;
        int k, v, i;
        ~Release() { c.slots[k] = c.slots[v] = c.slots[i] = Value(); }
    } release{c, key->slot, val->slot, iterSlot};
    // the loop variables are declared once; every iteration assigns them
    declareSlot(c.vm, c.slots[key->slot], key, Value());
    declareSlot(c.vm, c.slots[val->slot], val, Value());
    // a plain local is read again at every step: assigning it inside the loop changes what is iterated
    const ELocal *local = container->simple == Expr::LOCAL ? static_cast<const ELocal *>(container) : nullptr;
    for (;;) {
        if (!spend(c.vm)) {
            raise(c, this);
            return F_ERROR;
        }
        if (local) {
            const Value &now = slotValue(c.slots[local->slot]);
            if (!rawSame(now, cont))
                cont = now;
        }
        Value k, v;
        bool done;
        c.frame->at = this;
        if (cont.type() == OT_ARRAY && (iter.type() == OT_INTEGER || iter.isNull())) {
            // arrays step without the generic iteration; same iterator values
            const auto &items = cont.as<Array>()->items;
            int n = iter.isNull() ? 0 : iter.i();
            if (size_t(n) >= items.size())
                return F_NORMAL;
            if (items[size_t(n)].type() != OT_WEAKREF) {
                iter = Value::integer(n + 1);
                storeSlot(c.slots[key->slot], Value::integer(n));
                storeSlot(c.slots[val->slot], items[size_t(n)]);
                Flow f = body->exec(c);
                if (f == F_BREAK)
                    return F_NORMAL;
                if (f != F_NORMAL && f != F_CONTINUE)
                    return f;
                continue;
            }
        }
        if (cont.type() == OT_GENERATOR)  // the step is numbered before the generator resumes
            storeSlot(c.slots[key->slot], Value::integer(iter.isNull() ? 0 : iter.i() + 1));
        if (!iterate(vm, cont, iter, k, v, done)) {
            if (vm->aborting)
                return F_ERROR;
            if (!k.isNull())  // _nexti gave a key whose value could not be read: the key is shown
                storeSlot(c.slots[key->slot], std::move(k));
            raise(c, this);
            return F_ERROR;
        }
        if (done)
            return F_NORMAL;
        storeSlot(c.slots[key->slot], std::move(k));
        storeSlot(c.slots[val->slot], std::move(v));
        Flow f = body->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        if (f != F_NORMAL && f != F_CONTINUE)
            return f;
    }
}

Flow SSwitch::exec(Ctx &c) const
{
    Value v;
    if (!value->eval(c, v))
        return F_ERROR;
    size_t i = 0;
    for (; i < cases.size(); i++) {
        Value cv;
        if (!cases[i]->eval(c, cv))
            return F_ERROR;
        if (equals(v, cv))
            break;
    }
    // fall through from the matching case to the following ones and the default
    for (; i < cases.size(); i++) {
        Flow f = bodies[i]->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        if (f != F_NORMAL)
            return f;
    }
    if (def) {
        Flow f = def->exec(c);
        if (f == F_BREAK)
            return F_NORMAL;
        return f;
    }
    return F_NORMAL;
}

Flow SReturn::exec(Ctx &c) const
{
    if (!c.vm->debugHook.isNull())
        c.frame->at = this;  // the hook's return event names this line
    if (!e) {
        c.frame->ret = Value();
        return F_RETURN;
    }
    if (tail && !c.frame->gen) {
        int base;
        if (!static_cast<const ECall *>(e)->prepare(c, base))
            return F_ERROR;
        VM *vm = c.vm;
        const Value &fn = vm->stack[base];
        if (fn.type() != OT_CLOSURE || fn.as<Closure>()->proto->generator) {
            // only a script function replaces the frame; anything else is an ordinary call made from
            // inside the enclosing blocks, whose loop variables are still in place
            c.frame->at = e;
            Value callee = std::move(vm->stack[base]);
            bool ok = callStack(vm, callee, base + 1, vm->top - base - 1, c.frame->ret);
            stackPop(vm, vm->top - base);
            if (!ok) {
                raise(c, e);
                return F_ERROR;
            }
            return F_RETURN;
        }
        c.frame->tailBase = base;
        c.frame->at = e;
        return F_TAILCALL;
    }
    return e->eval(c, c.frame->ret) ? F_RETURN : F_ERROR;
}

Flow SYield::exec(Ctx &c) const
{
    Generator *g = c.frame->gen;
    Value v;
    if (e && !e->eval(c, v))
        return F_ERROR;
    if (!g) {
        fail(c.vm, "cannot yield outside a generator");
        raise(c, this);
        return F_ERROR;
    }
    c.frame->at = this;
    g->transfer = std::move(v);
    g->state = Generator::Suspended;
    fiberYield();
    if (c.vm->aborting)
        return F_ERROR;
    return F_NORMAL;
}

Flow STry::exec(Ctx &c) const
{
    VM *vm = c.vm;
    int top = vm->top;
    Frame *frame = vm->frame;
    vm->tryDepth++;
    Flow f = body->exec(c);
    vm->tryDepth--;
    if (f != F_ERROR || vm->aborting)
        return f;
    stackPop(vm, vm->top - top);
    vm->frame = frame;
    vm->errorPending = false;
    Value err = std::move(vm->lastError);
    declareSlot(c.vm, c.slots[var->slot], var, std::move(err));
    return handler->exec(c);
}

Flow SThrow::exec(Ctx &c) const
{
    Value v;
    if (!e->eval(c, v))
        return F_ERROR;
    failValue(c.vm, v);
    raise(c, this);
    return F_ERROR;
}

// calls

namespace {

bool wrongArgs(VM *vm)
{
    return fail(vm, "wrong number of parameters");
}

// Lays out this, parameters, defaults and vargv for `cl` in the slots starting at `base`.
bool setupFrame(VM *vm, Closure *cl, int base, int nargs)
{
    const FuncProto *p = cl->proto;
    int nparams = int(p->params.size()) + 1;
    int ndef = int(cl->defaults.size());
    if (nargs < nparams) {
        if (nargs < nparams - ndef)
            return wrongArgs(vm);
        for (int i = nargs; i < nparams; i++)
            if (!stackPush(vm, cl->defaults[ndef - (nparams - i)]))
                return false;
    } else if (nargs > nparams && !p->varargs) {
        return wrongArgs(vm);
    }
    Value vargv;
    if (p->varargs) {
        Array *a = newArray(vm, 0);
        vargv = Value(a);
        for (int i = nparams; i < nargs; i++)
            a->items.push_back(std::move(vm->stack[base + i]));
        stackPop(vm, vm->top - (base + nparams));
    }
    int need = base + p->nslots;
    if (need > vm->capacity)
        return fail(vm, "stack overflow");
    while (vm->top < need)
        new (&vm->stack[vm->top++]) Value();
    if (p->varargs)
        declareSlot(vm, vm->stack[base + p->vargvDecl->slot], p->vargvDecl, std::move(vargv));
    if (p->capturedParams < 0)  // known once the function is compiled; counted at its first call
        p->capturedParams = int(std::count_if(p->params.begin(), p->params.end(), [](auto *d) { return d->captured; }));
    if (p->capturedParams > 0) {
        for (const VarDecl *d : p->params)
            if (d->captured)
                declareSlot(vm, vm->stack[base + d->slot], d, Value(vm->stack[base + d->slot]));
    }
    if (cl->env.type() == OT_WEAKREF) {
        Value env = cl->env.as<WeakRef>()->get();
        vm->stack[base] = env;
    }
    return true;
}

bool makeGenerator(VM *vm, Closure *cl, int base, Value &out)
{
    auto *g = new Generator;
    track(vm->shared, g);
    out = Value(g);
    g->closure = Value(cl);
    int n = cl->proto->nslots;
    g->slots.resize(n);
    for (int i = 0; i < n; i++)
        g->slots[i] = std::move(vm->stack[base + i]);
    g->frame = new Frame;
    g->frame->closure = cl;
    g->frame->slots = g->slots.data();
    g->frame->gen = g;
    return true;
}

namespace {

__attribute__((noinline)) bool startGenerator(VM *vm, Closure *cl, int base, Value &out)
{
    if (!vm->debugHook.isNull())
        debugEvent(vm, 'c', cl, cl->proto->line);
    bool ok = makeGenerator(vm, cl, base, out);
    stackPop(vm, vm->top - base);
    if (!vm->debugHook.isNull())
        debugEvent(vm, 'r', cl, cl->proto->line);
    return ok;
}

// A tail call of anything but a script function runs with the caller's frame still in place, and its
// errors are reported from there, as for an ordinary call.
__attribute__((noinline)) bool tailCallOther(VM *vm, Frame &frame, const Value &callee, int tb, int targs,
                                              int hooked, Value &out)
{
    bool ok = callStack(vm, callee, tb + 1, targs, out);
    if (!ok)
        raised(vm);
    for (; hooked > 0; hooked--)
        debugEvent(vm, 'r', frame.closure, frame.at ? frame.at->line : frame.closure->proto->line);
    return ok;
}

} // namespace

// Runs a closure's frame set up by callClosure: from its start, or (started) from the flow its body
// already returned; debug hook events and tail calls are handled here, off the common path.
__attribute__((noinline)) static bool runFrame(VM *vm, Frame &frame, Closure *cl, int base, Value &keep,
                                               Value &out, bool started, Flow f)
{
    int hooked = 0;  // calls reported to the debug hook whose returns are still due
    for (;; started = false) {
        if (!started) {
            frame.closure = cl;
            frame.slots = vm->stack + base;
            frame.at = nullptr;
            Ctx c{vm, &frame, frame.slots, cl};
            if (!vm->debugHook.isNull()) {
                debugEvent(vm, 'c', cl, cl->proto->line);
                hooked++;
            }
            f = cl->proto->body->exec(c);
        }
        if (!vm->debugHook.isNull() && f != F_TAILCALL) {
            // a tail call reports its returns together, as the calls it replaced would have; a hook set
            // while the function ran sees its return too
            int line = f == F_NORMAL && cl->proto->endLine ? cl->proto->endLine
                       : frame.at                          ? frame.at->line
                                                           : cl->proto->line;
            for (hooked = std::max(hooked, 1); hooked > 0; hooked--)
                debugEvent(vm, 'r', cl, line);
        }
        hooked = f == F_TAILCALL ? hooked : 0;
        if (f == F_TAILCALL) {
            // replace this activation with the callee prepared above the frame
            int tb = frame.tailBase;
            Value callee = std::move(vm->stack[tb]);
            int targs = vm->top - tb - 1;
            if (callee.type() == OT_CLOSURE && !callee.as<Closure>()->proto->generator) {
                for (int i = 0; i < targs; i++)
                    vm->stack[base + i] = std::move(vm->stack[tb + 1 + i]);
                stackPop(vm, vm->top - (base + targs));
                cl = callee.as<Closure>();
                keep = callee;
                if (!spend(vm) || !setupFrame(vm, cl, base, targs)) {
                    vm->frame = frame.prev;
                    stackPop(vm, vm->top - base);
                    raised(vm);
                    return false;
                }
                continue;
            }
            bool ok = tailCallOther(vm, frame, callee, tb, targs, hooked, out);
            vm->frame = frame.prev;
            stackPop(vm, vm->top - base);
            return ok;
        }
        vm->frame = frame.prev;
        if (f == F_ERROR) {
            stackPop(vm, vm->top - base);
            return false;
        }
        out = f == F_RETURN ? std::move(frame.ret) : Value();
        stackPop(vm, vm->top - base);
        return true;
    }
}

bool callClosure(VM *vm, Closure *cl, int base, int nargs, Value &out)
{
    bool room = fiberStackOk() ? spend(vm) : fail(vm, "stack overflow");
    if (!room)
        return false;
    Value keep(cl);
    if (!setupFrame(vm, cl, base, nargs))
        return false;
    if (cl->proto->generator)
        return startGenerator(vm, cl, base, out);
    Frame frame;
    frame.prev = vm->frame;
    vm->frame = &frame;
    if (!vm->debugHook.isNull())
        return runFrame(vm, frame, cl, base, keep, out, false, F_NORMAL);
    frame.closure = cl;
    frame.slots = vm->stack + base;
    Ctx c{vm, &frame, frame.slots, cl};
    Flow f = cl->proto->body->exec(c);
    if (f == F_TAILCALL || !vm->debugHook.isNull())  // a hook set meanwhile sees this return too
        return runFrame(vm, frame, cl, base, keep, out, true, f);
    vm->frame = frame.prev;
    if (f == F_ERROR) {
        stackPop(vm, vm->top - base);
        return false;
    }
    out = f == F_RETURN ? std::move(frame.ret) : Value();
    stackPop(vm, vm->top - base);
    return true;
}

bool checkParams(VM *vm, NativeClosure *nc, int base, int nargs)
{
    if (nc->nparamscheck > 0 && nargs != nc->nparamscheck)
        return wrongArgs(vm);
    if (nc->nparamscheck < 0 && nargs < -nc->nparamscheck)
        return wrongArgs(vm);
    int n = std::min<int>(nargs, int(nc->typemask.size()));
    for (int i = 0; i < n; i++) {
        int mask = nc->typemask[i];
        SQObjectType t = vm->stack[base + i].type();
        if (mask != -1 && !(mask & _RAW_TYPE(t))) {
            std::string expected;
            static const SQObjectType order[] = {OT_NULL, OT_INTEGER, OT_FLOAT, OT_BOOL, OT_STRING, OT_TABLE,
                                                 OT_ARRAY, OT_USERDATA, OT_CLOSURE, OT_NATIVECLOSURE,
                                                 OT_GENERATOR, OT_USERPOINTER, OT_THREAD, OT_FUNCPROTO,
                                                 OT_CLASS, OT_INSTANCE, OT_WEAKREF};
            for (SQObjectType o : order) {
                if (mask & _RAW_TYPE(o)) {
                    if (!expected.empty())
                        expected += '|';
                    expected += typeName(o);
                }
            }
            return fail(vm, "parameter %d has an invalid type '%s' ; expected: '%s'", i, typeName(t),
                        expected.c_str());
        }
    }
    return true;
}

bool callNative(VM *vm, NativeClosure *nc, int base, int nargs, Value &out)
{
    if (vm->nativeDepth >= kNativeNesting)
        return fail(vm, "Native stack overflow");
    if (!fiberStackOk())
        return fail(vm, "stack overflow");
    Value keep(nc);
    if (!checkParams(vm, nc, base, nargs))
        return false;
    if (nc->env.type() == OT_WEAKREF)
        vm->stack[base] = nc->env.as<WeakRef>()->get();
    Frame frame;
    frame.prev = vm->frame;
    frame.native = nc;
    vm->frame = &frame;
    int savedBase = vm->apiBase;
    int savedTries = vm->tryDepth;
    vm->apiBase = base;
    vm->nativeDepth++;
    for (const Value &o : nc->outers)
        stackPush(vm, o);
    SQInteger r = nc->fn(vm);
    vm->nativeDepth--;
    vm->apiBase = savedBase;
    vm->tryDepth = savedTries;
    vm->frame = frame.prev;
    if (r < 0) {
        stackPop(vm, vm->top - base);
        return false;
    }
    out = r > 0 && vm->top > base ? vm->stack[vm->top - 1] : Value();
    stackPop(vm, vm->top - base);
    return true;
}

} // namespace

namespace {

// Everything callable but a script function: kept out of line so that the frame of the common path,
// which every script call nests, stays small.
__attribute__((noinline)) bool callOther(VM *vm, const Value &fn, int base, int nargs, Value &out)
{
    switch (fn.type()) {
    case OT_NATIVECLOSURE:
        if (!callNative(vm, fn.as<NativeClosure>(), base, nargs, out)) {
            // a failing native raises its error again in the caller
            vm->errorPending = true;
            return false;
        }
        return true;
    case OT_CLASS: {
        Value inst;
        if (!createInstance(vm, fn, inst))
            return false;
        Class *cls = fn.as<Class>();
        if (!cls->constructor.isNull()) {
            Value r;
            vm->stack[base] = inst;
            if (!callStack(vm, cls->constructor, base, nargs, r))
                return false;
        }
        out = inst;
        return true;
    }
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        Value mm;
        if (getMeta(vm, fn, MT_CALL, mm)) {
            // _call gets the object as this and the caller's this as its first argument
            if (!stackPush(vm, Value()))
                return false;
            for (int i = vm->top - 1; i > base; i--)
                vm->stack[i] = std::move(vm->stack[i - 1]);
            vm->stack[base] = fn;
            int savedTries = vm->tryDepth;
            bool savedRaise = vm->raiseError;
            vm->tryDepth = 0;
            vm->raiseError = false;  // reported by the caller, as for every metamethod
            bool ok = callStack(vm, mm, base, nargs + 1, out);
            vm->tryDepth = savedTries;
            vm->raiseError = savedRaise;
            if (!ok)
                vm->errorPending = true;
            return ok;
        }
        break;
    }
    default: break;
    }
    return fail(vm, "attempt to call '%s'", typeName(fn.type()));
}


} // namespace

bool callStack(VM *vm, const Value &fn, int base, int nargs, Value &out)
{
    if (fn.type() == OT_CLOSURE)
        return callClosure(vm, fn.as<Closure>(), base, nargs, out);
    return callOther(vm, fn, base, nargs, out);
}

bool call(VM *vm, const Value &fn, const Value &self, const Value *args, int nargs, Value &out)
{
    // natives and metamethods entering the interpreter count against the same nesting limit as
    // native calls, so runaway metamethod recursion ends quickly with the reference's error
    if (vm->nativeDepth >= kNativeNesting)
        return fail(vm, "Native stack overflow");
    struct Nest {
        VM *vm;
        explicit Nest(VM *v) : vm(v) { vm->nativeDepth++; }
        ~Nest() { vm->nativeDepth--; }
    } nest(vm);
    int base = vm->top;
    if (!stackPush(vm, self))
        return false;
    for (int i = 0; i < nargs; i++) {
        if (!stackPush(vm, args[i])) {
            stackPop(vm, vm->top - base);
            return false;
        }
    }
    bool ok = callStack(vm, fn, base, nargs + 1, out);
    stackPop(vm, vm->top - base);
    return ok;
}

bool callEntry(VM *vm, const Value &fn, const Value &self, const Value *args, int nargs, Value &out, bool raise)
{
    int savedTries = vm->tryDepth;
    bool savedRaise = vm->raiseError;
    vm->tryDepth = 0;
    vm->raiseError = raise;
    bool ok = call(vm, fn, self, args, nargs, out);
    vm->tryDepth = savedTries;
    vm->raiseError = savedRaise;
    return ok;
}

void debugEvent(VM *vm, char type, const Closure *cl, int line)
{
    if (vm->inHook)
        return;
    // the hook sees no events of its own, and its errors go nowhere
    vm->inHook = true;
    const FuncProto *p = cl->proto;
    Value args[4] = {Value::integer(type), p->source, Value::integer(line), p->name};
    Value out, savedError = vm->lastError;
    bool savedPending = vm->errorPending;
    Value hook = vm->debugHook;
    callEntry(vm, hook, vm->shared->root, args, 4, out, false);
    vm->lastError = savedError;
    vm->errorPending = savedPending;
    vm->inHook = false;
}

bool callMeta(VM *vm, const Value &mm, const Value &self, const Value *args, int nargs, Value &out)
{
    if (callEntry(vm, mm, self, args, nargs, out, false))
        return true;
    vm->errorPending = true;
    return false;
}

// generators

namespace {

void generatorEntry(void *arg)
{
    auto *g = static_cast<Generator *>(arg);
    VM *vm = g->vm;
    Closure *cl = g->closure.as<Closure>();
    Ctx c{vm, g->frame, g->slots.data(), cl};
    Flow f = cl->proto->body->exec(c);
    g->failed = f == F_ERROR;
    g->transfer = f == F_RETURN ? std::move(g->frame->ret) : Value();
}

} // namespace

bool resumeGenerator(VM *vm, Generator *g, Value &out)
{
    if (g->state == Generator::Dead)
        return fail(vm, "resuming dead generator");
    if (g->state == Generator::Running)
        return fail(vm, "resuming active generator");
    if (!g->fiber) {
        g->fiber = fiberCreate(8u << 20, &generatorEntry, g);
        if (!g->fiber)
            return fail(vm, "not enough memory for a generator");
    }
    Value keep(g);
    g->vm = vm;
    g->state = Generator::Running;
    g->frame->prev = vm->frame;
    vm->frame = g->frame;
    const Closure *cl = g->closure.as<Closure>();
    if (!vm->debugHook.isNull())
        debugEvent(vm, 'c', cl, cl->proto->line);
    fiberResume(g->fiber);
    while (vm->suspendInGenerator) {
        fiberYield();  // on towards the thread's caller; back here when the thread is woken up
        fiberResume(g->fiber);
    }
    if (!vm->debugHook.isNull())
        debugEvent(vm, 'r', cl, g->frame->at ? g->frame->at->line : cl->proto->line);
    vm->frame = g->frame->prev;
    if (g->fiber->done) {
        fiberDestroy(g->fiber);
        g->fiber = nullptr;
        g->state = Generator::Dead;
        g->slots.clear();
        if (g->failed)
            return false;
    }
    out = std::move(g->transfer);
    return true;
}

void killGenerator(Generator *g)
{
    if (!g->fiber)
        return;
    VM *vm = g->vm;
    bool saved = vm->aborting;
    vm->aborting = true;
    Frame *f = vm->frame;
    g->frame->prev = f;
    vm->frame = g->frame;
    fiberResume(g->fiber);
    vm->frame = f;
    vm->aborting = saved;
    fiberDestroy(g->fiber);
    g->fiber = nullptr;
}

} // namespace sq
