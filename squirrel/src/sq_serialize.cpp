// Saved functions: a tagged header, the source name and the text of the unit the function came from,
// recompiled on load. Files from other implementations are recognised by their tag and refused.
#include "sq_ast.h"

namespace sq {

namespace {

const char kStreamTag[2] = {char(0xFA), char(0xFA)};
const char kFormatTag[4] = {'Z', 'R', 'S', 'Q'};
constexpr uint32_t kFormatVersion = 1;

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
    return true;
}

bool readClosure(VM *v, const std::string &data, Value &out)
{
    if (data.size() < 6 || data.compare(2, 4, std::string(kFormatTag, 4)) != 0)
        return fail(v, "the compiled script was written by another implementation and cannot be loaded");
    size_t pos = 6;
    uint32_t version, index;
    std::string name, text;
    if (!getU32(data, pos, version) || version != kFormatVersion || !getU32(data, pos, index) ||
        !getBytes(data, pos, name) || !getBytes(data, pos, text))
        return fail(v, "the compiled script is damaged");
    Value main;
    if (!compile(v, text.data(), text.size(), name.c_str(), false, main))
        return false;
    auto unit = main.as<Closure>()->unit;
    if (index >= unit->protos.size())
        return fail(v, "the compiled script is damaged");
    out = index == 0 ? main : closureFromProto(v, unit->protos[index].get(), unit);
    return true;
}

} // namespace sq
