// Loading the script, the entry points of each job, the verdict and the
// erase waits, against a recording fake device.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <thread>

#include "fake_device.h"
#include "scripting/script_host.h"
#include "scripting/script_operation.h"

namespace ziriri::test {
namespace {

// Entry points that report their arguments, so the log shows the calls.
const char* const kReporting =
    "function report(name, d, a, b) { print(name + \" \" + typeof d + \" \" + a + \" \" + b) }\n"
    "function cpu_dump(d, a, b) { report(\"cpu_dump\", d, a, b) }\n"
    "function ppu_dump(d, a, b) { report(\"ppu_dump\", d, a, b) }\n"
    "function ram_dump(d, a, b) { report(\"ram_dump\", d, a, b) }\n"
    "function cpu_erase(d, a, b) { report(\"cpu_erase\", d, a, b) }\n"
    "function ppu_erase(d, a, b) { report(\"ppu_erase\", d, a, b) }\n"
    "function cpu_flash(d, a, b) { report(\"cpu_flash\", d, a, b) }\n"
    "function ppu_flash(d, a, b) { report(\"ppu_flash\", d, a, b) }\n";

struct SequenceCase {
    const char* name;
    OperationKind kind;
    int prg_size;
    int chr_size;
    std::uint32_t prg_crc;
    QStringList log;
};

TEST(ScriptPhases, EachJobCallsItsEntryPointsInOrder)
{
    const SequenceCase cases[] = {
        {"dump with CHR", DumpRom, 32768, 8192, 0x89ABCDEF,
         {"Start dump PRG...", "cpu_dump userpointer 32768 -1985229329", "Dump PRG finish.", "Start dump CHR...",
          "ppu_dump userpointer 8192 -1985229329", "Dump CHR finish."}},
        {"dump without CHR", DumpRom, 16384, 0, 7,
         {"Start dump PRG...", "cpu_dump userpointer 16384 7", "Dump PRG finish."}},
        {"save read", ReadRam, 8192, 0, 0,
         {"Start read SRAM...", "ram_dump userpointer 8192 8192", "SRAM read finish."}},
        {"save write", WriteRam, 8192, 0, 0,
         {"Start write SRAM...", "ram_dump userpointer 8192 8192", "SRAM write finish."}},
        {"flash with CHR", FlashRom, 32768, 8192, 0,
         {"cpu_erase userpointer 32768 32768", "Start erase PRG...", "Erase PRG finish.",
          "ppu_erase userpointer 8192 8192", "Start erase CHR...", "Erase CHR finish.", "Start flash PRG...",
          "cpu_flash userpointer 32768 32768", "Flash PRG finish.", "Start flash CHR...",
          "ppu_flash userpointer 8192 8192", "Flash CHR finish."}},
        {"flash without CHR", FlashRom, 32768, 0, 0,
         {"cpu_erase userpointer 32768 32768", "Start erase PRG...", "Erase PRG finish.", "Start flash PRG...",
          "cpu_flash userpointer 32768 32768", "Flash PRG finish."}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        job.worker().prg_size = c.prg_size;
        job.worker().chr_size = c.chr_size;
        job.worker().prg_crc = c.prg_crc;
        job.set_script(kReporting);
        const ScriptRun run = job.run();
        EXPECT_TRUE(run.result);
        EXPECT_EQ(run.log, c.log);
    }
}

struct VerdictCase {
    const char* name;
    OperationKind kind;
    int chr_size;
    const char* script;
    bool result;
};

TEST(ScriptPhases, EveryPhaseCountsInTheVerdict)
{
    const VerdictCase cases[] = {
        {"cpu_dump raises, ppu_dump returns", DumpRom, 8192,
         "function cpu_dump(d, a, b) { throw \"bad\" }\nfunction ppu_dump(d, a, b) {}\n", false},
        {"ppu_dump missing", DumpRom, 8192, "function cpu_dump(d, a, b) {}\n", false},
        {"ppu_dump raises", DumpRom, 8192,
         "function cpu_dump(d, a, b) {}\nfunction ppu_dump(d, a, b) { throw \"bad\" }\n", false},
        {"cpu_dump raises, no CHR", DumpRom, 0, "function cpu_dump(d, a, b) { throw \"bad\" }\n", false},
        {"cpu_dump is not a function", DumpRom, 0, "cpu_dump <- 5;\n", false},
        {"entry point returns a value", DumpRom, 0, "function cpu_dump(d, a, b) { return -1 }\n", true},
        {"ram_dump missing", ReadRam, 0, "function cpu_dump(d, a, b) {}\n", false},
        {"ram_dump raises", WriteRam, 0, "function ram_dump(d, a, b) { throw 1 }\n", false},
        {"erase entry points missing", FlashRom, 8192,
         "function cpu_flash(d, a, b) {}\nfunction ppu_flash(d, a, b) {}\n", true},
        {"erase entry points raise: no chip answered", FlashRom, 8192,
         "function cpu_erase(d, a, b) { throw 1 }\nfunction ppu_erase(d, a, b) { throw 1 }\n"
         "function cpu_flash(d, a, b) {}\nfunction ppu_flash(d, a, b) {}\n",
         false},
        {"cpu_flash raises, ppu_flash returns", FlashRom, 8192,
         "function cpu_flash(d, a, b) { throw 1 }\nfunction ppu_flash(d, a, b) {}\n", false},
        {"ppu_flash missing", FlashRom, 8192, "function cpu_flash(d, a, b) {}\n", false},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        job.worker().prg_size = 0x4000;
        job.worker().chr_size = c.chr_size;
        job.set_script(c.script);
        EXPECT_EQ(job.run().result, c.result);
    }
}

// A phase that failed logs no finish line and no later phase starts: the
// log never reads as if the job had done more than it did.
TEST(ScriptPhases, AFailedPhaseEndsTheSequence)
{
    const char* const reporting_then = "function ppu_dump(d, a, b) { print(\"ppu_dump\") }\n"
                                       "function ppu_erase(d, a, b) {}\n"
                                       "function ppu_flash(d, a, b) { print(\"ppu_flash\") }\n";
    const struct Case {
        const char* name;
        OperationKind kind;
        const char* script;
        QStringList starts;     // phases started, in order
        QStringList finishes;   // finish lines logged
    } cases[] = {
        {"cpu_dump raises", DumpRom, "function cpu_dump(d, a, b) { throw \"broken bank\" }\n",
         {"Start dump PRG..."}, {}},
        // A refused erase never started: no start line.
        {"cpu_erase raises", FlashRom, "function cpu_erase(d, a, b) { throw \"no chip\" }\nfunction cpu_flash(d, a, b) {}\n",
         {}, {}},
        {"cpu_flash raises", FlashRom,
         "function cpu_erase(d, a, b) {}\nfunction cpu_flash(d, a, b) { throw \"broken\" }\n",
         {"Start erase PRG...", "Start erase CHR...", "Start flash PRG..."}, {"Erase PRG finish.", "Erase CHR finish."}},
        {"save read raises", ReadRam, "function ram_dump(d, a, b) { throw \"broken\" }\n", {"Start read SRAM..."}, {}},
        {"save write raises", WriteRam, "function ram_dump(d, a, b) { throw \"broken\" }\n", {"Start write SRAM..."},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        job.worker().prg_size = 0x100;
        job.worker().chr_size = c.kind == ReadRam || c.kind == WriteRam ? 0 : 0x100;
        job.worker().chr_pos = 16 + 0x100;
        job.set_script(QString(c.script) + reporting_then);
        const ScriptRun run = job.run();
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.log.filter("Start "), c.starts) << run.log.join('\n').toStdString();
        EXPECT_EQ(run.log.filter("finish."), c.finishes) << run.log.join('\n').toStdString();
        EXPECT_FALSE(run.log.contains("ppu_dump") || run.log.contains("ppu_flash")) << run.log.join('\n').toStdString();
    }
}

struct LoadCase {
    const char* name;
    const char* script;  // nullptr: no file
    bool reports_before;
};

TEST(ScriptPhases, ScriptThatDoesNotLoadEndsBeforeAnyEntryPoint)
{
    const LoadCase cases[] = {
        {"missing file", nullptr, false},
        {"syntax error", "function cpu_dump(d, a, b) { cpu_read(d, 0x8000 }\n", true},
        {"top level raises", "function cpu_dump(d, a, b) { print(\"called\") }\nthrow \"no\";\n", true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        ScriptJob job(DumpRom);
        job.worker().prg_size = 0x4000;
        if (c.script != nullptr)
            job.set_script(c.script);
        const ScriptRun run = job.run();
        EXPECT_FALSE(run.result);
        ASSERT_FALSE(run.log.isEmpty());
        EXPECT_EQ(run.log.last(), "dump core script error\n");
        EXPECT_EQ(run.log.size() > 1, c.reports_before);
        EXPECT_FALSE(run.log.contains("Start dump PRG..."));
        EXPECT_FALSE(run.log.contains("called"));
    }
}

TEST(ScriptPhases, UnknownOperationOpensNoInterpreter)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    job.worker().operation = 7;
    job.set_script(kReporting);
    const ScriptRun run = job.run();
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.log, QStringList{"Unknow operate!"});
}

TEST(ScriptPhases, EachJobOffersOnlyItsNatives)
{
    const char* const probe =
        "foreach (name in [\"cpu_write\", \"cpu_read\", \"ppu_read\", \"ppu_write\", \"flash_configure\",\n"
        "                  \"cpu_write_flash\", \"prg_flash\", \"chr_flash\", \"ram_read_write\",\n"
        "                  \"file\", \"dofile\", \"stdout\", \"blob\", \"sin\", \"format\", \"system\"])\n"
        "  if (name in getroottable()) print(name);\n";
    const std::pair<OperationKind, QStringList> cases[] = {
        {DumpRom, {"cpu_write", "cpu_read", "ppu_read", "ppu_write", "file", "dofile", "stdout"}},
        {FlashRom,
         {"cpu_write", "ppu_write", "flash_configure", "cpu_write_flash", "prg_flash", "chr_flash", "file", "dofile",
          "stdout"}},
        {ReadRam, {"cpu_write", "ram_read_write", "file", "dofile", "stdout"}},
        {WriteRam, {"cpu_write", "ram_read_write", "file", "dofile", "stdout"}},
    };
    for (const auto& [kind, natives] : cases) {
        SCOPED_TRACE(kind);
        FakeDeviceScope fake;
        ScriptJob job(kind);
        job.set_script(probe);
        const ScriptRun run = job.run();
        EXPECT_EQ(run.log.mid(0, natives.size()), natives);
    }
}

TEST(ScriptPhases, SaveReadReadsTheBusLikeADump)
{
    FakeDeviceScope fake;
    ScriptJob job(ReadRam, 0x2000);
    job.worker().prg_size = 0x2000;
    job.set_script("function ram_dump(d, size, again) { ram_read_write(d, 0x6000, size) }\n");
    EXPECT_TRUE(job.run().result);
    // In 1 KiB pieces, so that its progress moves.
    const auto reads = fake.device().calls_to("cpu_read");
    ASSERT_EQ(reads.size(), 8u);
    EXPECT_EQ(reads[0].address, 0x6000);
    EXPECT_EQ(reads[7].address, 0x7C00);
    EXPECT_EQ(job.worker().buffer[0x1FFF], bus_byte(0x7FFF));
    EXPECT_EQ(job.worker().prg_pos, 0x2000);
}

// What the device saw during a flash, as a compact trace.
std::vector<std::string> erase_trace(const FakeDevice& device)
{
    std::vector<std::string> trace;
    for (const DeviceCall& call : device.calls) {
        if (call.entry == "pause")
            trace.push_back("pause " + std::to_string(call.address));
        else if (call.count == 1 && (call.entry == "cpu_read" || call.entry == "ppu_read"))
            trace.push_back(call.entry + " " + std::to_string(call.address));
        else
            trace.push_back(call.entry);
    }
    return trace;
}

const char* const kFlashScript =
    "function cpu_erase(d, a, b) { cpu_write_flash(d, 0xD555, 0x10) }\n"
    "function ppu_erase(d, a, b) { ppu_write(d, 0x1555, 0x10) }\n"
    "function cpu_flash(d, a, b) { prg_flash(d, 0x8000, a) }\n"
    "function ppu_flash(d, a, b) { chr_flash(d, 0x0000, a) }\n";

TEST(EraseWait, FirstPollComesAfterOneSecondThenOnePerSecond)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> polls;
        std::vector<std::string> trace;
    } const cases[] = {
        {"erased at the first poll", {0xFF},
         {"cpu_write_flash", "pause 1000", "cpu_read 57344", "ppu_write", "pause 1000", "ppu_read 0", "prg_flash",
          "chr_flash"}},
        {"PRG needs three polls", {0x40, 0x00, 0xFF},
         {"cpu_write_flash", "pause 1000", "cpu_read 57344", "pause 1000", "cpu_read 57344", "pause 1000",
          "cpu_read 57344", "ppu_write", "pause 1000", "ppu_read 0", "prg_flash", "chr_flash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        fake.device().poll_bytes = c.polls;
        ScriptJob job(FlashRom, 16 + 0x100 + 0x100);
        job.worker().prg_size = 0x100;
        job.worker().chr_size = 0x100;
        job.worker().chr_pos = 16 + 0x100;
        job.set_script(kFlashScript);
        EXPECT_TRUE(job.run().result);
        EXPECT_EQ(erase_trace(fake.device()), c.trace);
    }
}

// A device that stops answering will never read erased: the wait ends at
// the failed poll, with a reason, instead of waiting for Cancel.
TEST(EraseWait, FailedPollEndsTheWait)
{
    FakeDeviceScope fake;
    fake.device().read_limit = 0;
    ScriptJob job(FlashRom);
    job.worker().prg_size = 0x100;
    job.set_script(kFlashScript);
    const ScriptRun run = job.run();
    EXPECT_FALSE(run.result);
    EXPECT_EQ(fake.device().calls_to("cpu_read").size(), 1u);
    EXPECT_TRUE(fake.device().calls_to("prg_flash").empty());
    EXPECT_EQ(run.log, QStringList({"Start erase PRG...", "The device stopped answering while the chip was erased."}));
}

// An erase that raised (no flash chip answered the ID command) or whose
// command batch the device refused is not waited for.
TEST(EraseWait, EraseThatDidNotStartEndsTheJob)
{
    const struct Case {
        const char* name;
        const char* erase;
        bool writes_fail;
    } cases[] = {
        {"script raised", "function cpu_erase(d, a, b) { throw \"no PRG flash chip answered\" }\n", false},
        {"command refused", "function cpu_erase(d, a, b) { cpu_write_flash(d, 0xD555, 0x10) }\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        fake.device().writes_fail = c.writes_fail;
        ScriptJob job(FlashRom);
        job.worker().prg_size = 0x100;
        job.set_script(QString(c.erase) + "function cpu_flash(d, a, b) { prg_flash(d, 0x8000, a) }\n");
        const ScriptRun run = job.run();
        EXPECT_FALSE(run.result);
        EXPECT_TRUE(fake.device().calls_to("cpu_read").empty());
        EXPECT_TRUE(fake.device().calls_to("prg_flash").empty());
        EXPECT_TRUE(run.log.contains("The erase did not start; nothing more was done.")) << run.log.join('\n').toStdString();
    }
}

// The wait reports the seconds waited as progress of unknown length.
TEST(EraseWait, ReportsTheSecondsWaited)
{
    FakeDeviceScope fake;
    fake.device().poll_bytes = {0x40, 0x00, 0xFF};
    ScriptJob job(FlashRom);
    job.worker().prg_size = 0x100;
    job.set_script(kFlashScript);
    const ScriptRun run = job.run();
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.waited, std::vector<int>({0, 1, 2}));
}

// A cancelled transfer did not finish: no finish line, no later phase; an
// erase the script refused never started.
TEST(ScriptPhases, CancelledOrRefusedPhasesSayNoMore)
{
    const struct {
        const char* name;
        OperationKind kind;
        bool cancel;
        const char* script;
        QStringList log;
    } cases[] = {
        {"cancelled dump", DumpRom, true,
         "function cpu_dump(d, a, b) { cpu_read(d, 0x8000, a) }\nfunction ppu_dump(d, a, b) { ppu_read(d, 0, a) }\n",
         {"Start dump PRG..."}},
        {"cancelled save read", ReadRam, true, "function ram_dump(d, a, b) { ram_read_write(d, 0x6000, a) }\n",
         {"Start read SRAM..."}},
        {"refused erase", FlashRom, false, "function cpu_erase(d, a, b) { throw \"not a flash chip\" }\n",
         {"The erase did not start; nothing more was done."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        job.worker().prg_size = 0x2000;
        job.worker().chr_size = 0x2000;
        job.worker().cancel_flag = c.cancel ? 1 : 0;
        job.set_script(c.script);
        // What the phases said, without the interpreter's report of the raise.
        QStringList said;
        for (const QString& text : job.run().log) {
            const QString line = text.trimmed();
            if (!line.isEmpty() && !line.contains("ERROR") && line != "CALLSTACK" && line != "LOCALS" &&
                !line.startsWith("*FUNCTION") && !line.startsWith("["))
                said << line;
        }
        EXPECT_EQ(said, c.log) << said.join('|').toStdString();
    }
}

TEST(EraseWait, CancelEndsThePhasesAtTheNextPoll)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> polls;  // CPU polls first, then PPU polls
        int cancel_at_pause;
        QStringList log;
    } const cases[] = {
        {"during the PRG wait", {0x40}, 2, {"Start erase PRG..."}},
        {"during the CHR wait", {0xFF, 0x00}, 3,
         {"Start erase PRG...", "Erase PRG finish.", "Start erase CHR..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope fake;
        fake.device().poll_bytes = c.polls;
        ScriptJob job(FlashRom);
        job.worker().prg_size = 0x100;
        job.worker().chr_size = 0x100;
        job.set_script(kFlashScript);
        int pauses = 0;
        fake.device().on_pause = [&] {
            if (++pauses == c.cancel_at_pause)
                job.worker().cancel_flag = 1;
        };
        const ScriptRun run = job.run();
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.log, c.log);
        // The poll after the pause that saw Cancel is the last thing sent.
        EXPECT_TRUE(fake.device().calls_to("prg_flash").empty());
        EXPECT_EQ(pauses, c.cancel_at_pause);
    }
}

TEST(Cancel, StopsADumpBeforeItsNextBatch)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    job.worker().prg_size = 0x100;
    job.worker().cancel_flag = 1;
    job.set_script("function cpu_dump(d, a, b) { cpu_read(d, 0x8000, a) }\n");
    EXPECT_FALSE(job.run().result);
    EXPECT_TRUE(job.worker().cancelled);
    EXPECT_EQ(job.worker().prg_pos, 16);
}

// A script that loops without calling the device still ends: Cancel reaches
// its loops, and a step budget ends a script that never finishes.
TEST(Cancel, ReachesAScriptThatLoopsWithoutCallingTheDevice)
{
    const struct {
        const char* name;
        const char* script;
    } loops[] = {
        {"while", "function cpu_dump(d, a, b) { local n = 0; while (true) n++; }\n"},
        {"catching the stop", "function cpu_dump(d, a, b) { while (true) try { for (;;) {} } catch (e) {} }\n"},
        {"calls in a loop", "function g(n) { return n + 1 }\n"
                            "function cpu_dump(d, a, b) { local n = 0; do { n = g(n) % 7; } while (true); }\n"},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        FakeDeviceScope fake;
        ScriptJob job(DumpRom);
        job.worker().prg_size = 0x100;
        job.set_script(loop.script);
        std::thread canceller([&job] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            job.worker().cancel_flag = 1;
        });
        const ScriptRun run = job.run();
        canceller.join();
        EXPECT_FALSE(run.result);
        EXPECT_TRUE(job.worker().cancelled);
        EXPECT_FALSE(job.worker().script_too_long);
        EXPECT_TRUE(run.log.join('\n').contains("Cancelled.")) << run.log.join('\n').toStdString();
    }
}

TEST(Cancel, AScriptThatNeverEndsIsStoppedByItsBudget)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    job.worker().prg_size = 0x100;
    const std::int64_t saved = script_check_limit;
    script_check_limit = 5;
    job.set_script("function cpu_dump(d, a, b) { while (true) try { while (true) {} } catch (e) {} }\n");
    const ScriptRun run = job.run();
    script_check_limit = saved;
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(job.worker().script_too_long);
    EXPECT_FALSE(job.worker().cancelled);
    EXPECT_TRUE(run.log.join('\n').contains("the script ran too long")) << run.log.join('\n').toStdString();

    // A script that finishes within the budget runs as before.
    script_check_limit = 5;
    job.set_script("function cpu_dump(d, a, b) { for (local i = 0; i < 20000; i++) {} cpu_read(d, 0x8000, a) }\n");
    const ScriptRun fine = job.run();
    script_check_limit = saved;
    EXPECT_TRUE(fine.result) << fine.log.join('\n').toStdString();
    EXPECT_FALSE(job.worker().script_too_long);
}

TEST(EraseWait, RealPauseHoldsForTheInterval)
{
    // The one test that uses the real clock: a cancelled wait ends after
    // exactly one pause.
    FakeDeviceScope fake;
    erase_pause = delay_ms;
    fake.device().poll_bytes = {0x00};
    ScriptJob job(FlashRom);
    job.worker().prg_size = 0x100;
    job.worker().cancel_flag = 1;
    // No erase entry point: a Cancel already set would stop the erase's own
    // command batch before any wait.
    job.set_script("function cpu_flash(d, a, b) {}\n");
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(job.run().result);
    EXPECT_GE(timer.elapsed(), 1000);
}

}  // namespace
}  // namespace ziriri::test
