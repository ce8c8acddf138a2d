// The script's CHR answer before a dump whose CHR size is left to the driver:
// the write test of chr_is_ram against a fake CHR memory, and the sizes a
// script may answer.
#include <gtest/gtest.h>

#include "fake_device.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

constexpr int kChrMax = 0x40000;

const QString kWriteTest = "function chr_size(d) { return chr_is_ram(d, 0x0000) ? 0 : 0x40000; }\n";

struct KindCase {
    const char* name;
    int ram_cells;  // how many of the first 8 CHR bytes take writes
    bool ok;
    int chr_size;
};

TEST(ChrIsRam, TellsRamFromRomAndRefusesAnUnsteadyAnswer)
{
    const KindCase cases[] = {
        {"CHR-ROM", 0, true, kChrMax},
        {"CHR-RAM", 8, true, 0},
        {"half the bytes take the write", 4, false, 0},
        {"one byte takes the write", 1, false, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceScope scope;
        FakeDevice& device = scope.device();
        for (int address = 0; address < c.ram_cells; ++address)
            device.ppu_ram.insert(address);
        ScriptJob job(DumpRom);
        job.set_script(kWriteTest);
        const ChrKind kind = measure_chr_kind(&job.worker(), kChrMax);
        EXPECT_EQ(kind.ok, c.ok);
        if (c.ok)
            EXPECT_EQ(kind.chr_size, c.chr_size);
        // What the memory held before the test is back.
        for (const auto& [address, value] : device.ppu_stored)
            EXPECT_EQ(value, bus_byte(address)) << address;
    }
}

TEST(ChrSizeAnswer, OnlySizesTheBoardCanHave)
{
    const struct {
        const char* script;
        bool ok;
        int chr_size;
    } cases[] = {
        {"", true, kChrMax},
        {"function chr_size(d) { return 0; }", true, 0},
        {"function chr_size(d) { return 0x2000; }", true, 0x2000},
        {"function chr_size(d) { return 0x80000; }", false, 0},
        {"function chr_size(d) { return 0x1000; }", false, 0},
        {"function chr_size(d) { return -1; }", false, 0},
        {"function chr_size(d) { return \"8K\"; }", false, 0},
        {"function chr_size(d) { throw \"no\"; }", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        FakeDeviceScope scope;
        ScriptJob job(DumpRom);
        job.set_script(QString::fromUtf8(c.script) + "\n");
        const ChrKind kind = measure_chr_kind(&job.worker(), kChrMax);
        EXPECT_EQ(kind.ok, c.ok);
        if (c.ok)
            EXPECT_EQ(kind.chr_size, c.chr_size);
    }
}

}  // namespace
}  // namespace ziriri::test
