// Saved functions: a tagged header, the source name, the text of the unit the function came from and the
// constants it took from the constant table; recompiled on load against those constants alone.
// Files from other implementations are recognised by their tag and refused.
#include "sq_ast.h"

#include <cstring>

namespace sq {

namespace {

const char kStreamTag[2] = {char(0xFA), char(0xFA)};
const char kFormatTag[4] = {'Z', 'R', 'S', 'Q'};
constexpr uint32_t kFormatVersion = 2;

void putU32(std::string &out, uint32_t n)
{
    for (int i = 0; i < 4; i++)
        out += char((n >> (8 * i)) & 0xFF);
}

bool getU32(const std::string &in, size_t &pos, uint32_t &n)
{
    if (pos + 4 > in.size())
        return false;
    n = 0;
    for (int i = 0; i < 4; i++)
        n |= uint32_t((unsigned char)in[pos + i]) << (8 * i);
    pos += 4;
    return true;
}

bool getBytes(const std::string &in, size_t &pos, std::string &out)
{
    uint32_t len;
    if (!getU32(in, pos, len) || pos + len > in.size())
        return false;
    out.assign(in, pos, len);
    pos += len;
    return true;
}

bool isScalar(const Value &v)
{
    switch (v.type()) {
    case OT_NULL: case OT_INTEGER: case OT_FLOAT: case OT_BOOL: case OT_STRING: return true;
    default: return false;
    }
}

void putScalar(std::string &out, const Value &v)
{
    out += char(v.type() == OT_NULL ? 'n' : v.type() == OT_INTEGER ? 'i' : v.type() == OT_FLOAT ? 'f'
                : v.type() == OT_BOOL ? 'b' : 's');
    switch (v.type()) {
    case OT_INTEGER: putU32(out, uint32_t(v.toInt())); break;
    case OT_FLOAT: {
        float f = v.toFloat();
        uint32_t bits;
        memcpy(&bits, &f, 4);
        putU32(out, bits);
        break;
    }
    case OT_BOOL: out += char(v.b() ? 1 : 0); break;
    case OT_STRING: {
        const String *s = v.as<String>();
        putU32(out, uint32_t(s->len));
        out.append(s->c_str(), size_t(s->len));
        break;
    }
    default: break;
    }
}

bool getScalar(VM *v, const std::string &in, size_t &pos, Value &out)
{
    if (pos >= in.size())
        return false;
    char tag = in[pos++];
    uint32_t n;
    std::string text;
    switch (tag) {
    case 'n': out = Value(); return true;
    case 'i': if (!getU32(in, pos, n)) return false; out = Value::integer(int32_t(n)); return true;
    case 'f': {
        if (!getU32(in, pos, n))
            return false;
        float f;
        memcpy(&f, &n, 4);
        out = Value::number(f);
        return true;
    }
    case 'b': if (pos >= in.size()) return false; out = Value::boolean(in[pos++] != 0); return true;
    case 's': if (!getBytes(in, pos, text)) return false; out = str(v->shared, text); return true;
    default: return false;
    }
}

// An imported constant: a scalar, or an enum (a table of scalars).
void putConst(std::string &out, const Value &name, const Value &val)
{
    putScalar(out, name);
    if (val.type() != OT_TABLE) {
        putScalar(out, val);
        return;
    }
    const Table *t = val.as<Table>();
    std::vector<const Table::Node *> members;
    for (const Table::Node &n : t->nodes)
        if (n.key.type() != OT_NULL && isScalar(n.key) && isScalar(n.val))
            members.push_back(&n);
    out += 't';
    putU32(out, uint32_t(members.size()));
    for (const Table::Node *n : members) {
        putScalar(out, n->key);
        putScalar(out, n->val);
    }
}

bool getConst(VM *v, const std::string &in, size_t &pos, Table *consts)
{
    Value name, val;
    if (!getScalar(v, in, pos, name) || pos >= in.size())
        return false;
    if (in[pos] != 't') {
        if (!getScalar(v, in, pos, val))
            return false;
        consts->set(name, val);
        return true;
    }
    pos++;
    uint32_t count;
    if (!getU32(in, pos, count))
        return false;
    Table *t = newTable(v);
    val = Value(t);
    for (uint32_t i = 0; i < count; i++) {
        Value key, member;
        if (!getScalar(v, in, pos, key) || !getScalar(v, in, pos, member) || key.type() == OT_NULL)
            return false;
        t->set(key, member);
    }
    consts->set(name, val);
    return true;
}

} // namespace

bool writeClosure(VM *v, const Value &fn, std::string &out)
{
    if (fn.type() != OT_CLOSURE)
        return fail(v, "wrong argument type, expected 'function' got '%s'", typeName(fn.type()));
    Closure *c = fn.as<Closure>();
    if (!c->outers.empty())
        return fail(v, "a closure with free valiables bound it cannot be serialized");
    const CompileUnit &u = *c->unit;
    out.assign(kStreamTag, 2);
    out.append(kFormatTag, 4);
    putU32(out, kFormatVersion);
    putU32(out, uint32_t(c->proto->index));
    const String *name = u.sourceName.as<String>();
    putU32(out, uint32_t(name->len));
    out.append(name->c_str(), size_t(name->len));
    putU32(out, uint32_t(u.text.size()));
    out += u.text;
    std::vector<const std::pair<Value, Value> *> consts;
    for (const auto &c : u.importedConsts)
        if (isScalar(c.second) || c.second.type() == OT_TABLE)
            consts.push_back(&c);
    putU32(out, uint32_t(consts.size()));
    for (const auto *c : consts)
        putConst(out, c->first, c->second);
    return true;
}

bool readClosure(VM *v, const std::string &data, Value &out)
{
    if (data.size() < 6 || data.compare(2, 4, std::string(kFormatTag, 4)) != 0)
        return fail(v, "the compiled script was written by another implementation and cannot be loaded");
    size_t pos = 6;
    uint32_t version, index, nconsts;
    std::string name, text;
    if (!getU32(data, pos, version) || version != kFormatVersion || !getU32(data, pos, index) ||
        !getBytes(data, pos, name) || !getBytes(data, pos, text) || !getU32(data, pos, nconsts))
        return fail(v, "the compiled script is damaged");
    Table *consts = newTable(v);
    Value held(consts);
    for (uint32_t i = 0; i < nconsts; i++)
        if (!getConst(v, data, pos, consts))
            return fail(v, "the compiled script is damaged");
    Value main;
    if (!compile(v, text.data(), text.size(), name.c_str(), false, main, consts))
        return false;
    auto unit = main.as<Closure>()->unit;
    if (index >= unit->protos.size())
        return fail(v, "the compiled script is damaged");
    out = index == 0 ? main : closureFromProto(v, unit->protos[index].get(), unit);
    return true;
}

} // namespace sq
