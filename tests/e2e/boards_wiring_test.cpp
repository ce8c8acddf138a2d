// Boards that wire a mapper number's chip otherwise: PRG address lines taken
// from the CPU instead of the mapper, a RAM page on another CHR line, a latch
// decoded in part of ROM space only. Each case fails a script that reads
// these boards as the common wiring.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

const DumpCase kWiringCases[] = {
    // MMC1 submapper 5 (SEROM, SHROM, SH1ROM): PRG A14 from the CPU, no PRG banking.
    {"mmc1_serom_fixed_prg", {1, 32 * K, 32 * K, false, 16 * K, 5}},
    {"mmc1_shrom_fixed_prg", {1, 32 * K, 128 * K, false, 16 * K, 5}},
    // The same sizes on the banked wiring read right too.
    {"mmc1_banked_32k", {1, 32 * K, 32 * K, false, 16 * K, 0}},
    // Namco 3407/3417/3451 (206 submapper 1): CPU A13/A14 straight to the ROM.
    {"namco3407_fixed_prg", {206, 32 * K, 16 * K, false, 16 * K, 1}},
    {"namco3417_fixed_prg", {206, 32 * K, 32 * K, false, 16 * K, 1}},
    {"namco108_banked_32k", {206, 32 * K, 32 * K, false, 16 * K, 0}},
    // CNROM-compatible and oversize GNROM boards whose latch has more CHR bits.
    {"cnrom_bandai_128k_chr", {3, 32 * K, 128 * K, false, 32 * K}},
    {"cnrom_panesian_64k_chr", {3, 32 * K, 64 * K, false, 32 * K}},
    {"gxrom_oversize_64k_chr", {66, 64 * K, 64 * K, false, 0}},
};

class DumpWiring : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpWiring, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Wiring, DumpWiring, ::testing::ValuesIn(kWiringCases), dump_case_name);

const SaveCase kWiringSaves[] = {
    // SZROM: SOROM's two RAM pages beside a CHR-ROM, the battery page on CHR A16.
    {"mmc1_szrom_battery_page", {1, 128 * K, 64 * K, true, 16 * K, 0}, 8 * K, nes2_ram_byte(8 * K, 8 * K)},
    // SIROM: 32 KiB of PRG and 8 KiB of battery RAM.
    {"mmc1_sirom_fixed_prg", {1, 32 * K, 32 * K, true, 16 * K, 5}, 8 * K},
};

class WiringSaves : public SaveKinds {};

TEST_P(WiringSaves, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

INSTANTIATE_TEST_SUITE_P(Wiring, WiringSaves, ::testing::ValuesIn(kWiringSaves), save_case_name);

// Boards without save RAM: Read RAM must say so, not save whatever the
// undriven bus answers.
TEST_F(Boards, ReadRamRefusesBoardsWithoutRam)
{
    const GameImage games[] = {
        {1, 128 * K, 128 * K, false, 16 * K},  // SLROM
        {4, 128 * K, 128 * K, false, 8 * K},   // TLROM
    };
    for (const GameImage& game : games) {
        SCOPED_TRACE(game.mapper);
        ASSERT_TRUE(write_bytes(path("none.nes"), game_image(game, 6)));
        DevsimMount device(DevsimOptions{path("none.nes").toStdString(), "", {"--seed", "2"}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun read =
            cli(device, {"read-ram", "--mapper", QString::number(game.mapper), "--ram", "8K", path("none.sav")});
        EXPECT_EQ(read.exit_code, 1) << read.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("none.sav")));
    }
}

// Sachen's SA-008-A decodes its latch at $8000-$9FFF only. Where no byte there
// lets a bank number through, a write further up would reach nothing and the
// dump would repeat the bank the latch holds: the dump must fail instead.
TEST_F(Boards, SachenLatchOutsideItsWindowFailsTheDump)
{
    const GameImage game{148, 64 * K, 64 * K, false, 0, 1};
    QByteArray image = game_image(game, 3);
    for (int bank = 0; bank < game.prg_size; bank += 32 * K) {
        image.replace(16 + bank, 8 * K, QByteArray(8 * K, '\0'));
        for (int i = 0; i < 16; ++i)
            image[16 + bank + 0x3000 + i] = static_cast<char>(i);
    }
    ASSERT_TRUE(write_bytes(path("sachen.nes"), image));
    DevsimMount device(DevsimOptions{path("sachen.nes").toStdString(), "", {"--seed", "1"}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun dump = cli(device, {"dump", "--mapper", "148", "--prg", "64K", "--chr", "64K", path("dump.nes")});
    EXPECT_NE(dump.exit_code, 0) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("bus conflict")) << dump.out.toStdString();
}

// Fantasy Zone's own Sunsoft-1 board is not documented beyond taking the
// game's writes. A 128 KiB board whose $8000 window never follows the bank
// written (here the plain Sunsoft-1, whose PRG is not banked) must fail the
// dump, not give eight copies of one bank cut down to 16 KiB.
TEST_F(Boards, SunsoftBankThatNeverSwitchesFailsTheDump)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const GameImage game{184, 128 * K, 0, false, 0};
        ASSERT_TRUE(write_bytes(path("fixed.nes"), game_image(game, seed)));
        DevsimMount device(DevsimOptions{path("fixed.nes").toStdString(), "", {"--seed", std::to_string(seed)}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--mapper", "93", path("fixed.nes.dump")});
        EXPECT_NE(dump.exit_code, 0) << dump.out.toStdString();
        EXPECT_TRUE(dump.out.contains("PRG bank register did not answer")) << dump.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("fixed.nes.dump")));
    }
}

}  // namespace
}  // namespace ziriri::test
