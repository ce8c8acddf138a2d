// The natives as a script sees them, against a recording fake device.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "device/command_sector.h"
#include "device/device_link.h"
#include "fake_device.h"

namespace ziriri::test {
namespace {

// A dump (or flash) job whose first entry point runs body and prints what
// it raised.
ScriptRun run_call(ScriptJob& job, const QString& body)
{
    const QString entry = job.worker().operation == FlashRom ? "cpu_flash" : "cpu_dump";
    const QString guarded = job.worker().operation == FlashRom
                                ? QString("function cpu_erase(d, a, b) {}\n")
                                : QString();
    job.set_script(guarded + "function " + entry + "(d, a, b) { try { " + body +
                   " } catch (e) { print(\"raised: \" + e) } }\n"
                   "function ram_dump(d, a, b) { try { " + body +
                   " } catch (e) { print(\"raised: \" + e) } }\n");
    return job.run();
}

// What the script itself sent: a flash job's erase waits also pause and poll.
std::vector<DeviceCall> script_calls(const FakeDevice& device)
{
    std::vector<DeviceCall> calls;
    for (const DeviceCall& call : device.calls) {
        const bool poll = call.count == 1 && (call.entry == "cpu_read" || call.entry == "ppu_read");
        if (call.entry != "pause" && !poll)
            calls.push_back(call);
    }
    return calls;
}

QString raised(const ScriptRun& run)
{
    for (const QString& line : run.log) {
        if (line.startsWith("raised: "))
            return line.mid(8);
    }
    return {};
}

struct RefusalCase {
    OperationKind kind;
    const char* call;
    const char* message;
};

TEST(NativeArguments, RefusedCallsRaiseTheirMessageAndReachNothing)
{
    const RefusalCase cases[] = {
        {DumpRom, "cpu_write(d, 0x8000)", "argument number error"},
        {DumpRom, "cpu_write(d, 0x8000, 1.5)", "argument type error"},
        {DumpRom, "cpu_write(d, \"x\", 1)", "argument type error"},
        {DumpRom, "cpu_write(d, 0x8000, 1, 0x8001, true)", "argument type error"},
        {DumpRom, "cpu_read(d, 0x8000)", "argument number error"},
        {DumpRom, "cpu_read(d, 0x8000, null)", "argument type error"},
        {DumpRom, "cpu_read(\"d\", 0x8000, 16)", "1st argument must be d (userpointer)"},
        {DumpRom, "cpu_read(\"d\", 0x8000, \"16\")", "argument type error"},
        {DumpRom, "ppu_read(0, 0x0000, 16)", "1st argument must be d (userpointer)"},
        {FlashRom, "flash_configure(1, 2, 3, 4)", "argument number error"},
        {FlashRom, "flash_configure(d, 1, 2, 3, 4.0)", "argument type error"},
        {FlashRom, "prg_flash(d, 0x8000)", "argument number error"},
        {FlashRom, "chr_flash(null, 0, 16)", "1st argument must be d (userpointer)"},
        {FlashRom, "ppu_write(d, 0x1555, 0.5)", "argument type error"},
        {FlashRom, "cpu_write_flash(d, [1], 1)", "argument type error"},
        {WriteRam, "ram_read_write(d, 0x6000)", "argument number error"},
        {WriteRam, "ram_read_write({}, 0x6000, 4)", "1st argument must be d (userpointer)"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        const int prg_pos = job.worker().prg_pos;
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), c.message);
        EXPECT_TRUE(script_calls(fake.device()).empty());
        EXPECT_TRUE(run.progress.empty());
        EXPECT_EQ(job.worker().prg_pos, prg_pos);
    }
}

TEST(NativeArguments, BatchedWritesIgnoreD)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    const ScriptRun run = run_call(job, "cpu_write(null, 0x8000, 1)");
    EXPECT_EQ(raised(run), "");
    ASSERT_EQ(fake.device().calls.size(), 1u);
}

struct TransferCase {
    OperationKind kind;
    const char* call;
    const char* entry;
    std::int32_t address;
    std::uint32_t count;  // of the first device call
    int cursor_after;     // prg_pos, or chr_pos for the CHR natives
    int pieces = 1;       // device calls, one progress report each
};

TEST(NativeTransfers, EachMovesItsCursorAndReportsProgress)
{
    // Dump and flash jobs start both cursors at 16, the save jobs at 0.
    const TransferCase cases[] = {
        {DumpRom, "cpu_read(d, 0x18000, 0x4000)", "cpu_read", 0x8000, 0x4000, 16 + 0x4000},
        {DumpRom, "cpu_read(d, 0x8000, 0x10000)", "cpu_read", 0x8000, 0, 16},
        {DumpRom, "cpu_read(d, -1, 0x10010)", "cpu_read", 0xFFFF, 0x10, 16 + 0x10},
        {DumpRom, "ppu_read(d, 0x4000, 16)", "ppu_read", 0x0000, 16, 16 + 16},
        {DumpRom, "ppu_read(d, 0x2000, 16)", "ppu_read", 0x2000, 16, 16 + 16},
        {DumpRom, "ppu_read(d, 0xFFFF, 0x20)", "ppu_read", 0x3FFF, 0x20, 16 + 0x20},
        {FlashRom, "prg_flash(d, 0x1C000, 0x2000)", "prg_flash", 0xC000, 0x2000, 16 + 0x2000},
        {FlashRom, "chr_flash(d, 0x12000, 0x100)", "chr_flash", 0x2000, 0x100, 16 + 0x100},
        // A save is read in 1 KiB pieces that end on 1 KiB boundaries.
        {ReadRam, "ram_read_write(d, 0x16000, 0x2000)", "cpu_read", 0x6000, 0x400, 0x2000, 8},
        {ReadRam, "ram_read_write(d, 0x7F00, 0x200)", "cpu_read", 0x7F00, 0x100, 0x200, 2},
        {ReadRam, "ram_read_write(d, 0x6000, 0x80)", "cpu_read", 0x6000, 0x80, 0x80},
        {WriteRam, "ram_read_write(d, 0x16000, 0x2000)", "ram_write", 0x16000, 0x2000, 0x2000},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        ScriptJob job(c.kind);
        const bool chr = std::string(c.entry).rfind("ppu", 0) == 0 || std::string(c.entry) == "chr_flash";
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), "");
        const auto calls = fake.device().calls_to(c.entry);
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.pieces));
        EXPECT_EQ(calls[0].address, c.address);
        EXPECT_EQ(calls[0].count, c.count);
        const int start = c.kind == DumpRom || c.kind == FlashRom ? 16 : 0;
        EXPECT_EQ(calls[0].buffer_offset, start);
        // Pieces follow one another on the bus and in the data.
        for (std::size_t i = 1; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].address, calls[i - 1].address + static_cast<std::int32_t>(calls[i - 1].count));
            EXPECT_EQ(calls[i].buffer_offset, calls[i - 1].buffer_offset + calls[i - 1].count);
        }
        const int cursor = chr ? job.worker().chr_pos : job.worker().prg_pos;
        EXPECT_EQ(cursor, c.cursor_after);
        ASSERT_EQ(run.progress.size(), static_cast<std::size_t>(c.pieces));
        EXPECT_EQ(run.progress.back(), std::make_pair(c.cursor_after, job.worker().buffer_size));
        EXPECT_FALSE(job.worker().device_fault);
    }
}

// Cancel pressed during a save read stops it at the next piece, with what
// was read so far counted.
TEST(NativeTransfers, SaveReadHearsCancelBetweenPieces)
{
    FakeDeviceScope fake;
    ScriptJob job(ReadRam);
    FamicomThread& worker = job.worker();
    QObject::connect(&worker, &FamicomThread::set_progress, [&worker] { worker.cancel_flag.store(1); });
    const ScriptRun run = run_call(job, "ram_read_write(d, 0x6000, 0x2000)");
    EXPECT_EQ(raised(run), "Cancelled.");
    EXPECT_EQ(fake.device().calls_to("cpu_read").size(), 1u);
    EXPECT_EQ(worker.prg_pos, 0x400);
    EXPECT_TRUE(worker.cancelled);
}

TEST(NativeTransfers, ReadsStoreWhatTheBusDelivers)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    job.worker().chr_pos = 0x200;
    run_call(job, "cpu_read(d, 0x8000, 0x100); ppu_read(d, 0x0100, 0x10)");
    const auto& buffer = job.worker().buffer;
    EXPECT_EQ(buffer[16], bus_byte(0x8000));
    EXPECT_EQ(buffer[16 + 0xFF], bus_byte(0x80FF));
    EXPECT_EQ(buffer[0x200 + 0x0F], bus_byte(0x0100 + 0x0F));
    EXPECT_EQ(job.worker().prg_pos, 16 + 0x100);
    EXPECT_EQ(job.worker().chr_pos, 0x200 + 0x10);
}

// Peeks hand the bus to the script and leave the job's data alone; they are
// there in every job, since every job may need to look before it writes.
TEST(NativePeeks, ReturnTheBusAndMoveNoCursor)
{
    for (const OperationKind kind : {DumpRom, FlashRom, ReadRam, WriteRam}) {
        FakeDeviceScope fake;
        ScriptJob job(kind);
        const int prg_before = job.worker().prg_pos;
        const ScriptRun run = run_call(
            job, "local a = cpu_peek(d, 0x8010, 3); local b = ppu_peek(d, 0x0100, 2);"
                 "print(a.len() + \" \" + a[0] + \" \" + a[2] + \" \" + b[1])");
        const QString expected = QString("3 %1 %2 %3").arg(bus_byte(0x8010)).arg(bus_byte(0x8012)).arg(bus_byte(0x0101));
        EXPECT_TRUE(run.log.contains(expected)) << kind << ": " << run.log.join("|").toStdString();
        EXPECT_EQ(job.worker().prg_pos, prg_before) << kind;
        EXPECT_TRUE(run.progress.empty()) << kind;
    }
}

TEST(NativePeeks, RefusedOrFailedPeeksRaise)
{
    const struct {
        std::uint32_t read_limit;
        const char* call;
        const char* message;
    } cases[] = {
        {0xFFFFFFFF, "cpu_peek(d, 0x8000, 0x8001)", "peek is limited to 32768 bytes"},
        {0xFFFFFFFF, "cpu_peek(d, 0x8000)", "argument number error"},
        {4, "cpu_peek(d, 0x8000, 16)", "the device did not answer a read"},
        {0, "ppu_peek(d, 0, 1)", "the device did not answer a read"},
    };
    for (const auto& c : cases) {
        FakeDeviceScope fake;
        fake.device().read_limit = c.read_limit;
        ScriptJob job(DumpRom);
        EXPECT_EQ(raised(run_call(job, c.call)), c.message) << c.call;
    }
}

TEST(NativeRewind, MovesTheCursorBackButNotBeforeItsStretch)
{
    const struct {
        const char* call;
        int prg_after;
        int chr_after;
        const char* message;
    } cases[] = {
        {"prg_flash(d, 0x8000, 0x20); prg_rewind(d, 0x20); prg_flash(d, 0xC000, 0x20)", 16 + 0x20, 16 + 0x40, ""},
        {"prg_rewind(d, 1)", 16, 16 + 0x40, "rewind passes the start of the data"},
        {"chr_flash(d, 0, 0x10); chr_rewind(d, 0x11)", 16, 16 + 0x50, "rewind passes the start of the data"},
        {"prg_rewind(d, -1)", 16, 16 + 0x40, "rewind passes the start of the data"},
    };
    for (const auto& c : cases) {
        FakeDeviceScope fake;
        ScriptJob job(FlashRom);
        job.worker().prg_size = 0x40;
        job.worker().chr_pos = 16 + 0x40;
        EXPECT_EQ(raised(run_call(job, c.call)), c.message) << c.call;
        EXPECT_EQ(job.worker().prg_pos, c.prg_after) << c.call;
        EXPECT_EQ(job.worker().chr_pos, c.chr_after) << c.call;
    }
}

TEST(NativeTransfers, ProgramsTakeTheImageAtTheCursor)
{
    FakeDeviceScope fake;
    ScriptJob job(FlashRom);
    for (int i = 0; i < 0x40; ++i)
        job.worker().buffer[16 + i] = static_cast<std::uint8_t>(i + 1);
    run_call(job, "prg_flash(d, 0x8000, 0x20); prg_flash(d, 0x8020, 0x20)");
    const auto calls = fake.device().calls_to("prg_flash");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].address, 0x8020);
    EXPECT_EQ(calls[1].buffer_offset, 16 + 0x20);
    EXPECT_EQ(calls[1].data.front(), 0x21);
}

TEST(NativeTransfers, ShortReadKeepsTheCursorAtWhatArrivedAndMarksTheJob)
{
    FakeDeviceScope fake;
    fake.device().read_limit = 0x100;
    ScriptJob job(DumpRom);
    const ScriptRun run = run_call(job, "cpu_read(d, 0x8000, 0x400)");
    EXPECT_EQ(raised(run), "");
    EXPECT_EQ(job.worker().prg_pos, 16 + 0x100);
    EXPECT_TRUE(job.worker().device_fault);
}

TEST(NativeTransfers, FailedReadIsNotReportedToTheScript)
{
    FakeDeviceScope fake;
    fake.device().read_limit = 0;
    ScriptJob job(DumpRom);
    const ScriptRun run = run_call(job, "ppu_read(d, 0, 0x400)");
    EXPECT_EQ(raised(run), "");
    EXPECT_EQ(job.worker().chr_pos, 16);
    EXPECT_EQ(run.progress.size(), 1u);
    EXPECT_TRUE(job.worker().device_fault);
}

TEST(NativeTransfers, FailedProgramStillAdvancesTheCursor)
{
    struct Case {
        OperationKind kind;
        const char* call;
        int prg_after;
    } const cases[] = {
        {FlashRom, "prg_flash(d, 0x8000, 0x400)", 16 + 0x400},
        {WriteRam, "ram_read_write(d, 0x6000, 0x400)", 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        fake.device().writes_fail = true;
        ScriptJob job(c.kind);
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), "");
        EXPECT_EQ(job.worker().prg_pos, c.prg_after);
        EXPECT_TRUE(job.worker().device_fault);
    }
}

TEST(NativeTransfers, NothingMovesPastTheEndOfTheBuffer)
{
    // The buffer holds 0x100 bytes; dump and flash cursors start at 16.
    const RefusalCase cases[] = {
        {DumpRom, "cpu_read(d, 0x8000, 0xF1)", "transfer passes the end of the buffer"},
        {DumpRom, "cpu_read(d, 0x8000, 0x80); cpu_read(d, 0x8000, 0x71)", "transfer passes the end of the buffer"},
        {DumpRom, "ppu_read(d, 0x0000, 0x1000)", "transfer passes the end of the buffer"},
        {FlashRom, "prg_flash(d, 0x8000, 0xF1)", "transfer passes the end of the buffer"},
        {FlashRom, "chr_flash(d, 0x0000, 0xFFFF)", "transfer passes the end of the buffer"},
        {ReadRam, "ram_read_write(d, 0x6000, 0x101)", "transfer passes the end of the buffer"},
        {WriteRam, "ram_read_write(d, 0x6000, 0x101)", "transfer passes the end of the buffer"},
        {WriteRam, "ram_read_write(d, 0x6000, -1)", "transfer passes the end of the buffer"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        ScriptJob job(c.kind, 0x100);
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), c.message);
        // Only the first, fitting read of the two-call case reached the device.
        EXPECT_LE(script_calls(fake.device()).size(), 1u);
        EXPECT_LE(job.worker().prg_pos, 0x100);
        EXPECT_LE(job.worker().chr_pos, 0x100);
    }
}

TEST(NativeTransfers, ExactFitIsAllowed)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom, 0x100);
    const ScriptRun run = run_call(job, "cpu_read(d, 0x8000, 0xF0)");
    EXPECT_EQ(raised(run), "");
    EXPECT_EQ(job.worker().prg_pos, 0x100);
}

// Saves kept behind a serial line come one byte at a time: a read job stores
// each, a write job fetches each; neither reaches the device by itself.
TEST(NativeSaveBytes, StoreAndFetchMoveOneByteAndStopAtTheEnd)
{
    {
        FakeDeviceScope fake;
        ScriptJob job(ReadRam, 3);
        const ScriptRun run = run_call(job, "ram_store(d, 0x1A5); ram_store(d, 7); ram_store(d, -1); ram_store(d, 1)");
        EXPECT_EQ(raised(run), "transfer passes the end of the buffer");
        EXPECT_EQ(job.worker().prg_pos, 3);
        EXPECT_EQ(job.worker().buffer[0], 0xA5);
        EXPECT_EQ(job.worker().buffer[1], 7);
        EXPECT_EQ(job.worker().buffer[2], 0xFF);
        ASSERT_EQ(run.progress.size(), 3u);
        EXPECT_EQ(run.progress[2], std::make_pair(3, 3));
        EXPECT_TRUE(script_calls(fake.device()).empty());
    }
    {
        FakeDeviceScope fake;
        ScriptJob job(WriteRam, 2);
        job.worker().buffer[0] = 0x80;
        job.worker().buffer[1] = 0x3C;
        const ScriptRun run = run_call(job, "print(\"got \" + ram_fetch(d)); print(\"got \" + ram_fetch(d)); ram_fetch(d)");
        EXPECT_TRUE(run.log.contains("got 128"));
        EXPECT_TRUE(run.log.contains("got 60"));
        EXPECT_EQ(raised(run), "transfer passes the end of the buffer");
        EXPECT_EQ(job.worker().prg_pos, 2);
        EXPECT_TRUE(script_calls(fake.device()).empty());
    }
}

TEST(NativeSaveBytes, RefusedCallsMoveNothing)
{
    const RefusalCase cases[] = {
        {ReadRam, "ram_store(d)", "argument number error"},
        {ReadRam, "ram_store(d, 1.5)", "argument type error"},
        {ReadRam, "ram_store(\"d\", 1)", "1st argument must be d (userpointer)"},
        {WriteRam, "ram_fetch(null)", "1st argument must be d (userpointer)"},
        {ReadRam, "ram_fetch(d)", "the index 'ram_fetch' does not exist"},
        {WriteRam, "ram_store(d, 1)", "the index 'ram_store' does not exist"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        ScriptJob job(c.kind, 0x10);
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), c.message);
        EXPECT_EQ(job.worker().prg_pos, 0);
        EXPECT_TRUE(run.progress.empty());
    }
}

TEST(NativeWrites, PairsAreGatheredUpToEight)
{
    struct Case {
        const char* call;
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    } const cases[] = {
        {"cpu_write(d, 0x8000, 1)", {{0x8000, 1}}},
        {"cpu_write(d, 0x8000, 1, 0x8001)", {{0x8000, 1}}},
        {"cpu_write(d, 0x18000, 0x1234, -1, -2)", {{0x18000, 0x1234}, {-1, -2}}},
        {"cpu_write(d, 1,1, 2,2, 3,3, 4,4, 5,5, 6,6, 7,7, 8,8, 9,9)",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        {"cpu_write(d, 1,1, 2,2, 3,3, 4,4, 5,5, 6,6, 7,7, 8,8, 9, 9.5)",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        FakeDeviceScope fake;
        ScriptJob job(DumpRom);
        const ScriptRun run = run_call(job, c.call);
        EXPECT_EQ(raised(run), "");
        ASSERT_EQ(fake.device().calls.size(), 1u);
        EXPECT_EQ(fake.device().calls[0].pairs, c.pairs);
        EXPECT_TRUE(run.progress.empty());
        EXPECT_EQ(job.worker().prg_pos, 16);
    }
}

TEST(NativeWrites, EachWriteNativeReachesItsOwnEntry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"cpu_write(d, 0x8000, 1)", "cpu_write"},
        {"ppu_write(d, 0x1555, 0xAA)", "ppu_write"},
        {"cpu_write_flash(d, 0xD555, 0xAA)", "cpu_write_flash"},
    };
    for (const auto& [call, entry] : cases) {
        SCOPED_TRACE(call);
        FakeDeviceScope fake;
        ScriptJob job(FlashRom);
        run_call(job, call);
        EXPECT_EQ(fake.device().calls_to(entry).size(), 1u);
    }
}

TEST(NativeWrites, UnsentBatchFailsTheCallAndMarksTheJob)
{
    FakeDeviceScope fake;
    fake.device().writes_fail = true;
    ScriptJob job(DumpRom);
    job.set_script("function cpu_dump(d, a, b) {\n"
                   "  try { cpu_write(d, 0x8000, 1) } catch (e) { print(\"raised\") }\n"
                   "}\n");
    const ScriptRun run = job.run();
    EXPECT_TRUE(run.log.contains("raised"));
    EXPECT_TRUE(job.worker().device_fault);
}

TEST(NativeFlashConfigure, SendsTheFourValuesInOneSector)
{
    QTemporaryDir drive;
    // The device's command file is there before any batch: none is created.
    std::ofstream(drive.filePath("CMD.CMD").toStdString());
    const std::string saved_drive = device_drive;
    device_drive = drive.path().toStdString();
    FakeDeviceScope fake;
    ScriptJob job(FlashRom);
    const ScriptRun run = run_call(job, "flash_configure(d, 0x1234, 0x8000, 1, 0x18000)");
    device_drive = saved_drive;

    EXPECT_EQ(raised(run), "");
    std::ifstream file(drive.filePath("CMD.CMD").toStdString(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(bytes.size(), kSectorSize);
    EXPECT_EQ(bytes[kSectorOpcodeAt], static_cast<std::uint8_t>(CommandOpcode::FlashConfigure));
    const std::vector<std::uint8_t> fields(bytes.begin() + kSectorDataAt, bytes.begin() + kSectorDataAt + 16);
    EXPECT_EQ(fields, (std::vector<std::uint8_t>{0x34, 0x12, 0, 0, 0x00, 0x80, 0, 0, 1, 0, 0, 0, 0x00, 0x80, 0, 0}));
}

TEST(NativeFlashConfigure, UnwritableCommandFileFailsTheCall)
{
    const std::string saved_drive = device_drive;
    device_drive = "/nonexistent/ziriri-drive";
    FakeDeviceScope fake;
    ScriptJob job(FlashRom);
    const ScriptRun run = run_call(job, "flash_configure(d, 1, 2, 3, 4)");
    device_drive = saved_drive;
    EXPECT_TRUE(std::any_of(run.log.begin(), run.log.end(), [](const QString& l) { return l.startsWith("raised"); }));
    EXPECT_TRUE(job.worker().device_fault);
}

TEST(ScriptPrint, OneMessagePerCallCutAt1023Bytes)
{
    FakeDeviceScope fake;
    ScriptJob job(DumpRom);
    job.set_script("function cpu_dump(d, a, b) {\n"
                   "  local long = \"\";\n"
                   "  for (local i = 0; i < 2000; i++) long += (i % 10).tostring();\n"
                   "  print(long);\n"
                   "  print(\"line\\n\");\n"
                   "  print(\"\u00e9t\u00e9\");\n"
                   "}\n");
    const ScriptRun run = job.run();
    ASSERT_EQ(run.log.size(), 5);  // start, three prints, finish
    EXPECT_EQ(run.log[1].size(), 1023);
    EXPECT_TRUE(run.log[1].startsWith("0123456789"));
    EXPECT_EQ(run.log[2], "line\n");
    EXPECT_EQ(run.log[3], QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}

}  // namespace
}  // namespace ziriri::test
