// The unlicensed and multicart boards: game-like images dumped byte-exact
// through the command line under several power-on states, with the sizes
// given and measured, on boards as large as they come and with small chips on them.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

struct ThreeCase {
    const char* name;
    GameImage game;
    Shape shape = Shape::Random;
    // Whether the sizes-measured run takes part: it reads the board's largest
    // chips, which for the 32 MiB AA6023 is too long a read for every run.
    bool measure = true;
};

const ThreeCase kCases[] = {
    // Nanjing FC-001: 2 MiB, and the 1 MiB and 512 KiB chips on the same board.
    {"nanjing_2m", {163, 2048 * K, 0, true, 0}, Shape::PartialRepeat},
    {"nanjing_1m", {163, 1024 * K, 0, true, 0}},
    {"nanjing_512k", {163, 512 * K, 0, true, 0}},
    {"bxrom_wram_1m", {241, 1024 * K, 0, true, 0}, Shape::Padded},
    {"bxrom_wram_128k", {241, 128 * K, 0, false, 0}},
    {"ga23c_512k_512k", {45, 512 * K, 512 * K, false, 8 * K}, Shape::SharedCode},
    {"ga23c_2m_2m", {45, 2048 * K, 2048 * K, false, 8 * K}},
    {"ga23c_128k_128k", {45, 128 * K, 128 * K, false, 8 * K}},
    {"fk23c_1m_1m", {176, 1024 * K, 1024 * K, false, 0}, Shape::PartialRepeat},
    {"fk23c_128k_64k", {176, 128 * K, 64 * K, false, 0}},
    {"fk23ca_2m_512k", {176, 2048 * K, 512 * K, false, 0}},
    {"mindkids_1m", {268, 1024 * K, 0, true, 8 * K, 1}, Shape::Padded, false},
    {"coolboy_512k", {268, 512 * K, 0, false, 8 * K, 0}, Shape::Random, false},
    {"coolboy_256k_chr_rom", {268, 256 * K, 256 * K, true, 8 * K, 0}, Shape::Random, false},
    {"jy_company_256k_256k", {90, 256 * K, 256 * K, false, 0}, Shape::SharedCode},
    {"jy_company_2m_2m", {90, 2048 * K, 2048 * K, false, 0}},
    {"sachen_sa015_64k_64k", {150, 64 * K, 64 * K, false, 0}},
    {"sachen_sa015_32k_16k", {150, 32 * K, 16 * K, false, 0}},
    {"hik300_128k_64k", {212, 128 * K, 64 * K, false, 0}, Shape::Padded},
    {"hik300_32k_16k", {212, 32 * K, 16 * K, false, 0}},
    {"sachen_8259a_256k_256k", {141, 256 * K, 256 * K, false, 0}, Shape::PartialRepeat},
    {"sachen_8259a_32k_32k", {141, 32 * K, 32 * K, false, 0}},
    {"realtec_8213_1m_1m", {52, 1024 * K, 1024 * K, false, 8 * K}, Shape::SharedCode},
    {"realtec_8213_512k_512k", {52, 512 * K, 512 * K, false, 8 * K}},
    {"realtec_8213_256k_128k", {52, 256 * K, 128 * K, false, 8 * K}, Shape::PartialRepeat},
    // The boards with CHR-RAM beside the ROM: AB892 (submapper 14), and 13.
    {"realtec_ab892_1m_1m", {52, 1024 * K, 1024 * K, false, 8 * K, 14}, Shape::SharedCode},
    {"realtec_8213_ram_512k_512k", {52, 512 * K, 512 * K, false, 8 * K, 13}},
    {"txc_tw_128k_128k", {189, 128 * K, 128 * K, false, 0}, Shape::Padded},
    {"k1029_1m", {15, 1024 * K, 0, true, 0}},
    {"k1029_512k", {15, 512 * K, 0, true, 0}, Shape::Padded},
    {"waixing_fs305_2m", {178, 2048 * K, 0, true, 0}},
    {"kasheng_a9711_256k_512k", {121, 256 * K, 512 * K, false, 8 * K}},
    {"kasheng_a9713_512k_512k", {121, 512 * K, 512 * K, false, 8 * K}},
    {"kasheng_256k_256k", {121, 256 * K, 256 * K, false, 8 * K}, Shape::PartialRepeat},
    {"kasheng_a9713_512k_512k_shared", {121, 512 * K, 512 * K, false, 8 * K}, Shape::SharedCode},
    {"unl8237_1m_1m", {215, 1024 * K, 1024 * K, false, 8 * K}, Shape::SharedCode},
    {"unl8237_256k_256k", {215, 256 * K, 256 * K, false, 8 * K}},
    {"multicart_810449_1m", {227, 1024 * K, 0, true, 0}, Shape::BlankLowerHalf},
    {"gkb_128k_64k", {58, 128 * K, 64 * K, false, 0}},
    {"gkb_64k_32k", {58, 64 * K, 32 * K, false, 0}, Shape::BlankLowerHalf},
    {"gka_128k_128k", {57, 128 * K, 128 * K, false, 0}},
    {"gka_64k_32k", {57, 64 * K, 32 * K, false, 0}, Shape::Padded},
    {"cony_128k_256k", {83, 128 * K, 256 * K, false, 8 * K}, Shape::Padded},
    {"cony_256k_256k", {83, 256 * K, 256 * K, false, 8 * K}, Shape::SharedCode},
    // The 4-in-1 boards: N-C88-1603 (submapper 2) and 82-08-24J (3).
    {"cony_4in1_ram_256k_256k", {83, 256 * K, 256 * K, true, 8 * K, 2}, Shape::PartialRepeat},
    {"cony_4in1_128k_128k", {83, 128 * K, 128 * K, false, 8 * K, 3}, Shape::Padded},
    {"waixing_f003_1m", {245, 1024 * K, 0, true, 8 * K}},
    {"n625092_2m", {221, 2048 * K, 0, false, 0}},
    {"jy830623c_512k_1m", {91, 512 * K, 1024 * K, false, 16 * K}, Shape::SharedCode},
    {"jy830623c_256k_512k", {91, 256 * K, 512 * K, false, 16 * K}, Shape::Padded},
    // EJ-006-1 (submapper 1): no outer bank register.
    {"ej006_256k_256k", {91, 256 * K, 256 * K, false, 16 * K, 1}, Shape::PartialRepeat},
    {"t262_1m", {265, 1024 * K, 0, false, 0}},
    {"waixing_fs309_1m", {199, 1024 * K, 0, true, 8 * K}},
    // Waixing FS303: CHR-ROM beside a CHR-RAM that the board maps over some banks.
    {"waixing_fs303_512k_256k", {195, 512 * K, 256 * K, true, 8 * K}, Shape::SharedCode},
    {"waixing_fs303_256k_256k", {195, 256 * K, 256 * K, true, 8 * K}, Shape::Padded},
    // Smaller chips and other wirings of 178, 215, 221, 227, 245 and 265.
    {"waixing_fs305_512k", {178, 512 * K, 0, true, 0}, Shape::Padded},
    {"waixing_fs305_1m", {178, 1024 * K, 0, true, 0}, Shape::PartialRepeat},
    // Menu-picking solder pads read through PRG after a write at 0x6801,
    // with and without save RAM beneath that address.
    {"fs305_pads_1m", {178, 1024 * K, 0, false, 0, 3}, Shape::SharedCode},
    {"fs305_pads_512k_ram", {178, 512 * K, 0, true, 0, 3}},
    {"unl8237_512k_256k", {215, 512 * K, 256 * K, false, 8 * K}, Shape::PartialRepeat},
    {"unl8237_128k_128k", {215, 128 * K, 128 * K, false, 8 * K}, Shape::Padded},
    {"unl8237a_1m_256k", {215, 1024 * K, 256 * K, false, 8 * K, 1}, Shape::SharedCode},
    {"unl8237a_1m_1m", {215, 1024 * K, 1024 * K, false, 8 * K, 1}},
    // The upper 256 KiB of CHR repeats the lower except in its last 8 KiB:
    // only a whole comparison tells the 8237A's bit 1 from nothing.
    {"unl8237a_512k_512k", {215, 512 * K, 512 * K, false, 8 * K, 1}, Shape::PartialRepeat},
    {"unl8237a_2m_2m", {215, 2048 * K, 2048 * K, false, 8 * K, 1}, Shape::Padded},
    {"n625092_512k", {221, 512 * K, 0, false, 0}, Shape::SharedCode},
    {"n625092_128k", {221, 128 * K, 0, false, 0}, Shape::BlankLowerHalf},
    {"multicart_810449_1m_no_ram", {227, 1024 * K, 0, false, 0}, Shape::PartialRepeat},
    {"multicart_810449_512k_pads", {227, 512 * K, 0, false, 0, 1}, Shape::Padded},
    {"multicart_810449_256k_sub2", {227, 256 * K, 0, false, 0, 2}},
    {"waixing_f003_512k", {245, 512 * K, 0, true, 8 * K}, Shape::Padded},
    {"waixing_f003_128k", {245, 128 * K, 0, true, 8 * K}, Shape::SharedCode},
    {"t262_2m", {265, 2048 * K, 0, false, 0}, Shape::PartialRepeat},
    {"t262_256k", {265, 256 * K, 0, false, 0}, Shape::BlankLowerHalf},
};

std::string three_case_name(const ::testing::TestParamInfo<ThreeCase>& info)
{
    return info.param.name;
}

class DumpBoardsThree : public Boards, public ::testing::WithParamInterface<ThreeCase> {
protected:
    // The emulator models every one of these boards from its documentation
    // apart from the script; a row without a model is a fault, not a skip.
    bool emulator_has_board()
    {
        const ThreeCase& c = GetParam();
        if (!write_bytes(path("probe.nes"), shaped_image(c.game, c.shape, 1)))
            return false;
        DevsimMount device(DevsimOptions{path("probe.nes").toStdString(), "", {"--seed", "1"}});
        if (device.ok())
            return true;
        missing_ = device.error();
        return false;
    }
    std::string missing_;
};

TEST_P(DumpBoardsThree, ByteExactUnderEveryPowerOnState)
{
    const ThreeCase& c = GetParam();
    ASSERT_TRUE(emulator_has_board()) << missing_;
    expect_byte_exact_dumps(*this, c.game, {}, Sizes::Given,
                            [&](unsigned seed) { return shaped_image(c.game, c.shape, seed); });
}

// The driver reads up to the board table's largest chips and keeps what the
// cartridge holds.
TEST_P(DumpBoardsThree, ByteExactWithMeasuredSizes)
{
    const ThreeCase& c = GetParam();
    if (!c.measure)
        GTEST_SKIP() << "reads the board's largest chips, too long for every run";
    ASSERT_TRUE(emulator_has_board()) << missing_;
    expect_byte_exact_dumps(*this, c.game, {}, Sizes::Measured,
                            [&](unsigned seed) { return shaped_image(c.game, c.shape, seed); });
}

// An AB892 (Realtec 8213, submapper 14) whose 256 KiB CHR blocks hold the
// same bytes: what bit 5 shows above 256 KiB may be its CHR-RAM or the upper
// half of another board's ROM, and the script refuses rather than guess.
TEST_F(Boards, RealtecChrRamLookalikeIsRefused)
{
    const GameImage game{52, 1024 * K, 1024 * K, false, 8 * K, 14};
    QByteArray image = game_image(game, 5);
    const int chr = 16 + game.prg_size;
    for (int block = 1; block < 4; ++block)
        image.replace(chr + block * 256 * K, 256 * K, image.mid(chr, 256 * K));
    ASSERT_TRUE(write_bytes(path("ab892.nes"), image));
    DevsimMount device(DevsimOptions{path("ab892.nes").toStdString(), "", {"--seed", "5"}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun run = cli(device, {"dump", path("out.nes"), "--force", "--mapper", "52", "--prg", "1024K", "--chr", "1024K"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.contains("its wiring is not confirmed")) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.nes")));
}

INSTANTIATE_TEST_SUITE_P(BoardsThree, DumpBoardsThree, ::testing::ValuesIn(kCases), three_case_name);

// Mapper 178 clears the solder-pad switch at 0x6801 before it reads PRG;
// the save byte beneath it comes out of the dump as it went in.
TEST_F(Boards, Fs305DumpKeepsTheSaveByteBeneathThePadSwitch)
{
    const GameImage game{178, 512 * K, 0, true, 0, 3};
    ASSERT_TRUE(write_bytes(path("cart.nes"), game_image(game, 5)));
    for (const unsigned seed : power_on_seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QByteArray save = random_bytes(8 * K, seed);
        save[0x801] = static_cast<char>(save[0x801] | 0x01);
        ASSERT_TRUE(write_bytes(path("cart.sav"), save));
        {
            DevsimMount device(DevsimOptions{path("cart.nes").toStdString(), "",
                                             {"--sav", path("cart.sav").toStdString(), "--seed", std::to_string(seed)}});
            ASSERT_TRUE(device.ok()) << device.error();
            const CliRun dump = cli(device, {"dump", "--force", "--mapper", "178", "--prg", "512K", "--chr", "none",
                                             "--ram", "8K", path("dump.nes")});
            ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString();
            EXPECT_TRUE(device.unmount());
        }
        EXPECT_TRUE(read_bytes(path("cart.sav")) == save);
    }
}

// The battery RAM of the Waixing boards and the FW-01: 178 pages 32 KiB
// through 0x4803, 227 and 245 hold 8 KiB at 0x6000.
const SaveCase kSaveCases[] = {
    {"waixing_fs305_32k", {178, 1024 * K, 0, true, 0, 0}, 32 * K, nes2_ram_byte(0, 32 * K)},
    {"waixing_fs305_8k", {178, 512 * K, 0, true, 0}, 8 * K},
    {"fw01_8k", {227, 1024 * K, 0, true, 0}, 8 * K},
    {"waixing_f003_8k", {245, 1024 * K, 0, true, 8 * K}, 8 * K},
    {"waixing_fs303_8k", {195, 512 * K, 256 * K, true, 8 * K}, 8 * K},
};

class SavesThree : public SaveKinds {};

TEST_P(SavesThree, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(SavesThree, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

INSTANTIATE_TEST_SUITE_P(BoardsThree, SavesThree, ::testing::ValuesIn(kSaveCases), save_case_name);

}  // namespace
}  // namespace ziriri::test
