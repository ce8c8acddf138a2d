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
};

class DumpBoard : public Boards, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpBoard, ByteExactUnderEveryPowerOnState)
{
    expect_byte_exact_dumps(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BandaiSunsoftTaito, DumpBoard, ::testing::ValuesIn(kDumpCases), dump_case_name);

TEST_F(Boards, BandaiSunsoftTaitoScriptsMeasureTheirSizes)
{
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        const GameImage& game = c.game;
        ASSERT_TRUE(write_bytes(path("measure.nes"), game_image(game, 77)));
        DevsimMount device(DevsimOptions{path("measure.nes").toStdString(), "", {"--seed", "9"}});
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

struct SaveCase {
    const char* name;
    GameImage game;
    int save_size;
    // NES 2.0 byte 10 (PRG-RAM and PRG-NVRAM shifts); -1: as game_image writes it.
    int ram_byte = -1;
};

const SaveCase kSaveCases[] = {
    {"bandai_lz93d50_24c02", {16, 256 * K, 256 * K, true, 16 * K, kLz93d50Submapper}, 256, 0x20},
    {"bandai_ines_24c02", {16, 128 * K, 128 * K, true, 16 * K}, 256},
    {"bandai_x24c01", {159, 128 * K, 128 * K, true, 16 * K, 0}, 128, 0x10},
    {"jaleco_ss88006_8k", {18, 256 * K, 256 * K, true, 8 * K}, 8 * K},
    {"sunsoft4_8k", {68, 128 * K, 128 * K, true, 16 * K}, 8 * K},
    {"sunsoft_fme7_8k", {69, 256 * K, 256 * K, true, 8 * K, 0}, 8 * K},
    {"taito_x1005_internal_128", {80, 128 * K, 128 * K, true, 8 * K, 0}, 128, 0x10},
    {"taito_x1005_internal_ines", {80, 128 * K, 128 * K, true, 8 * K}, 128},
};

QByteArray save_image(const SaveCase& c, unsigned seed)
{
    QByteArray image = game_image(c.game, seed);
    if (c.ram_byte >= 0)
        image[10] = static_cast<char>(c.ram_byte);
    return image;
}

QByteArray random_save(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

class SaveKind : public Boards, public ::testing::WithParamInterface<SaveCase> {
protected:
    QStringList settings() const
    {
        const int size = GetParam().save_size;
        return {"--mapper", QString::number(GetParam().game.mapper), "--ram",
                size < K ? QString::number(size) + "B" : size_word(size)};
    }
    DevsimOptions options(const QString& sav, std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args = {"--sav", sav.toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        return DevsimOptions{path("cart.nes").toStdString(), "", args};
    }
    QStringList backups() const { return QDir(dir_.path()).entryList({"new.backup-*.sav"}); }
};

TEST_P(SaveKind, ReadWriteAndBackUpByteExact)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(write_bytes(path("cart.nes"), save_image(c, 21)));
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QByteArray old_save = random_save(c.save_size, seed);
        const QByteArray new_save = random_save(c.save_size, seed + 100);
        const QString sav = path(QString("cart-%1.sav").arg(seed));
        ASSERT_TRUE(write_bytes(sav, old_save));
        ASSERT_TRUE(write_bytes(path("new.sav"), new_save));
        for (const QString& old : backups())
            QFile::remove(path(old));
        {
            DevsimMount device(options(sav, {"--seed", std::to_string(seed)}));
            ASSERT_TRUE(device.ok()) << device.error();
            const CliRun read = cli(device, QStringList{"read-ram", path("read.sav")} + settings());
            ASSERT_EQ(read.exit_code, 0) << read.out.toStdString();
            EXPECT_TRUE(read_bytes(path("read.sav")) == old_save) << "read";
            QFile::remove(path("read.sav"));
            const CliRun write = cli(device, QStringList{"write-ram", path("new.sav")} + settings());
            ASSERT_EQ(write.exit_code, 0) << write.out.toStdString();
            EXPECT_TRUE(device.unmount());
        }
        EXPECT_TRUE(read_bytes(sav) == new_save) << "the cartridge's save file";
        ASSERT_EQ(backups().size(), 1);
        EXPECT_TRUE(read_bytes(path(backups().first())) == old_save) << "backup";
    }
}

// One byte lands wrong in the chip: the read-back catches it, and the old save is kept.
TEST_P(SaveKind, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(write_bytes(path("cart.nes"), save_image(c, 22)));
    const QByteArray old_save = random_save(c.save_size, 7);
    ASSERT_TRUE(write_bytes(path("cart.sav"), old_save));
    ASSERT_TRUE(write_bytes(path("new.sav"), random_save(c.save_size, 8)));
    DevsimMount device(options(path("cart.sav"), {"--corrupt-write", std::to_string(c.save_size / 2)}));
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun write = cli(device, QStringList{"write-ram", path("new.sav")} + settings());
    EXPECT_EQ(write.exit_code, 1) << write.out.toStdString();
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(read_bytes(path(backups().first())) == old_save);
    EXPECT_TRUE(write.out.contains(backups().first())) << write.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BandaiSunsoftTaito, SaveKind, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A board without save memory refuses a save job instead of reporting
// whatever the bus shows as a save.
TEST_F(Boards, BandaiFcgHasNoSaveToRead)
{
    ASSERT_TRUE(write_bytes(path("fcg.nes"), game_image({16, 128 * K, 128 * K, false, 16 * K, kFcgSubmapper}, 4)));
    DevsimMount device(DevsimOptions{path("fcg.nes").toStdString(), "", {}});
    ASSERT_TRUE(device.ok()) << device.error();
    const CliRun read = cli(device, {"read-ram", path("fcg.sav"), "--mapper", "16", "--ram", "256B"});
    EXPECT_EQ(read.exit_code, 1);
    EXPECT_TRUE(read.out.contains("FCG-1/2 chip, which has no save memory")) << read.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("fcg.sav")));
}

// The EEPROM model on its own: the acknowledge, the write cycle, the page.
class Eeprom24C02 : public ::testing::Test {
protected:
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
        for (int i = 7; i >= 0; --i) {
            const bool bit = (value >> i) & 1;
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
            value = static_cast<std::uint8_t>((value << 1) | (chip_.output() ? 1 : 0));
        }
        lines(false, !ack);
        lines(true, !ack);
        lines(false, !ack);
        return value;
    }

    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(256, 0);
    devsim::SerialEeprom chip_{devsim::EepromKind::C24C02};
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

}  // namespace
}  // namespace ziriri::test
