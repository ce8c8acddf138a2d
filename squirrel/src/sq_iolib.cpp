// Input/output library: the stream and file classes, the standard streams, and loading, running and
// saving scripts.
#include <sqstdio.h>

#include "sq_ast.h"

#include <cstdio>
#include <cstring>

namespace sq {

bool writeClosure(VM *v, const Value &fn, std::string &out);
bool readClosure(VM *v, const std::string &data, Value &out);

namespace {

struct FileHandle {
    FILE *fp;
    bool owns;
};

inline Value &arg(VM *v, int i) { return v->stack[v->apiBase + i]; }
inline int nargs(VM *v) { return v->top - v->apiBase; }

SQInteger releaseFile(SQUserPointer p, SQInteger)
{
    auto *h = static_cast<FileHandle *>(p);
    if (h && h->owns && h->fp)
        fclose(h->fp);
    delete h;
    return 1;
}

FileHandle *handle(VM *v)
{
    const Value &self = arg(v, 0);
    if (self.type() != OT_INSTANCE)
        return nullptr;
    auto *h = static_cast<FileHandle *>(self.as<Instance>()->up);
    return h && h->fp ? h : nullptr;
}

#define FILE_OR_FAIL(h)                                                                                   \
    FileHandle *h = handle(v);                                                                            \
    if (!h)                                                                                               \
        return sq_throwerror(v, "the stream is invalid");

SQInteger file_constructor(VM *v)
{
    const Value &name = arg(v, 1), &mode = arg(v, 2);
    if (name.type() != OT_STRING || mode.type() != OT_STRING)
        return sq_throwerror(v, "wrong parameter");
    FILE *fp = fopen(name.as<String>()->c_str(), mode.as<String>()->c_str());
    if (!fp)
        return sq_throwerror(v, "cannot open file");
    Instance *in = arg(v, 0).as<Instance>();
    in->up = new FileHandle{fp, true};
    in->hook = releaseFile;
    return 0;
}

SQInteger file_typeof(VM *v)
{
    sq_pushstring(v, "file", -1);
    return 1;
}

long fileLength(FILE *fp)
{
    long at = ftell(fp);
    fseek(fp, 0, SEEK_END);
    long len = ftell(fp);
    fseek(fp, at, SEEK_SET);
    return len;
}

SQInteger stream_readn(VM *v)
{
    FILE_OR_FAIL(h);
    int fmt = arg(v, 1).toInt();
    unsigned char buf[8];
    size_t size;
    switch (fmt) {
    case 'l': case 'i': case 'f': size = 4; break;
    case 's': case 'w': size = 2; break;
    case 'c': case 'b': size = 1; break;
    case 'd': size = 8; break;
    default: return sq_throwerror(v, "invalid format");
    }
    if (fread(buf, 1, size, h->fp) != size)
        return sq_throwerror(v, "io error");
    switch (fmt) {
    case 'l':
    case 'i': {
        int32_t n;
        memcpy(&n, buf, 4);
        sq_pushinteger(v, n);
        break;
    }
    case 'f': {
        float f;
        memcpy(&f, buf, 4);
        sq_pushfloat(v, f);
        break;
    }
    case 's': {
        int16_t n;
        memcpy(&n, buf, 2);
        sq_pushinteger(v, n);
        break;
    }
    case 'w': {
        uint16_t n;
        memcpy(&n, buf, 2);
        sq_pushinteger(v, n);
        break;
    }
    case 'c': sq_pushinteger(v, int8_t(buf[0])); break;
    case 'b': sq_pushinteger(v, buf[0]); break;
    case 'd': {
        double d;
        memcpy(&d, buf, 8);
        sq_pushfloat(v, float(d));
        break;
    }
    }
    return 1;
}

SQInteger stream_writen(VM *v)
{
    FILE_OR_FAIL(h);
    const Value &val = arg(v, 1);
    int fmt = arg(v, 2).toInt();
    unsigned char buf[8];
    size_t size;
    switch (fmt) {
    case 'l':
    case 'i': {
        int32_t n = val.toInt();
        memcpy(buf, &n, size = 4);
        break;
    }
    case 'f': {
        float f = val.toFloat();
        memcpy(buf, &f, size = 4);
        break;
    }
    case 's':
    case 'w': {
        uint16_t n = uint16_t(val.toInt());
        memcpy(buf, &n, size = 2);
        break;
    }
    case 'c':
    case 'b': buf[0] = uint8_t(val.toInt()); size = 1; break;
    case 'd': {
        double d = val.toFloat();
        memcpy(buf, &d, size = 8);
        break;
    }
    default: return sq_throwerror(v, "invalid format");
    }
    fwrite(buf, 1, size, h->fp);  // a short write (a file opened for reading) is not reported
    return 0;
}

SQInteger stream_seek(VM *v)
{
    FILE_OR_FAIL(h);
    int offset = arg(v, 1).toInt();
    int origin = nargs(v) > 2 ? arg(v, 2).toInt() : 'b';
    int whence;
    switch (origin) {
    case 'b': whence = SEEK_SET; break;
    case 'c': whence = SEEK_CUR; break;
    case 'e': whence = SEEK_END; break;
    default: return sq_throwerror(v, "invalid origin");
    }
    sq_pushinteger(v, fseek(h->fp, offset, whence) == 0 ? 0 : -1);
    return 1;
}

SQInteger stream_tell(VM *v)
{
    FILE_OR_FAIL(h);
    sq_pushinteger(v, SQInteger(ftell(h->fp)));
    return 1;
}

SQInteger stream_len(VM *v)
{
    FILE_OR_FAIL(h);
    sq_pushinteger(v, SQInteger(fileLength(h->fp)));
    return 1;
}

SQInteger stream_eos(VM *v)
{
    FILE_OR_FAIL(h);
    if (ftell(h->fp) < fileLength(h->fp))
        return 0;
    sq_pushinteger(v, 1);
    return 1;
}

SQInteger stream_flush(VM *v)
{
    FILE_OR_FAIL(h);
    if (fflush(h->fp) != 0)
        return sq_throwerror(v, "flush failed");
    sq_pushinteger(v, 1);
    return 1;
}

SQInteger stream_close(VM *v)
{
    FileHandle *h = handle(v);
    if (!h)
        return 0;  // already closed
    if (h->owns)
        fclose(h->fp);
    h->fp = nullptr;
    return 0;
}

SQInteger stream_readblob(VM *v)
{
    FILE_OR_FAIL(h);
    if (ftell(h->fp) >= fileLength(h->fp))
        return sq_throwerror(v, "no data left to read");
    return sq_throwerror(v, "readblob needs the blob library, which is not available");
}

SQInteger stream_writeblob(VM *v)
{
    FILE_OR_FAIL(h);
    return sq_throwerror(v, "invalid parameter");
}

// Script text is UTF-8 (a leading byte-order mark is dropped) or UTF-16 with a byte-order mark.
bool decodeScript(const std::string &raw, std::string &text)
{
    if (raw.size() >= 3 && (unsigned char)raw[0] == 0xEF && (unsigned char)raw[1] == 0xBB &&
        (unsigned char)raw[2] == 0xBF) {
        text = raw.substr(3);
        return true;
    }
    if (raw.size() >= 2 && (((unsigned char)raw[0] == 0xFF && (unsigned char)raw[1] == 0xFE) ||
                            ((unsigned char)raw[0] == 0xFE && (unsigned char)raw[1] == 0xFF))) {
        bool le = (unsigned char)raw[0] == 0xFF;
        text.clear();
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            unsigned cp = le ? (unsigned char)raw[i] | ((unsigned char)raw[i + 1] << 8)
                             : ((unsigned char)raw[i] << 8) | (unsigned char)raw[i + 1];
            if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < raw.size()) {
                unsigned lo = le ? (unsigned char)raw[i + 2] | ((unsigned char)raw[i + 3] << 8)
                                 : ((unsigned char)raw[i + 2] << 8) | (unsigned char)raw[i + 3];
                if (lo >= 0xDC00 && lo < 0xE000) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            if (cp < 0x80) {
                text += char(cp);
            } else if (cp < 0x800) {
                text += char(0xC0 | (cp >> 6));
                text += char(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                text += char(0xE0 | (cp >> 12));
                text += char(0x80 | ((cp >> 6) & 0x3F));
                text += char(0x80 | (cp & 0x3F));
            } else {
                text += char(0xF0 | (cp >> 18));
                text += char(0x80 | ((cp >> 12) & 0x3F));
                text += char(0x80 | ((cp >> 6) & 0x3F));
                text += char(0x80 | (cp & 0x3F));
            }
        }
        return true;
    }
    text = raw;
    return true;
}

bool readFile(const char *name, std::string &out)
{
    FILE *fp = fopen(name, "rb");
    if (!fp)
        return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
        out.append(buf, n);
    fclose(fp);
    return true;
}

bool loadFile(VM *v, const char *filename, bool printerror, Value &out)
{
    std::string raw;
    if (!readFile(filename, raw))
        return fail(v, "cannot open the file");
    if (raw.size() >= 2 && (unsigned char)raw[0] == 0xFA && (unsigned char)raw[1] == 0xFA)
        return readClosure(v, raw, out);
    std::string text;
    decodeScript(raw, text);
    return compile(v, text.data(), text.size(), filename, printerror, out);
}

SQInteger io_loadfile(VM *v)
{
    bool printerror = nargs(v) > 2 && arg(v, 2).truthy();
    Value out;
    if (!loadFile(v, arg(v, 1).as<String>()->c_str(), printerror, out))
        return SQ_ERROR;
    stackPush(v, out);
    return 1;
}

SQInteger io_dofile(VM *v)
{
    bool printerror = nargs(v) > 2 && arg(v, 2).truthy();
    Value fn;
    if (!loadFile(v, arg(v, 1).as<String>()->c_str(), printerror, fn))
        return SQ_ERROR;
    // the file runs as a script of its own: its errors reach the error handler even inside a try
    Value out;
    if (!callEntry(v, fn, arg(v, 0), nullptr, 0, out, true))
        return SQ_ERROR;
    stackPush(v, out);
    return 1;
}

SQInteger io_writeclosuretofile(VM *v)
{
    std::string data;
    if (!writeClosure(v, arg(v, 2), data))
        return SQ_ERROR;
    FILE *fp = fopen(arg(v, 1).as<String>()->c_str(), "wb");
    if (!fp)
        return sq_throwerror(v, "cannot open the file");
    bool ok = fwrite(data.data(), 1, data.size(), fp) == data.size();
    ok = fclose(fp) == 0 && ok;
    if (!ok)
        return sq_throwerror(v, "io error");
    sq_pushobject(v, arg(v, 2));
    return 1;
}

struct Fn {
    const char *name;
    SQFUNCTION fn;
    int nparams;
    const char *mask;
};

void addMethods(VM *v, const Value &cls, std::initializer_list<Fn> fns)
{
    for (const Fn &f : fns) {
        Value c = newNative(v, f.fn, f.name, f.nparams, f.mask);
        classNewMember(v, cls.as<Class>(), str(v->shared, f.name), c, Value(), false);
    }
}

Value makeStdStream(VM *v, const Value &fileClass, FILE *fp)
{
    Value inst;
    createInstance(v, fileClass, inst);
    inst.as<Instance>()->up = new FileHandle{fp, false};
    inst.as<Instance>()->hook = releaseFile;
    return inst;
}

} // namespace

} // namespace sq

using namespace sq;

extern "C" {

SQRESULT sqstd_register_iolib(HSQUIRRELVM v)
{
    SharedState *ss = v->shared;
    auto *stream = new Class;
    track(ss, stream);
    Value streamV(stream);
    addMethods(v, streamV,
               {{"readblob", stream_readblob, 2, "xn"}, {"readn", stream_readn, 2, "xn"},
                {"writeblob", stream_writeblob, -2, "xx"}, {"writen", stream_writen, 3, "xnn"},
                {"seek", stream_seek, -2, "xnn"}, {"tell", stream_tell, 1, "x"}, {"len", stream_len, 1, "x"},
                {"eos", stream_eos, 1, "x"}, {"flush", stream_flush, 1, "x"}, {"close", stream_close, 1, "x"}});
    auto *file = new Class;
    track(ss, file);
    Value fileV(file);
    file->base = streamV;
    for (auto &n : stream->members.nodes)
        if (!n.key.isNull())
            file->members.set(n.key, n.val);
    addMethods(v, fileV, {{"constructor", file_constructor, 3, nullptr}, {"_typeof", file_typeof, 1, "x"}});
    Table *root = ss->root.as<Table>();
    root->set(str(ss, "stream"), streamV);
    root->set(str(ss, "file"), fileV);
    root->set(str(ss, "loadfile"), newNative(v, io_loadfile, "loadfile", -2, ".sb"));
    root->set(str(ss, "dofile"), newNative(v, io_dofile, "dofile", -2, ".sb"));
    root->set(str(ss, "writeclosuretofile"), newNative(v, io_writeclosuretofile, "writeclosuretofile", 3, ".sc"));
    root->set(str(ss, "stdin"), makeStdStream(v, fileV, stdin));
    root->set(str(ss, "stdout"), makeStdStream(v, fileV, stdout));
    root->set(str(ss, "stderr"), makeStdStream(v, fileV, stderr));
    return SQ_OK;
}

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar *filename, SQBool printerror)
{
    Value out;
    if (!onInterpStack(v, [&] { return loadFile(v, filename, printerror != 0, out); }))
        return SQ_ERROR;
    stackPush(v, out);
    return SQ_OK;
}

SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar *filename, SQBool retval, SQBool printerror)
{
    if (SQ_FAILED(sqstd_loadfile(v, filename, printerror)))
        return SQ_ERROR;
    sq_push(v, -2);
    if (SQ_FAILED(sq_call(v, 1, retval, SQTrue))) {
        sq_pop(v, 1);
        return SQ_ERROR;
    }
    if (retval)
        sq_remove(v, -2);
    else
        sq_pop(v, 1);
    return SQ_OK;
}

SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar *filename)
{
    std::string data;
    if (!writeClosure(v, v->stack[v->top - 1], data))
        return SQ_ERROR;
    FILE *fp = fopen(filename, "wb");
    if (!fp)
        return sq_throwerror(v, "cannot open the file");
    bool ok = fwrite(data.data(), 1, data.size(), fp) == data.size();
    ok = fclose(fp) == 0 && ok;
    return ok ? SQ_OK : sq_throwerror(v, "io error");
}

SQFILE sqstd_fopen(const SQChar *filename, const SQChar *mode) { return fopen(filename, mode); }

SQInteger sqstd_fread(SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file)
{
    return SQInteger(fread(buffer, size_t(size), size_t(count), static_cast<FILE *>(file)));
}

SQInteger sqstd_fwrite(const SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file)
{
    return SQInteger(fwrite(buffer, size_t(size), size_t(count), static_cast<FILE *>(file)));
}

SQInteger sqstd_fseek(SQFILE file, SQInteger offset, SQInteger origin)
{
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return fseek(static_cast<FILE *>(file), offset, whence);
}

SQInteger sqstd_ftell(SQFILE file) { return SQInteger(ftell(static_cast<FILE *>(file))); }
SQInteger sqstd_fflush(SQFILE file) { return fflush(static_cast<FILE *>(file)); }
SQInteger sqstd_fclose(SQFILE file) { return fclose(static_cast<FILE *>(file)); }
SQInteger sqstd_feof(SQFILE file) { return feof(static_cast<FILE *>(file)); }

SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool own)
{
    Value cls;
    if (!v->shared->root.as<Table>()->get(str(v->shared, "file"), cls) || cls.type() != OT_CLASS)
        return sq_throwerror(v, "the io library is not registered");
    Value inst;
    createInstance(v, cls, inst);
    inst.as<Instance>()->up = new FileHandle{static_cast<FILE *>(file), own != 0};
    inst.as<Instance>()->hook = releaseFile;
    stackPush(v, inst);
    return SQ_OK;
}

SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE *file)
{
    SQUserPointer p;
    if (SQ_FAILED(sq_getinstanceup(v, idx, &p, nullptr)) || !p)
        return sq_throwerror(v, "not a file");
    *file = static_cast<FileHandle *>(p)->fp;
    return SQ_OK;
}

} // extern "C"
