// Cartridges as collectors' really look, dumped with the sizes measured and
// with sizes chosen: padded banks, banks sharing code and tiles, partly
// repeated banks, a game at the end of a bigger chip, 8 KiB of CHR-ROM on
// boards that also take more, CHR-RAM, and a chip holding its game twice.
// The file must hold the game once, at its size, with the header saying so;
// the log must say what was measured, cut or guessed.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

enum class Choice { Measured, Chosen, ChosenAndKept };

struct ShapeCase {
    const char* board;
    GameImage game;
    Shape shape;
    std::vector<std::string> devsim_args = {};
};

std::string shape_case_name(const ::testing::TestParamInfo<ShapeCase>& info)
{
    return std::string(info.param.board) + "_" + shape_name(info.param.shape);
}

// The boards, each with the sizes a collector meets on it.
const GameImage kNrom = {0, 32 * K, 8 * K, false, 32 * K};
const GameImage kNromChrRam = {0, 32 * K, 0, false, 32 * K};
const GameImage kMmc1 = {1, 256 * K, 128 * K, true, 16 * K};
const GameImage kMmc1Chr8k = {1, 128 * K, 8 * K, false, 16 * K};
const GameImage kMmc1ChrRam = {1, 256 * K, 0, true, 16 * K};
const GameImage kMmc3 = {4, 256 * K, 128 * K, true, 8 * K};
const GameImage kMmc3Chr8k = {4, 64 * K, 8 * K, false, 8 * K};
const GameImage kMmc3ChrRam = {4, 128 * K, 0, false, 8 * K};
const GameImage kMmc5 = {5, 256 * K, 256 * K, false, 8 * K};
const GameImage kMmc5Chr8k = {5, 128 * K, 8 * K, false, 8 * K};
const GameImage kNina001Chr8k = {34, 64 * K, 8 * K, false, 0, 1};
const GameImage kNina001 = {34, 64 * K, 64 * K, false, 0, 1};
const GameImage kBnrom = {34, 128 * K, 0, false, 0, 2};
const GameImage kVrc7 = {85, 512 * K, 128 * K, false, 8 * K};
const GameImage kVrc7Chr8k = {85, 256 * K, 8 * K, false, 8 * K};
const GameImage kVrc7ChrRam = {85, 512 * K, 0, true, 8 * K};
const GameImage kUxrom = {2, 128 * K, 0, false, 16 * K};
const GameImage kCnrom = {3, 32 * K, 32 * K, false, 32 * K};

const ShapeCase kShapeCases[] = {
    {"nrom", kNrom, Shape::Padded},
    {"nrom", kNrom, Shape::SharedCode},
    {"nrom", kNrom, Shape::BlankLowerHalf},
    {"nrom", kNrom, Shape::RepeatedHalves},
    {"nrom_chr_ram", kNromChrRam, Shape::Random},
    {"nrom_chr_ram", kNromChrRam, Shape::RepeatedHalves},
    {"mmc1", kMmc1, Shape::Padded},
    {"mmc1", kMmc1, Shape::SharedCode},
    {"mmc1", kMmc1, Shape::PartialRepeat},
    {"mmc1", kMmc1, Shape::BlankLowerHalf},
    {"mmc1", kMmc1, Shape::RepeatedHalves},
    {"mmc1_chr_8k", kMmc1Chr8k, Shape::Random},
    {"mmc1_chr_8k", kMmc1Chr8k, Shape::Padded},
    {"mmc1_chr_ram", kMmc1ChrRam, Shape::SharedCode},
    {"mmc1_chr_ram", kMmc1ChrRam, Shape::RepeatedHalves},
    {"mmc3", kMmc3, Shape::Padded},
    {"mmc3", kMmc3, Shape::SharedCode},
    {"mmc3", kMmc3, Shape::PartialRepeat},
    {"mmc3", kMmc3, Shape::BlankLowerHalf},
    {"mmc3", kMmc3, Shape::RepeatedHalves},
    {"mmc3_chr_8k", kMmc3Chr8k, Shape::Random},
    {"mmc3_chr_8k", kMmc3Chr8k, Shape::SharedCode},
    {"mmc3_chr_ram", kMmc3ChrRam, Shape::Padded},
    {"mmc5", kMmc5, Shape::SharedCode},
    {"mmc5", kMmc5, Shape::PartialRepeat},
    {"mmc5", kMmc5, Shape::RepeatedHalves},
    {"mmc5_chr_8k", kMmc5Chr8k, Shape::Random},
    {"nina001", kNina001, Shape::SharedCode},
    {"nina001_chr_8k", kNina001Chr8k, Shape::Random},
    {"bnrom", kBnrom, Shape::BlankLowerHalf},
    {"vrc7", kVrc7, Shape::PartialRepeat},
    {"vrc7", kVrc7, Shape::RepeatedHalves},
    {"vrc7_chr_8k", kVrc7Chr8k, Shape::Random},
    {"vrc7_chr_ram", kVrc7ChrRam, Shape::SharedCode},
    {"uxrom", kUxrom, Shape::Padded},
    {"uxrom", kUxrom, Shape::PartialRepeat},
    {"uxrom", kUxrom, Shape::RepeatedHalves},
    {"cnrom", kCnrom, Shape::SharedCode},
    {"cnrom", kCnrom, Shape::BlankLowerHalf},
    {"cnrom", kCnrom, Shape::RepeatedHalves},
};

class CollectorCartridges : public Boards, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // What the file must hold: the game once; the whole chip only when the
    // user chose its size and asked to keep it.
    QByteArray expected(const QByteArray& image, Choice choice) const
    {
        const GameImage& game = GetParam().game;
        if (GetParam().shape != Shape::RepeatedHalves || choice == Choice::ChosenAndKept)
            return image;
        const int chr = repeated_chr_half(game.chr_size);
        QByteArray once = image.left(16);
        once[4] = static_cast<char>(game.prg_size / 2 / kPrgUnit);
        once[5] = static_cast<char>(chr / kChrUnit);
        return once + image.mid(16, game.prg_size / 2) + image.mid(16 + game.prg_size, chr);
    }

    void expect_dumps(Choice choice)
    {
        const ShapeCase& c = GetParam();
        const GameImage& game = c.game;
        for (const unsigned seed : power_on_seeds()) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const QByteArray image = shaped_image(game, c.shape, seed * 7919 + game.mapper);
            ASSERT_TRUE(write_bytes(path("game.nes"), image));
            std::vector<std::string> args = {"--seed", std::to_string(seed)};
            args.insert(args.end(), c.devsim_args.begin(), c.devsim_args.end());
            DevsimMount device(DevsimOptions{path("game.nes").toStdString(), "", args});
            ASSERT_TRUE(device.ok()) << device.error();
            QStringList arguments = {"dump", "--mapper", QString::number(game.mapper)};
            if (choice != Choice::Measured)
                arguments << "--prg" << size_word(game.prg_size) << "--chr" << size_word(game.chr_size);
            if (choice == Choice::ChosenAndKept)
                arguments << "--keep-sizes";
            QFile::remove(path("dump.nes"));
            const CliRun dump = cli(device, arguments << path("dump.nes"));
            ASSERT_EQ(dump.exit_code, 0) << dump.out.toStdString() << device.log();
            const QString& log = dump.out;

            const QByteArray want = expected(image, choice);
            const QByteArray got = read_bytes(path("dump.nes"));
            ASSERT_EQ(got.size(), want.size()) << log.toStdString();
            EXPECT_TRUE(got.mid(16) == want.mid(16)) << "the dump differs from the cartridge";
            EXPECT_EQ(got[4], want[4]) << "PRG units in the header";
            EXPECT_EQ(got[5], want[5]) << "CHR units in the header";
            EXPECT_EQ(ines_mapper_of(got), game.mapper);
            // Nothing told the driver the mirroring or the battery: the bits are
            // the guessed ones, and the log names them as guesses.
            EXPECT_EQ(got[6] & 0x0B, 0);
            EXPECT_TRUE(log.contains("The header's mirroring is a guess")) << log.toStdString();
            EXPECT_TRUE(log.contains("The header's battery bit is a guess")) << log.toStdString();

            const int prg = (want[4] & 0xFF) * kPrgUnit;
            const int chr = (want[5] & 0xFF) * kChrUnit;
            EXPECT_EQ(log.contains(QString("Measured sizes: PRG %1 K, CHR %2 K.").arg(prg / K).arg(chr / K)),
                      choice == Choice::Measured)
                << log.toStdString();
            const bool repeats = c.shape == Shape::RepeatedHalves && choice != Choice::Measured;
            EXPECT_EQ(log.contains(QString("PRG repeats every %1 KiB: the chip holds %1 KiB").arg(game.prg_size / 2 / K)),
                      repeats)
                << log.toStdString();
            const int chr_half = repeated_chr_half(game.chr_size);
            EXPECT_EQ(log.contains(QString("CHR repeats every %1 KiB: the chip holds %1 KiB").arg(chr_half / K)),
                      repeats && chr_half != game.chr_size)
                << log.toStdString();
            EXPECT_EQ(log.contains("The chosen size is kept, as asked."), repeats && choice == Choice::ChosenAndKept);
            EXPECT_TRUE(log.contains("Both reads are identical.")) << log.toStdString();
        }
    }

    static int ines_mapper_of(const QByteArray& file)
    {
        return ((file[6] & 0xFF) >> 4) | (file[7] & 0xF0);
    }
};

TEST_P(CollectorCartridges, MeasuredSizesAreTheGames)
{
    expect_dumps(Choice::Measured);
}

TEST_P(CollectorCartridges, ChosenSizesAreCutToTheChip)
{
    expect_dumps(Choice::Chosen);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CollectorCartridges, ::testing::ValuesIn(kShapeCases), shape_case_name);

// Keeping the chosen size: the file is the whole chip, copies and all, and
// the log still says where the data repeats.
class KeptSizes : public CollectorCartridges {};

TEST_P(KeptSizes, StayAsChosen)
{
    expect_dumps(Choice::ChosenAndKept);
}

const ShapeCase kKeptCases[] = {
    {"mmc3", kMmc3, Shape::RepeatedHalves},
    {"nrom_chr_ram", kNromChrRam, Shape::RepeatedHalves},
};

INSTANTIATE_TEST_SUITE_P(Shapes, KeptSizes, ::testing::ValuesIn(kKeptCases), shape_case_name);

// A slot that reads one value throughout is refused whatever the sizes, and
// a chip whose lower half alone is blank is not (the table above).
struct BlankCase {
    const char* name;
    char fill;
    bool measured;
};

class BlankChips : public Boards, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankChips, AreRefused)
{
    const BlankCase& c = GetParam();
    QByteArray image = game_image(kMmc3, 4);
    image.replace(16, kMmc3.prg_size, QByteArray(kMmc3.prg_size, c.fill));
    ASSERT_TRUE(write_bytes(path("blank.nes"), image));
    DevsimMount device(DevsimOptions{path("blank.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    QStringList arguments = {"dump", "--mapper", "4"};
    if (!c.measured)
        arguments << "--prg" << "256K" << "--chr" << "128K";
    const CliRun dump = cli(device, arguments << path("blank-dump.nes"));
    EXPECT_EQ(dump.exit_code, 1) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("no cartridge, or a blank chip")) << dump.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("blank-dump.nes")));
}

const BlankCase kBlankCases[] = {
    {"ff_measured", '\xFF', true},
    {"ff_chosen", '\xFF', false},
    {"zero_measured", '\0', true},
    {"zero_chosen", '\0', false},
};

INSTANTIATE_TEST_SUITE_P(Slots, BlankChips, ::testing::ValuesIn(kBlankCases),
                         [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.name); });

// A CHR size chosen for a cartridge with CHR-RAM would put the RAM's power-on
// noise in the file as if it were the game's tiles, and both reads agree.
TEST_F(Boards, AChrSizeChosenForChrRamIsRefused)
{
    for (const GameImage& game : {kNromChrRam, kMmc3ChrRam}) {
        SCOPED_TRACE(game.mapper);
        ASSERT_TRUE(write_bytes(path("ram.nes"), game_image(game, 6)));
        DevsimMount device(DevsimOptions{path("ram.nes").toStdString(), "", {"--seed", "6"}});
        ASSERT_TRUE(device.ok()) << device.error();
        const CliRun dump = cli(device, {"dump", "--mapper", QString::number(game.mapper), "--prg",
                                         size_word(game.prg_size), "--chr", "8K", path("ram-dump.nes")});
        EXPECT_EQ(dump.exit_code, 1) << dump.out.toStdString();
        EXPECT_TRUE(dump.out.contains("it is CHR-RAM, which a dump leaves out")) << dump.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("ram-dump.nes")));
    }
}

}  // namespace
}  // namespace ziriri::test
