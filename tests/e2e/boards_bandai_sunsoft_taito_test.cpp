// Bandai, Jaleco, Sunsoft and Taito boards: dumped byte-exact through the
// command line under several power-on states, every wiring a number covers,
// sizes measured from the cartridge, and each save kind read, written, backed
// up and checked on read-back.
#include "tests/e2e/board_harness.h"

#include "device/device_link.h"
#include "device/device_ops.h"
#include "emulator/serial_eeprom.h"
#include "engine/famicom_thread.h"
#include "scripting/size_detection.h"

namespace ziriri::test {
namespace {

constexpr int kFcgSubmapper = 4;
constexpr int kLz93d50Submapper = 5;

const DumpCase kDumpCases[] = {
    {"bandai_fcg_registers_at_6000", {16, 256 * K, 256 * K, false, 16 * K, kFcgSubmapper}},
    {"bandai_lz93d50_registers_at_8000", {16, 256 * K, 128 * K, false, 16 * K, kLz93d50Submapper}},
    {"bandai_lz93d50_24c02", {16, 128 * K, 256 * K, true, 16 * K, kLz93d50Submapper}},
    {"bandai_ines_both_ranges", {16, 128 * K, 128 * K, false, 16 * K}},
    {"bandai_lz93d50_x24c01", {159, 256 * K, 128 * K, true, 16 * K}},
    {"jaleco_ss88006_256k", {18, 256 * K, 256 * K, true, 8 * K}},
    {"jaleco_ss88006_128k", {18, 128 * K, 128 * K, false, 8 * K}},
    {"taito_tc0190_256k", {33, 256 * K, 256 * K, false, 8 * K}},
    {"taito_tc0190_128k", {33, 128 * K, 128 * K, false, 8 * K}},
    {"taito_tc0690_256k", {48, 256 * K, 256 * K, false, 8 * K}},
    {"taito_tc0690_128k", {48, 128 * K, 128 * K, false, 8 * K}},
    {"sunsoft4_256k", {68, 256 * K, 256 * K, true, 16 * K}},
    {"sunsoft4_128k", {68, 128 * K, 128 * K, false, 16 * K}},
    {"sunsoft_fme7_256k", {69, 256 * K, 256 * K, true, 8 * K}},
    {"sunsoft_fme7_128k", {69, 128 * K, 128 * K, false, 8 * K}},
    {"taito_x1005_256k", {80, 256 * K, 256 * K, true, 8 * K}},
    {"taito_x1005_128k", {80, 128 * K, 128 * K, false, 8 * K}},
    {"sunsoft1_32k", {184, 32 * K, 32 * K, false, 32 * K}},
    {"sunsoft1_16k", {184, 16 * K, 16 * K, false, 16 * K}},
    {"sunsoft3_128k", {67, 128 * K, 128 * K, false, 16 * K}},
    {"taito_x1017_256k", {82, 256 * K, 256 * K, true, 8 * K}},
    {"taito_x1017_128k", {82, 128 * K, 128 * K, false, 8 * K}},
    {"sunsoft2_chr_rom_128k", {89, 128 * K, 128 * K, false, 16 * K}},
    {"sunsoft2_chr_rom_64k", {89, 128 * K, 64 * K, false, 16 * K}},
    {"sunsoft2_chr_ram", {93, 128 * K, 0, false, 16 * K}},
    {"taito_x1005_ciram_128k", {207, 128 * K, 128 * K, true, 8 * K}},
};

constexpr int kSunsoft2Chr = 89;

// The Sunsoft-2 latch takes PRG and CHR bank bits in one value, CHR banks 8-15
// with bit 7 set, and meets the ROM on the bus: as a game does, the fixed bank
// keeps a table of the values it writes. The harness's images hold only
// bytes below $80.
QByteArray image_of(const GameImage& game, unsigned seed)
{
    QByteArray image = game_image(game, seed);
    if (game.mapper == kSunsoft2Chr)
        for (int i = 0; i < 16; ++i)
            image[16 + game.prg_size - 0x1000 + i] = static_cast<char>(0x80 | i);
    return image;
}

class DumpBoard : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpBoard, ByteExactUnderEveryPowerOnState)
{
    const DumpCase& c = GetParam();
    expect_byte_exact_dumps(*this, c.game, c.devsim_args, Sizes::Given,
                            [&](unsigned seed) { return image_of(c.game, seed); });
}

// Only the mapper number given: the script finds the wiring and measures the sizes.
TEST_P(DumpBoard, ByteExactWithMeasuredSizes)
{
    const DumpCase& c = GetParam();
    expect_byte_exact_dumps(*this, c.game, c.devsim_args, Sizes::Measured,
                            [&](unsigned seed) { return image_of(c.game, seed); });
}

INSTANTIATE_TEST_SUITE_P(BandaiSunsoftTaito, DumpBoard, ::testing::ValuesIn(kDumpCases), dump_case_name);

TEST_F(Boards, BandaiSunsoftTaitoScriptsMeasureTheirSizes)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        expect_script_measures(*this, c, image_of(c.game, 77));
    }
}

const SaveCase kSaveCases[] = {
    {"bandai_lz93d50_24c02", {16, 256 * K, 256 * K, true, 16 * K, kLz93d50Submapper}, 256, 0x20},
    {"bandai_ines_24c02", {16, 128 * K, 128 * K, true, 16 * K}, 256},
    {"bandai_x24c01", {159, 128 * K, 128 * K, true, 16 * K, 0}, 128, 0x10},
    {"jaleco_ss88006_8k", {18, 256 * K, 256 * K, true, 8 * K}, 8 * K},
    {"sunsoft4_8k", {68, 128 * K, 128 * K, true, 16 * K}, 8 * K},
    {"sunsoft_fme7_8k", {69, 256 * K, 256 * K, true, 8 * K, 0}, 8 * K},
    {"taito_x1005_internal_128", {80, 128 * K, 128 * K, true, 8 * K, 0}, 128, 0x10},
    {"taito_x1005_internal_ines", {80, 128 * K, 128 * K, true, 8 * K}, 128},
    {"taito_x1005_ciram_internal", {207, 128 * K, 128 * K, true, 8 * K}, 128},
    {"taito_x1017_internal_5k", {82, 256 * K, 128 * K, true, 8 * K}, 5 * K},
};

class SaveKind : public SaveKinds {};

TEST_P(SaveKind, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(SaveKind, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

INSTANTIATE_TEST_SUITE_P(BandaiSunsoftTaito, SaveKind, ::testing::ValuesIn(kSaveCases), save_case_name);

struct RefusedJob {
    const char* name;
    GameImage game;
    QStringList arguments;  // the job and its settings; the output file is added
    const char* message;
};

// Jobs the cartridge cannot serve fail and say why, instead of reporting
// whatever the bus shows.
TEST_F(Boards, BandaiSunsoftTaitoScriptsRefuseWhatTheBoardCannotServe)
{
    const RefusedJob cases[] = {
        {"fcg_has_no_save", {16, 128 * K, 128 * K, false, 16 * K, kFcgSubmapper},
         {"read-ram", "--force", "--mapper", "16", "--ram", "256B"}, "FCG-1/2 chip, which has no save memory"},
        {"lz93d50_without_eeprom", {16, 128 * K, 128 * K, false, 16 * K, kLz93d50Submapper},
         {"read-ram", "--force", "--mapper", "16", "--ram", "256B"}, "the 24C02 EEPROM does not answer"},
        {"no_bank_moves", {16, 16 * K, 128 * K, false, 16 * K, kLz93d50Submapper},
         {"dump", "--force", "--mapper", "16", "--prg", "16K", "--chr", "128K"},
         "no Bandai FCG registers answer at $6000 or $8000"},
        {"24c02_save_is_not_128_bytes", {16, 128 * K, 128 * K, true, 16 * K, kLz93d50Submapper},
         {"read-ram", "--force", "--mapper", "16", "--ram", "128B"}, "256-byte 24C02 EEPROM: choose that RAM size"},
    };
    for (const RefusedJob& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("out.bin"));
        ASSERT_TRUE(write_bytes(path("refused.nes"), game_image(c.game, 4)));
        DevsimMount device(DevsimOptions{path("refused.nes").toStdString(), "", {}});
        ASSERT_TRUE(device.ok()) << device.error();
        QStringList arguments = c.arguments;
        arguments.insert(1, path("out.bin"));
        const CliRun run = cli(device, arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.out.contains(c.message)) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.bin")));
    }
}

// The EEPROM model on its own: the acknowledge, the write cycle, the page.
class Eeprom24C02 : public ::testing::Test {
protected:
    explicit Eeprom24C02(devsim::EepromKind kind = devsim::EepromKind::C24C02)
        : lsb_first_(kind == devsim::EepromKind::X24C01), chip_(kind)
    {
    }

    void SetUp() override
    {
        chip_.attach(&bytes_);
        chip_.power_on();
    }
    void lines(bool scl, bool sda) { chip_.drive(scl, sda); }
    void start()
    {
        lines(false, true);
        lines(true, true);
        lines(true, false);
        lines(false, false);
    }
    void stop()
    {
        lines(false, false);
        lines(true, false);
        lines(true, true);
    }
    // True when the chip pulled SDA low on the acknowledge clock.
    bool send(std::uint8_t value)
    {
        for (int n = 0; n < 8; ++n) {
            const bool bit = (value >> (lsb_first_ ? n : 7 - n)) & 1;
            lines(false, bit);
            lines(true, bit);
            lines(false, bit);
        }
        lines(false, true);
        lines(true, true);
        const bool ack = !chip_.output();
        lines(false, true);
        return ack;
    }
    std::uint8_t receive(bool ack)
    {
        std::uint8_t value = 0;
        for (int i = 0; i < 8; ++i) {
            lines(false, true);
            lines(true, true);
            if (chip_.output())
                value = static_cast<std::uint8_t>(value | (1 << (lsb_first_ ? i : 7 - i)));
        }
        lines(false, !ack);
        lines(true, !ack);
        lines(false, !ack);
        return value;
    }

    bool lsb_first_;
    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(256, 0);
    devsim::SerialEeprom chip_;
};

TEST_F(Eeprom24C02, AcknowledgesOnlyItsOwnAddressAndIsDeafDuringTheWriteCycle)
{
    start();
    EXPECT_FALSE(send(0xA2)) << "address pins A2-A0 are tied low";
    start();
    ASSERT_TRUE(send(0xA0));
    ASSERT_TRUE(send(0x10));
    for (std::uint8_t i = 0; i < 10; ++i)
        ASSERT_TRUE(send(static_cast<std::uint8_t>(0x40 + i)));
    EXPECT_EQ(bytes_[0x10], 0) << "nothing is stored before the stop";
    stop();
    // Ten bytes into an 8-byte page: the last two wrap to its start.
    EXPECT_EQ(bytes_[0x10], 0x48);
    EXPECT_EQ(bytes_[0x11], 0x49);
    EXPECT_EQ(bytes_[0x17], 0x47);
    EXPECT_EQ(bytes_[0x18], 0);
    for (int poll = 0; poll < devsim::SerialEeprom::kBusyStarts; ++poll) {
        start();
        EXPECT_FALSE(send(0xA0)) << "busy with the write cycle";
    }
    start();
    ASSERT_TRUE(send(0xA0));
    ASSERT_TRUE(send(0x16));
    start();
    ASSERT_TRUE(send(0xA1));
    EXPECT_EQ(receive(true), 0x46);
    EXPECT_EQ(receive(true), 0x47);
    EXPECT_EQ(receive(false), 0x00);
    stop();
}

TEST_F(Eeprom24C02, ARepeatedStartAbandonsAPageThatHadNoStop)
{
    start();
    ASSERT_TRUE(send(0xA0));
    ASSERT_TRUE(send(0x00));
    ASSERT_TRUE(send(0x99));
    start();
    ASSERT_TRUE(send(0xA1)) << "no write cycle began";
    EXPECT_EQ(receive(false), 0x00);
    stop();
    EXPECT_EQ(bytes_[0], 0);
}

class EepromX24C01 : public Eeprom24C02 {
protected:
    EepromX24C01() : Eeprom24C02(devsim::EepromKind::X24C01) { bytes_.resize(128); }
};

// No control byte: the first byte is the word address and R/W, lowest bit
// first; pages of four bytes.
TEST_F(EepromX24C01, TakesTheAddressInTheFirstByteAndWritesFourBytePages)
{
    start();
    ASSERT_TRUE(send(0x05));  // address 5, write
    for (std::uint8_t i = 0; i < 5; ++i)
        ASSERT_TRUE(send(static_cast<std::uint8_t>(0xB0 + i)));
    stop();
    // Five bytes from address 5 in the page 4-7: the fourth wraps onto 4, the fifth onto 5.
    EXPECT_EQ(bytes_[3], 0x00);
    EXPECT_EQ(bytes_[4], 0xB3);
    EXPECT_EQ(bytes_[5], 0xB4);
    EXPECT_EQ(bytes_[6], 0xB1);
    EXPECT_EQ(bytes_[7], 0xB2);
    EXPECT_EQ(bytes_[8], 0x00);
    start();
    EXPECT_FALSE(send(0x80 | 0x07)) << "busy with the write cycle";
    start();
    EXPECT_FALSE(send(0x80 | 0x07));
    start();
    ASSERT_TRUE(send(0x80 | 0x07));  // address 7, read
    EXPECT_EQ(receive(true), 0xB2);
    EXPECT_EQ(receive(false), 0x00);
    stop();
}

}  // namespace
}  // namespace ziriri::test
