// Info against a plain folder standing in for the device volume: the window
// is whatever DUMP.ROM holds at 0xE000.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <vector>

#include "catalogue/info_operation.h"
#include "crc_steering.h"
#include "device/device_link.h"

namespace ziriri {
namespace {

using testing_support::steer_crc;

constexpr std::size_t kWindowAt = 0xE000;
constexpr std::size_t kWindowSize = 0x2000;
constexpr std::size_t kBusSize = 0x10000;

std::vector<std::uint8_t> window_with_signature(std::uint32_t signature)
{
    std::vector<std::uint8_t> window(kWindowSize);
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    EXPECT_TRUE(steer_crc(window, 0x1FF0, signature));
    return window;
}

class InfoOnVolume : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(volume.isValid());
        write_file(kInfoFileName, std::vector<std::uint8_t>(kIdentityOffset + kIdentitySize, 0x5A));
        set_device_override(volume.path().toStdString());
    }
    void TearDown() override { set_device_override({}); }

    void write_file(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        QFile file(volume.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    void put_window(const std::vector<std::uint8_t>& window, std::size_t bus_size = kBusSize)
    {
        std::vector<std::uint8_t> bus(bus_size, 0xEE);
        std::copy(window.begin(), window.begin() + std::min(window.size(), bus_size - kWindowAt),
                  bus.begin() + kWindowAt);
        write_file(kDumpFileName, bus);
    }

    QByteArray command_file() const
    {
        QFile file(volume.filePath(kCommandFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir volume;
};

struct InfoCase {
    const char* what;
    std::uint32_t signature;
    QStringList lines;
    bool identified;
};

TEST_F(InfoOnVolume, ReportsWhatTheWindowIdentifies)
{
    const InfoCase cases[] = {
        {"blank slot", 0xB4293435,
         {"Find black Cartridge.", "Also maybe it's broken or not insert a cartrigde."}, false},
        {"miss, signature with a leading zero digit", 0x0ABCDEF1,
         {"Cartridge information is not in built-in database.", "Try manual-setting and dump.",
          "Debug information: abcdef1"},
         false},
        {"placeholder row", 0xD8F49994,
         {"Cartridge information is not in built-in database.", "Try manual-setting and dump.",
          "Debug information: d8f49994"},
         false},
        {"hit with a title", 0x0E4C4B38,
         {"\r\n--Cartridge information--", "Title: 10-Yard Fight (Japan) (Rev 1)",
          QString::fromUtf8("Description: 10ヤードファイト [V1.1]"), "Publisher: Irem", "Year: 1985/8/30",
          "PRG Size: 16KB", "CHR Size: 8KB"},
         true},
        {"hit without a title", 0x2213E7A9,
         {"\r\n--Cartridge information--", "Title: Ziriri Demo NROM (Homebrew)", "PRG Size: 32KB",
          "CHR Size: 8KB"},
         true},
        {"hit on a board whose window is not fixed at power-on", 0xD8D8D39A,
         {"\r\n--Cartridge information--", "Title: Ziriri Demo AxROM (Homebrew)", "PRG Size: 128KB", "CHR Size: 0KB",
          "Mapper 7 shows no fixed window at power-on, so the signature may not identify this board: check the "
          "dump's verification line."},
         true},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signature == 0xB4293435)
            put_window(std::vector<std::uint8_t>(kWindowSize, 0xFF));
        else
            put_window(window_with_signature(c.signature));
        const InfoResult result = run_cartridge_info(false);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_TRUE(result.separator);
        EXPECT_EQ(result.identified, c.identified);
        EXPECT_EQ(result.signature, c.signature);
    }
}

struct PanelCase {
    std::uint32_t signature;
    InfoPanelValues panel;
};

TEST_F(InfoOnVolume, FillsThePanelFromTheJoinedRows)
{
    const PanelCase cases[] = {
        {0x0E4C4B38, {0, 16384, 8192, 1, 0xB7E8DECA, 0}},
        // The title row overrides the index's mirroring; its save note selects 8 KiB.
        {0x689842E4, {1, 524288, 0, 3, 0x0794F2A5, 8192}},
        // No title row: the index's own mirroring; its save flag selects 8 KiB.
        {0x89B5F202, {1, 131072, 32768, 1, 0x39472E57, 8192}},
        {0x2213E7A9, {0, 32768, 8192, 0, 0xDBE411FA, 0}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.signature);
        put_window(window_with_signature(c.signature));
        const InfoResult result = run_cartridge_info(false);
        ASSERT_TRUE(result.identified);
        EXPECT_EQ(result.panel.mapper, c.panel.mapper);
        EXPECT_EQ(result.panel.prg_size, c.panel.prg_size);
        EXPECT_EQ(result.panel.chr_size, c.panel.chr_size);
        EXPECT_EQ(result.panel.mirroring, c.panel.mirroring);
        EXPECT_EQ(result.panel.prg_crc, c.panel.prg_crc);
        EXPECT_EQ(result.panel.ram_size, c.panel.ram_size);
    }
}

TEST_F(InfoOnVolume, EarlyFailuresEndWithoutSeparator)
{
    put_window(window_with_signature(0x0E4C4B38), kWindowAt + kWindowSize / 2);
    InfoResult result = run_cartridge_info(false);
    EXPECT_EQ(result.lines, QStringList{"Read cartridge error."});
    EXPECT_FALSE(result.separator);
    EXPECT_FALSE(result.identified);

    // A folder where the command file belongs: the init cannot be written.
    ASSERT_TRUE(QFile::remove(volume.filePath(kCommandFileName)));
    ASSERT_TRUE(QDir(volume.path()).mkdir(kCommandFileName));
    result = run_cartridge_info(false);
    EXPECT_EQ(result.lines, QStringList{"Initialize device error."});
    EXPECT_FALSE(result.separator);

    ASSERT_TRUE(QDir(volume.path()).rmdir(kCommandFileName));
    ASSERT_TRUE(QFile::remove(volume.filePath(kInfoFileName)));
    result = run_cartridge_info(false);
    EXPECT_EQ(result.lines, QStringList{"Can not open FC Ziriri."});
    EXPECT_FALSE(result.separator);
}

TEST_F(InfoOnVolume, InitCarriesTheAdapterMode)
{
    put_window(window_with_signature(0x0E4C4B38));
    for (const bool old_adapter : {true, false}) {
        SCOPED_TRACE(old_adapter);
        run_cartridge_info(old_adapter);
        const QByteArray sector = command_file();
        ASSERT_EQ(sector.size(), 512);
        EXPECT_EQ(sector[1], 0x0E);  // Init
        EXPECT_EQ(sector[2], 0x01);
        EXPECT_EQ(sector[3], old_adapter ? 1 : 0);
    }
}

// Every line the operation logs has a Chinese and a Japanese translation.
TEST_F(InfoOnVolume, EveryLineIsTranslated)
{
    int argc = 1;
    char name[] = "info_operation_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    for (const char* catalogue : {"ze3_chs.qm", "ze3_jpn.qm"}) {
        SCOPED_TRACE(catalogue);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString(ZIRIRI_APP_DIR) + "/" + catalogue));
        for (const std::uint32_t signature : {0xB4293435u, 0x0ABCDEF1u, 0x0E4C4B38u}) {
            if (signature == 0xB4293435u)
                put_window(std::vector<std::uint8_t>(kWindowSize, 0xFF));
            else
                put_window(window_with_signature(signature));
            const QStringList english = run_cartridge_info(false).lines;
            QCoreApplication::installTranslator(&translator);
            const QStringList translated = run_cartridge_info(false).lines;
            QCoreApplication::removeTranslator(&translator);
            ASSERT_EQ(translated.size(), english.size());
            for (int i = 0; i < english.size(); ++i)
                EXPECT_NE(translated[i], english[i]);
        }
        ASSERT_TRUE(QFile::remove(volume.filePath(kInfoFileName)));
        const QString no_device = run_cartridge_info(false).lines.value(0);
        QCoreApplication::installTranslator(&translator);
        EXPECT_NE(run_cartridge_info(false).lines.value(0), no_device);
        QCoreApplication::removeTranslator(&translator);
        write_file(kInfoFileName, std::vector<std::uint8_t>(kIdentityOffset + kIdentitySize, 0x5A));
    }
}

}  // namespace
}  // namespace ziriri
