// The NES boards with the most cartridges after the Famicom ones: Tengen's
// RAMBO-1 boards, TQROM and CPROM. Game-like images dumped byte-exact through
// the command line under several power-on states, with the sizes given and
// with the sizes the scripts measure.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

const DumpCase kDumpCases[] = {
    {"rambo1_klax", {64, 64 * K, 64 * K, false, 8 * K}},
    {"rambo1_shinobi", {64, 128 * K, 128 * K, false, 8 * K}},
    {"rambo1_hard_drivin", {64, 128 * K, 256 * K, false, 8 * K}},
    {"rambo1_256k", {64, 256 * K, 256 * K, false, 8 * K}},
    {"tengen_800037_alien_syndrome", {158, 128 * K, 128 * K, false, 8 * K}},
    {"tengen_800037_256k", {158, 256 * K, 64 * K, false, 8 * K}},
    // The CHR-RAM beside the ROM powers on random: a dump that set bank bit 6
    // would read it instead of the ROM.
    {"tqrom_pin_bot", {119, 128 * K, 64 * K, false, 8 * K}},
    {"tqrom_512k", {119, 512 * K, 32 * K, false, 8 * K}},
    {"cprom_videomation", {13, 32 * K, 0, false, 32 * K}},
};

class DumpNesBoards : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpNesBoards, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

// Only the mapper number given: the script measures the sizes first.
TEST_P(DumpNesBoards, ByteExactWithMeasuredSizes)
{
    expect_byte_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(NesBoards, DumpNesBoards, ::testing::ValuesIn(kDumpCases), dump_case_name);

// Each script measures its board's sizes straight from the cartridge.
TEST_F(Boards, NesBoardScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, game_image(c.game, 77));
    }
}

// CPROM carries CHR-RAM alone: a CHR size is refused before the device is
// touched, and nothing is written.
TEST_F(Boards, CpromRefusesAChrSize)
{
    ASSERT_TRUE(write_bytes(path("cprom.nes"), game_image({13, 32 * K, 0, false, 32 * K}, 5)));
    DevsimMount device(DevsimOptions{path("cprom.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--force", "--mapper", "13", "--prg", "32K", "--chr", "8K", path("cprom-dump.nes")});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_TRUE(dump.out.contains("The CPROM board holds at most 0 KiB of CHR; 8 KiB is more than it can have."))
        << dump.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("cprom-dump.nes")));
}

}  // namespace
}  // namespace ziriri::test
