// BNROM in every size, programmed on a flash board and dumped back, and the
// Camerica boards: game-like images dumped byte-exact through the command line
// under several power-on states, with the sizes given and measured.
// A 256 KiB BF9096 on the Aladdin wiring is not here: its two wirings differ
// only in the order of blocks 1 and 2, which no probe can see.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

const DumpCase kDumpCases[] = {
    // BNROM's latch drives as many chip lines as the chip has: 128 KiB on
    // NES-BNROM, up to 512 KiB on homebrew boards.
    {"bnrom_32k", {34, 32 * K, 0, false, 0}},
    {"bnrom_64k", {34, 64 * K, 0, false, 0}},
    {"bnrom_256k", {34, 256 * K, 0, false, 0}},
    {"bnrom_512k", {34, 512 * K, 0, false, 0}},
    {"bf9093_256k", {71, 256 * K, 0, false, 16 * K}},
    {"bf9093_128k", {71, 128 * K, 0, false, 16 * K}},
    {"bf9093_64k", {71, 64 * K, 0, false, 16 * K}},
    {"bf9097_fire_hawk", {71, 128 * K, 0, false, 16 * K, 1}},
    // No window of the BF9096 is fixed: the block register powers on anywhere.
    {"bf9096_quattro_256k", {232, 256 * K, 0, false, 0}},
    {"bf9096_128k", {232, 128 * K, 0, false, 0, 0}},
    // The script finds the swapped block bits by probing (on 128 KiB one of
    // them reaches no chip line).
    {"bf9096_aladdin_128k", {232, 128 * K, 0, false, 0, 1}},
};

class DumpFlashAndCamerica : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpFlashAndCamerica, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

// Only the mapper number given: the script measures the sizes first.
TEST_P(DumpFlashAndCamerica, ByteExactWithMeasuredSizes)
{
    expect_byte_exact_dumps(*this, GetParam(), Sizes::Measured);
}

INSTANTIATE_TEST_SUITE_P(Boards, DumpFlashAndCamerica, ::testing::ValuesIn(kDumpCases), dump_case_name);

TEST_F(Boards, FlashAndCamericaScriptsMeasureEverySize)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, game_image(c.game, 77));
    }
}

// Every size BNROM comes in, on each chip kind; smaller images go into
// larger chips in copies.
const PrgFlashCase kBnromFlashCases[] = {
    {"sst_512k", "39sf040", 512 * K, 512 * K},
    {"sst_256k", "39sf040", 256 * K, 256 * K},
    {"sst_128k_in_512k", "39sf040", 512 * K, 128 * K},
    {"sst_64k_in_128k", "39sf040", 128 * K, 64 * K},
    {"sst_32k_in_512k", "39sf040", 512 * K, 32 * K},
    {"amd_512k", "29f040", 512 * K, 512 * K},
    {"amd_256k_in_512k", "29f040", 512 * K, 256 * K},
    {"amd_128k", "29f040", 128 * K, 128 * K},
    {"amd_64k_in_256k", "29f040", 256 * K, 64 * K},
    {"amd_32k_in_128k", "29f040", 128 * K, 32 * K},
};

class FlashBnrom : public Boards, public ::testing::WithParamInterface<PrgFlashCase> {};

// The chip, not a dump, shows that each byte landed in its bank; then the
// flashed cartridge dumps back to the image under every power-on state, the
// script measuring the copies away.
TEST_P(FlashBnrom, ChipHoldsTheImageAndDumpsBack)
{
    const PrgFlashCase& c = GetParam();
    const QByteArray image = game_image({34, c.image_prg, 0, false, 0}, 5);
    expect_flash_lands_in_chip(*this, "flash-bnrom", c, image, {"--seed", "4"});
    if (HasFatalFailure())
        return;
    for (const unsigned seed : power_on_seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DevsimMount device(DevsimOptions{path("chips.nes").toStdString(), "flash-bnrom",
                                         {"--flash-chip", c.chip, "--seed", std::to_string(seed)}, false});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--mapper", "34", path("dump.nes")});
        ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
        const QByteArray dumped = read_bytes(path("dump.nes"));
        EXPECT_TRUE(dumped.mid(4, 2) == image.mid(4, 2)) << "the header's sizes are not the image's";
        EXPECT_TRUE(dumped.mid(16) == image.mid(16, c.image_prg)) << "the dump differs from the flashed image";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FlashBnrom, ::testing::ValuesIn(kBnromFlashCases), prg_flash_case_name);

// Nothing is erased unless a flash chip answers and the image fits the
// board: the mask-ROM boards of mapper 34 (BNROM and NINA-001) stay as they
// were, and so does a flash chip smaller than the image or a flash board
// offered a NINA game's CHR-ROM, which it has no chip for.
TEST_F(Boards, BnromFlashRefusesWhatItCannotProgram)
{
    const GameImage bnrom_image{34, 256 * K, 0, false, 0};
    const struct {
        const char* name;
        const char* board;  // "" : the mask-ROM board of the cartridge's image
        GameImage cartridge;
        GameImage image;
        const char* message;
    } cases[] = {
        {"mask bnrom", "", {34, 128 * K, 0, false, 0}, bnrom_image, "this is not a rewritable cartridge"},
        {"nina-001", "", {34, 64 * K, 64 * K, false, 0}, bnrom_image, "this is not a rewritable cartridge"},
        {"image larger than the chip", "flash-bnrom", {34, 128 * K, 0, false, 0}, bnrom_image,
         "is larger than the flash chip"},
        {"chr-rom", "flash-bnrom", {34, 128 * K, 0, false, 0}, {34, 64 * K, 32 * K, false, 0},
         "flash board holds at most 0 KiB of CHR; 32 KiB is more than it can have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write_bytes(path("flash.nes"), game_image(c.image, 5)));
        const QByteArray cartridge = game_image(c.cartridge, 6);
        ASSERT_TRUE(write_bytes(path("cartridge.nes"), cartridge));
        {
            std::vector<std::string> args = {"--chip-erase-ms", "5"};
            if (*c.board)
                args.insert(args.end(), {"--flash-chip", "39sf040", "--write-back"});
            DevsimMount device(DevsimOptions{path("cartridge.nes").toStdString(), c.board, args, false});
            ASSERT_TRUE(device.ok()) << device.error();
            const CliRun flash = cli(device, {"flash", path("flash.nes")});
            EXPECT_NE(flash.exit_code, 0) << flash.out.toStdString();
            EXPECT_TRUE(flash.out.contains(c.message)) << flash.out.toStdString();
            EXPECT_TRUE(device.unmount());
        }
        EXPECT_TRUE(read_bytes(path("cartridge.nes")).mid(16) == cartridge.mid(16)) << "the cartridge changed";
    }
}

}  // namespace
}  // namespace ziriri::test
