// Growth benchmarks: each script in growth/ at 1, 4 and 16 times its base size, so that a cost growing
// faster than the work shows as a rising time per unit. Compared with the reference by run_growth.sh.
#include <sqstdio.h>
#include <squirrel.h>

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void quiet(HSQUIRRELVM, const SQChar *, ...) {}

std::string scriptText(const char *name, int scale)
{
    std::ifstream in(std::string(SQUIRREL_GROWTH_DIR) + "/" + name + ".nut");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (size_t at; (at = text.find("SCALE")) != std::string::npos;)
        text.replace(at, 5, std::to_string(scale));
    return text;
}

void runScript(benchmark::State &state, const char *name)
{
    std::string text = scriptText(name, int(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("script not found");
        return;
    }
    for (auto _ : state) {
        HSQUIRRELVM vm = sq_open(1024);
        sq_setprintfunc(vm, quiet, quiet);
        sq_pushroottable(vm);
        bool ok = SQ_SUCCEEDED(sq_compilebuffer(vm, text.c_str(), SQInteger(text.size()), name, SQTrue));
        if (ok) {
            sq_pushroottable(vm);
            ok = SQ_SUCCEEDED(sq_call(vm, 1, SQFalse, SQTrue));
        }
        sq_close(vm);
        if (!ok) {
            state.SkipWithError("script failed");
            return;
        }
    }
}

#define GROWTH(name)                                                                                      \
    void name(benchmark::State &state) { runScript(state, #name); }                                      \
    BENCHMARK(name)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)

GROWTH(string_append);
GROWTH(array_remove);
GROWTH(table_keys);
GROWTH(thread_churn);
GROWTH(recursion_depth);

} // namespace

BENCHMARK_MAIN();
