// The embedding API as the host uses it: natives in the root table, calls by name, errors and reports.
#include <sqstdaux.h>
#include <sqstdio.h>
#include <squirrel.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string captured;

void capturePrint(HSQUIRRELVM, const SQChar *format, ...)
{
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    captured += buffer;
}

struct CompileErrorSeen {
    std::string desc, source;
    SQInteger line = 0, column = 0;
};
CompileErrorSeen compileErrorSeen;

void recordCompileError(HSQUIRRELVM, const SQChar *desc, const SQChar *source, SQInteger line, SQInteger column)
{
    compileErrorSeen = {desc, source, line, column};
}

class SquirrelApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        captured.clear();
        vm = sq_open(1024);
        sq_setprintfunc(vm, capturePrint, capturePrint);
        sq_pushroottable(vm);
    }
    void TearDown() override
    {
        sq_settop(vm, 0);
        sq_close(vm);
    }
    // Compiles and runs `source` with the root table as this; true when it ran without error.
    bool run(const char *source)
    {
        SQInteger top = sq_gettop(vm);
        bool ok = SQ_SUCCEEDED(sq_compilebuffer(vm, source, SQInteger(strlen(source)), "test.nut", SQTrue));
        if (ok) {
            sq_pushroottable(vm);
            ok = SQ_SUCCEEDED(sq_call(vm, 1, SQFalse, SQTrue));
        }
        sq_settop(vm, top);
        return ok;
    }
    void addNative(const char *name, SQFUNCTION fn, SQInteger nparams = 0, const char *mask = nullptr)
    {
        sq_pushroottable(vm);
        sq_pushstring(vm, name, -1);
        sq_newclosure(vm, fn, 0);
        if (mask || nparams)
            sq_setparamscheck(vm, nparams, mask);
        sq_setnativeclosurename(vm, -1, name);
        sq_newslot(vm, -3, SQFalse);
        sq_pop(vm, 1);
    }
    std::string lastError()
    {
        sq_getlasterror(vm);
        const SQChar *s = nullptr;
        std::string text = SQ_SUCCEEDED(sq_getstring(vm, -1, &s)) ? s : "(not a string)";
        sq_pop(vm, 1);
        return text;
    }
    HSQUIRRELVM vm = nullptr;
};

SQInteger nativeSum(HSQUIRRELVM v)
{
    SQInteger n = sq_gettop(v);
    SQInteger total = 0;
    for (SQInteger i = 2; i <= n; i++) {
        if (sq_gettype(v, i) != OT_INTEGER)
            return sq_throwerror(v, "integers only");
        SQInteger x;
        sq_getinteger(v, i, &x);
        total += x;
    }
    sq_pushinteger(v, total);
    return 1;
}

SQInteger nativeReadPointer(HSQUIRRELVM v)
{
    SQUserPointer p = nullptr;
    if (SQ_FAILED(sq_getuserpointer(v, 2, &p)))
        return sq_throwerror(v, "userpointer expected");
    sq_pushinteger(v, *static_cast<int *>(p));
    return 1;
}

SQInteger nativeFails(HSQUIRRELVM) { return SQ_ERROR; }

TEST_F(SquirrelApi, NativesReadArgumentsAndReturnValues)
{
    addNative("sum", nativeSum);
    ASSERT_TRUE(run("print(sum(1, 2, 39) + \" \" + sum());"));
    EXPECT_EQ(captured, "42 0");
}

TEST_F(SquirrelApi, NativeErrorsBecomeScriptExceptions)
{
    addNative("sum", nativeSum);
    addNative("fails", nativeFails);
    ASSERT_TRUE(run("try { sum(1, \"x\"); } catch (e) { print(e + \"|\"); }"
                    "try { fails(); } catch (e) { print(typeof e); }"));
    EXPECT_EQ(captured, "integers only|null");
}

TEST_F(SquirrelApi, ParameterChecksUseTheTypeMask)
{
    addNative("needs_int", nativeSum, 2, ".i");
    ASSERT_TRUE(run("try { needs_int(\"a\"); } catch (e) { print(e + \"|\"); }"
                    "try { needs_int(); } catch (e) { print(e); }"));
    EXPECT_EQ(captured, "parameter 1 has an invalid type 'string' ; expected: 'integer'|wrong number of parameters");
}

TEST_F(SquirrelApi, UserPointersRoundTrip)
{
    static int value = 1234;
    addNative("read", nativeReadPointer);
    sq_pushroottable(vm);
    sq_pushstring(vm, "ptr", -1);
    sq_pushuserpointer(vm, &value);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(vm, -3, SQFalse)));
    sq_pop(vm, 1);
    ASSERT_TRUE(run("print(read(ptr) + \" \" + typeof ptr);"));
    EXPECT_EQ(captured, "1234 userpointer");
}

TEST_F(SquirrelApi, CallsAGlobalFunctionByName)
{
    ASSERT_TRUE(run("function twice(x) { return x * 2; }"));
    sq_pushroottable(vm);
    sq_pushstring(vm, "twice", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(vm, -2)));
    sq_pushroottable(vm);
    sq_pushinteger(vm, 21);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(vm, 2, SQTrue, SQTrue)));
    SQInteger result = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(vm, -1, &result)));
    EXPECT_EQ(result, 42);
    sq_pop(vm, 3);
    EXPECT_EQ(sq_gettop(vm), 1);
}

TEST_F(SquirrelApi, MissingGlobalIsAnError)
{
    sq_pushroottable(vm);
    sq_pushstring(vm, "nothing_here", -1);
    EXPECT_TRUE(SQ_FAILED(sq_get(vm, -2)));
    EXPECT_EQ(lastError(), "the index 'nothing_here' does not exist");
    EXPECT_EQ(sq_gettop(vm), 2);
}

TEST_F(SquirrelApi, CompileErrorsReportLineAndColumn)
{
    sq_setcompilererrorhandler(vm, recordCompileError);
    const char *source = "local a = 1;\nlocal b = (a + ;\n";
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(vm, source, SQInteger(strlen(source)), "broken.nut", SQTrue)));
    EXPECT_EQ(compileErrorSeen.desc, "expression expected");
    EXPECT_EQ(compileErrorSeen.source, "broken.nut");
    EXPECT_EQ(compileErrorSeen.line, 2);
    EXPECT_EQ(compileErrorSeen.column, 17);
    EXPECT_EQ(lastError(), "expression expected");
}

TEST_F(SquirrelApi, StandardHandlersPrintTheReports)
{
    sqstd_seterrorhandlers(vm);
    EXPECT_FALSE(run("local x = 1;\nfunction f(a) { return a.missing; }\nf({});"));
    EXPECT_EQ(captured, "\nAN ERROR HAS OCCURED [the index 'missing' does not exist]\n"
                        "\nCALLSTACK\n"
                        "*FUNCTION [f()] test.nut line [2]\n"
                        "*FUNCTION [main()] test.nut line [3]\n"
                        "\nLOCALS\n"
                        "[a] TABLE\n"
                        "[this] TABLE\n"
                        "[x] 1\n"
                        "[vargv] ARRAY\n"
                        "[this] TABLE\n");
    captured.clear();
    const char *broken = "print(1";
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(vm, broken, SQInteger(strlen(broken)), "b.nut", SQTrue)));
    EXPECT_EQ(captured, "b.nut line = (1) column = (7) : error expression expected\n");
}

TEST_F(SquirrelApi, StackOperationsKeepTheirCounts)
{
    SQInteger base = sq_gettop(vm);
    sq_pushinteger(vm, 1);
    sq_pushfloat(vm, 2.5f);
    sq_pushbool(vm, SQTrue);
    sq_pushnull(vm);
    sq_pushstring(vm, "abc", 2);
    EXPECT_EQ(sq_gettop(vm), base + 5);
    EXPECT_EQ(sq_gettype(vm, -5), OT_INTEGER);
    EXPECT_EQ(sq_gettype(vm, -4), OT_FLOAT);
    EXPECT_EQ(sq_gettype(vm, -3), OT_BOOL);
    EXPECT_EQ(sq_gettype(vm, -2), OT_NULL);
    const SQChar *s = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(vm, -1, &s)));
    EXPECT_STREQ(s, "ab");
    SQFloat f = 0;
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getfloat(vm, -4, &f)));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_TRUE(SQ_FAILED(sq_getstring(vm, -5, &s)));
    sq_poptop(vm);
    sq_settop(vm, base + 1);
    EXPECT_EQ(sq_gettop(vm), base + 1);
    sq_pop(vm, 1);
    EXPECT_EQ(sq_gettop(vm), base);
}

TEST_F(SquirrelApi, TablesAndArraysFromTheHost)
{
    sq_newtable(vm);
    sq_pushstring(vm, "list", -1);
    sq_newarray(vm, 0);
    for (int i = 1; i <= 3; i++) {
        sq_pushinteger(vm, i * 10);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayappend(vm, -2)));
    }
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(vm, -3, SQFalse)));
    sq_pushstring(vm, "list", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_rawget(vm, -2)));
    sq_pushinteger(vm, 2);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(vm, -2)));
    SQInteger v = 0;
    sq_getinteger(vm, -1, &v);
    EXPECT_EQ(v, 30);
    sq_pop(vm, 3);
}

TEST_F(SquirrelApi, ForeignPointerAndPrintFunction)
{
    int marker = 0;
    sq_setforeignptr(vm, &marker);
    EXPECT_EQ(sq_getforeignptr(vm), &marker);
    EXPECT_EQ(sq_getprintfunc(vm), capturePrint);
    EXPECT_EQ(sq_geterrorfunc(vm), capturePrint);
    sq_pushregistrytable(vm);
    EXPECT_EQ(sq_gettype(vm, -1), OT_TABLE);
    sq_pop(vm, 1);
}

TEST_F(SquirrelApi, DofileRunsAScriptWithTheRootAsThis)
{
    const char *path = "api_test_dofile.nut";
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fputs("::from_file <- this == getroottable();\n", f);
    fclose(f);
    sqstd_register_iolib(vm);
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(vm, path, SQFalse, SQTrue)));
    ASSERT_TRUE(run("print(from_file);"));
    EXPECT_EQ(captured, "true");
    EXPECT_TRUE(SQ_FAILED(sqstd_dofile(vm, "api_test_missing.nut", SQFalse, SQTrue)));
    remove(path);
}

TEST_F(SquirrelApi, ErrorsEscapingTheCallAreReturned)
{
    EXPECT_FALSE(run("throw \"boom\";"));
    EXPECT_EQ(lastError(), "boom");
    EXPECT_TRUE(run("print(\"still usable\");"));
    EXPECT_EQ(captured, "still usable");
}

TEST_F(SquirrelApi, NestingBeyondTheStackFailsCleanly)
{
    std::string deep = "return " + std::string(2000000, '(') + "1" + std::string(2000000, ')') + ";";
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(vm, deep.data(), SQInteger(deep.size()), "deep.nut", SQFalse)));
    EXPECT_EQ(lastError(), "expression too deeply nested");
    std::string chain = "function g() { yield 1" ;
    for (int i = 0; i < 400000; i++)
        chain += "+1";
    chain += "; } foreach (v in g()) print(v);";
    EXPECT_FALSE(run(chain.c_str()));
    EXPECT_EQ(lastError(), "stack overflow");
    EXPECT_TRUE(run("print(\"alive\");"));
    EXPECT_EQ(captured, "alive");
}

} // namespace

// The host's interrupt hook: asked every N loop steps or calls, it can stop a
// script that never calls back into the host, and one that catches the stop.
struct Interrupt {
    int asked = 0;
    int stopAfter = 0;  // asks answered with "go on"
    const char *message = "stopped %s %d";
};

const SQChar *interruptHook(SQUserPointer data)
{
    auto *state = static_cast<Interrupt *>(data);
    ++state->asked;
    return state->asked > state->stopAfter ? state->message : nullptr;
}

TEST_F(SquirrelApi, TheInterruptHookStopsEveryKindOfEndlessLoop)
{
    const struct {
        const char *name;
        const char *source;
    } cases[] = {
        {"while", "while (true) {}"},
        {"do-while", "do {} while (true);"},
        {"for", "for (;;) {}"},
        {"foreach over a generator", "function g() { while (true) yield 1; } foreach (x in g()) {}"},
        {"recursion in a tail call", "function f(n) { return f(n + 1); } f(0);"},
        {"a catch that loops again", "while (true) { try { while (true) {} } catch (e) {} }"},
        {"a catch in a function called again", "function f() { try { for (;;) {} } catch (e) { f(); } } f();"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Interrupt state;
        state.stopAfter = 3;
        sq_setinterrupthook(vm, interruptHook, 10, &state);
        EXPECT_FALSE(run(c.source));
        // The message is taken as it is, never as a format.
        EXPECT_EQ(lastError(), "stopped %s %d");
        EXPECT_GE(state.asked, 4);
    }
    sq_setinterrupthook(vm, nullptr, 0, nullptr);
}

TEST_F(SquirrelApi, AHookThatLetsTheScriptGoOnChangesNothing)
{
    Interrupt state;
    state.stopAfter = 1 << 30;
    sq_setinterrupthook(vm, interruptHook, 10, &state);
    ASSERT_TRUE(run("local n = 0; for (local i = 0; i < 1000; i++) n += i; print(n);"));
    EXPECT_EQ(captured, "499500");
    // About one ask per 10 steps: the hook is not asked on every step.
    EXPECT_GE(state.asked, 90);
    EXPECT_LE(state.asked, 120);
    sq_setinterrupthook(vm, nullptr, 0, nullptr);
    state.asked = 0;
    ASSERT_TRUE(run("for (local i = 0; i < 1000; i++) {}"));
    EXPECT_EQ(state.asked, 0);
}
