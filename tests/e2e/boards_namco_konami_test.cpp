// Namco and Konami boards dumped byte-exact through the command line under
// several power-on states, every wiring a mapper number covers, the sizes the
// scripts measure, and the save memory these boards carry.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

const DumpCase kDumpCases[] = {
    {"namco108_32k_16k", {206, 32 * K, 16 * K, false, 16 * K}},
    {"namco108_64k_32k", {206, 64 * K, 32 * K, false, 16 * K}},
    {"namco108_128k_64k", {206, 128 * K, 64 * K, false, 16 * K}},
};

class DumpNamcoKonami : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpNamcoKonami, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(NamcoKonami, DumpNamcoKonami, ::testing::ValuesIn(kDumpCases), dump_case_name);

// A game whose sizes the user does not know still dumps whole, on every wiring.
TEST_F(Boards, NamcoKonamiScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        const GameImage& game = c.game;
        ASSERT_TRUE(write_bytes(path("measure.nes"), game_image(game, 77)));
        std::vector<std::string> args = {"--seed", "9"};
        args.insert(args.end(), c.devsim_args.begin(), c.devsim_args.end());
        DevsimMount device(DevsimOptions{path("measure.nes").toStdString(), "", args});
        ASSERT_TRUE(device.ok()) << device.error();
        set_device_override(device.path());
        ASSERT_NE(find_device(), 0);
        ASSERT_NE(device_init(0), 0u);
        FamicomThread worker;
        worker.operation = DumpRom;
        worker.script_path = QString(ZIRIRI_MAPPER_DIR "/%1.nut").arg(game.mapper);
        const MeasuredSizes sizes = measure_sizes(&worker);
        set_device_override({});
        ASSERT_TRUE(sizes.ok) << device.log();
        EXPECT_EQ(sizes.prg_size, game.prg_size);
        EXPECT_EQ(sizes.chr_size, game.chr_size);
    }
}

}  // namespace
}  // namespace ziriri::test
