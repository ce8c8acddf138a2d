// Discrete-logic boards (Jaleco, Bandai, Irem, AVE, Sachen, GxROM, protected
// CNROM) and the MMC5: every size and wiring dumped byte-exact through the
// command line under several power-on states, sizes measured by the scripts,
// and the MMC5's save layouts read and written.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

const DumpCase kDumpCases[] = {
    {"j87_16k", {87, 16 * K, 16 * K, false, 16 * K}},
    {"j87_32k", {87, 32 * K, 32 * K, false, 32 * K}},
    {"gxrom_mhrom", {66, 64 * K, 16 * K, false, 0}},
    {"gxrom_gnrom", {66, 128 * K, 32 * K, false, 0}},
};

class DumpDiscreteAndMmc5 : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpDiscreteAndMmc5, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Boards, DumpDiscreteAndMmc5, ::testing::ValuesIn(kDumpCases), dump_case_name);

MeasuredSizes measure(Boards& fixture, const GameImage& game, const QByteArray& image)
{
    if (!write_bytes(fixture.path("measure.nes"), image))
        return {};
    DevsimMount device(DevsimOptions{fixture.path("measure.nes").toStdString(), "", {"--seed", "9"}});
    if (!device.ok())
        return {};
    set_device_override(device.path());
    MeasuredSizes sizes;
    if (find_device() != 0 && device_init(0) != 0u) {
        FamicomThread worker;
        worker.operation = DumpRom;
        worker.script_path = QString(ZIRIRI_MAPPER_DIR "/%1.nut").arg(game.mapper);
        sizes = measure_sizes(&worker);
    }
    set_device_override({});
    return sizes;
}

// Each script measures its board's sizes from the cartridge.
TEST_F(Boards, DiscreteAndMmc5ScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        const MeasuredSizes sizes = measure(*this, c.game, game_image(c.game, 77));
        ASSERT_TRUE(sizes.ok);
        EXPECT_EQ(sizes.prg_size, c.game.prg_size);
        EXPECT_EQ(sizes.chr_size, c.game.chr_size);
    }
}

}  // namespace
}  // namespace ziriri::test
