// Info against a plain folder standing in for the device volume: the window
// is whatever DUMP.ROM holds at 0xE000.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <vector>

#include "catalogue/dump_review.h"
#include "catalogue/info_operation.h"
#include "catalogue/user_catalogue.h"
#include "engine/dump_verification.h"
#include "crc_steering.h"
#include "device/device_link.h"
#include "engine/rom_files.h"

namespace ziriri {
namespace {

using testing_support::steer_crc;

constexpr std::size_t kWindowAt = 0xE000;
constexpr std::size_t kWindowSize = 0x2000;
constexpr std::size_t kBusSize = 0x10000;

// The identity file as the device serves it.
std::vector<std::uint8_t> identity_file()
{
    std::vector<std::uint8_t> bytes(kIdentityOffset + kIdentitySize, 0);
    bytes[kIdentityOffset] = kDeviceIdentity.value & 0xFF;
    bytes[kIdentityOffset + 1] = kDeviceIdentity.value >> 8;
    bytes[kIdentityOffset + 2] = kDeviceIdentity.byte;
    return bytes;
}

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
        // Info consults the user's catalogue: each test has its own data folder,
        // as tests may run side by side.
        ASSERT_TRUE(data_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_home.path()));
        ASSERT_TRUE(UserCatalogue::default_path().startsWith(data_home.path()));
        ASSERT_TRUE(volume.isValid());
        write_file(kInfoFileName, identity_file());
        write_file(kCommandFileName, {});
        set_device_override(volume.path().toStdString());
    }
    void TearDown() override
    {
        set_device_override({});
        qunsetenv("XDG_DATA_HOME");
    }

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
    QTemporaryDir data_home;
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
    // A bus window shorter than the bus is no device's.
    put_window(window_with_signature(0x0E4C4B38), kWindowAt + kWindowSize / 2);
    InfoResult result = run_cartridge_info(false);
    EXPECT_EQ(result.lines, QStringList{"Can not open FC Ziriri."});
    EXPECT_FALSE(result.separator);
    EXPECT_FALSE(result.identified);

    // A folder where the command file belongs is no device either.
    put_window(window_with_signature(0x0E4C4B38));
    ASSERT_TRUE(QFile::remove(volume.filePath(kCommandFileName)));
    ASSERT_TRUE(QDir(volume.path()).mkdir(kCommandFileName));
    result = run_cartridge_info(false);
    EXPECT_EQ(result.lines, QStringList{"Can not open FC Ziriri."});
    EXPECT_FALSE(result.separator);

    ASSERT_TRUE(QDir(volume.path()).rmdir(kCommandFileName));
    write_file(kCommandFileName, {});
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

VerificationChip chip_of(const std::vector<std::uint8_t>& bytes)
{
    VerificationChip chip{crc32_of(bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                          static_cast<std::uint32_t>(bytes.size()),
                          {}};
    const QByteArray sha1 = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
        QCryptographicHash::Sha1);
    std::copy(sha1.begin(), sha1.end(), chip.sha1);
    return chip;
}

std::vector<std::uint8_t> random_bytes(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// A software list that knows one random image: the list's board facts go
// into the header, and the window signature is learned for Info.
class ListedDump : public InfoOnVolume {
protected:
    static constexpr std::uint32_t kSignature = 0x5EED1234;
    static constexpr int kPrgSize = 32768;
    static constexpr int kChrSize = 8192;

    void SetUp() override
    {
        InfoOnVolume::SetUp();
        prg = random_bytes(kPrgSize, 1);
        chr = random_bytes(kChrSize, 2);
        chips[0] = chip_of(prg);
        chips[1] = chip_of(chr);
        entry = {u"Random Cart (Japan)", chips[0].crc, kPrgSize, chips[1].crc, kChrSize, &chips[0], 1, &chips[1], 1,
                 4, 0, 0, 8192, 0, 0, u"HVC-TEST"};
        image.assign(kInesHeaderSize, 0);
        image.insert(image.end(), prg.begin(), prg.end());
        image.insert(image.end(), chr.begin(), chr.end());
    }

    QStringList review(const DumpJob& job) { return review_dump(image.data(), job, {&entry, 1}); }

    std::vector<std::uint8_t> prg;
    std::vector<std::uint8_t> chr;
    std::vector<std::uint8_t> image;
    VerificationChip chips[2];
    VerificationEntry entry;
};

TEST_F(ListedDump, HeaderTakesTheListsFactsAndInfoLearnsTheSignature)
{
    put_window(window_with_signature(kSignature));
    ASSERT_FALSE(run_cartridge_info(false).identified);

    // Settings with automatic mirroring, no save memory and mapper 4.
    const QStringList lines = review({4, 3, kPrgSize, kChrSize, 0, kSignature, false});
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Verified: Random Cart (Japan) (PRG and CHR match a known dump).");
    EXPECT_EQ(lines[1], "The cartridge list knows this dump: board HVC-TEST, mapper 4 TxROM (MMC3), vertical "
                        "mirroring, battery-backed save memory (8192 bytes); the header says so.");
    EXPECT_TRUE(lines.join('\n').contains("The mirroring differs from the settings: the list has vertical mirroring."));
    EXPECT_TRUE(lines.join('\n').contains("The save memory differs from the settings (0 bytes)"));
    EXPECT_TRUE(lines.last().startsWith("Learned: window signature 5eed1234 now identifies Random Cart (Japan)"))
        << lines.last().toStdString();
    const std::uint8_t expected_header[16] = {'N', 'E', 'S', 0x1A, 2, 1, 0x43, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected_header), std::end(expected_header), image.begin()));

    const InfoResult info = run_cartridge_info(false);
    ASSERT_TRUE(info.identified);
    EXPECT_EQ(info.lines.value(1), "Title: Random Cart (Japan)");
    EXPECT_EQ(info.panel.mapper, 4);
    EXPECT_EQ(info.panel.mirroring, 0);
    EXPECT_EQ(info.panel.prg_crc, chips[0].crc);
    EXPECT_EQ(info.panel.ram_size, 8192);

    // Dumped again: known now, nothing more to learn.
    EXPECT_FALSE(review({4, 0, kPrgSize, kChrSize, 8192, kSignature, false}).join('\n').contains("Learned"));
    UserCatalogue user;
    ASSERT_TRUE(user.load(UserCatalogue::default_path()));
    EXPECT_EQ(user.entries().size(), 1u);
}

TEST_F(ListedDump, DisagreementsAreNamedAndSignaturesThatSayNothingAreNotLearned)
{
    for (const std::uint32_t signature : {0u, 0xB4293435u, 0xD8F49994u}) {
        const QStringList lines = review({2, 0, kPrgSize, kChrSize, 8192, signature, false});
        EXPECT_TRUE(lines.join('\n').contains("The board differs from the settings: the list has mapper 4 TxROM (MMC3), "
                                              "the dump ran mapper 2 UxROM."))
            << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("Learned"));
        EXPECT_EQ(image[6], 0x43);  // the list's mapper 4, vertical, battery
    }
    EXPECT_FALSE(QFile::exists(UserCatalogue::default_path()));
}

TEST_F(ListedDump, AnUnreadableUserCatalogueIsNotWrittenOver)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserCatalogue::default_path()).absolutePath()));
    QFile mine(UserCatalogue::default_path());
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("hand-edited, not rows\n");
    mine.close();
    EXPECT_FALSE(review({4, 0, kPrgSize, kChrSize, 8192, kSignature, false}).join('\n').contains("Learned"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "hand-edited, not rows\n");
}

TEST_F(ListedDump, UnlistedDumpKeepsTheSettingsInItsHeader)
{
    image[kInesHeaderSize] ^= 1;
    const QStringList lines = review({4, 1, kPrgSize, kChrSize, 0, kSignature, false});
    // Mirroring was set; with no save size given and no list row, the battery bit is a named guess.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "This dump is not in the cartridge list.");
    EXPECT_TRUE(lines[1].startsWith("The header's battery bit is a guess (none)"));
    EXPECT_EQ(image[6], 0x40);
    EXPECT_FALSE(QFile::exists(UserCatalogue::default_path()));
}

TEST_F(ListedDump, CatalogueRowsVerifyWhatTheListDoesNotKnow)
{
    const std::span<const std::uint8_t> prg_bytes(prg);
    const std::span<const std::uint8_t> chr_bytes(chr);
    const CartridgeIndexEntry row{u"Homebrew Row", 0, 0, chips[0].crc, kPrgSize, chips[1].crc, kChrSize, kSignature, 4};
    const CartridgeIndexEntry other{u"Other Row", 0, 0, 0x1234, 65536, 0x5678, 8192, kSignature, 4};
    const struct {
        const char* what;
        CatalogueRows rows;
        std::span<const std::uint8_t> chr;
        const char* line;
    } cases[] = {
        {"built-in row", {{&row, 1}, {}, nullptr}, chr_bytes,
         "Verified: Homebrew Row (PRG and CHR match a known dump)."},
        {"user's row", {{}, {&row, 1}, &other}, chr_bytes, "Verified: Homebrew Row (PRG and CHR match a known dump)."},
        {"identified row with other sizes", {{&other, 1}, {}, &other}, chr_bytes,
         "Warning: the dump differs from Other Row, the cartridge Info identified: its sizes do not fit (it has 64 KB "
         "PRG and 8 KB CHR)."},
        {"identified row, CHR differs", {{}, {}, &row}, prg_bytes.first(kChrSize),
         "Warning: the dump differs from Homebrew Row, the cartridge Info identified: the PRG matches, the CHR does "
         "not."},
        {"nothing identified", {{}, {}, nullptr}, chr_bytes, "This dump is not in the cartridge list."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump_verification_line(prg_bytes, c.chr, {}, c.rows), c.line) << c.what;

    // The demo MMC3 row is the built-in index's: a dump under its signature
    // that is not its dump says so.
    image[kInesHeaderSize] ^= 1;
    EXPECT_EQ(review({4, 3, kPrgSize, kChrSize, 0, 0xFAC5B909, false}).value(0),
              "Warning: the dump differs from Ziriri Demo MMC3 (Homebrew), the cartridge Info identified: its sizes "
              "do not fit (it has 256 KB PRG and 128 KB CHR).");
}

TEST_F(ListedDump, Nes2HeaderCarriesSubmapperAndMemorySizes)
{
    entry.submapper = 5;
    entry.work_ram_size = 2048;
    review({4, 3, kPrgSize, kChrSize, 0, 0, true});
    const std::uint8_t expected[16] = {'N', 'E', 'S', 0x1A, 2, 1, 0x43, 0x08, 0x50, 0, 0x75, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.begin()));

    image[kInesHeaderSize] ^= 1;  // unlisted: the settings' save memory, CHR ROM so no CHR-RAM
    review({1, 0, kPrgSize, kChrSize, 5120, 0, true});
    const std::uint8_t settings[16] = {'N', 'E', 'S', 0x1A, 2, 1, 0x13, 0x08, 0, 0, 0x70, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(settings), std::end(settings), image.begin()));
}

TEST_F(ListedDump, ExportAndImportCarryTheLearnedRows)
{
    put_window(window_with_signature(kSignature));
    review({4, 3, kPrgSize, kChrSize, 0, kSignature, false});
    QTemporaryDir folder;
    const QString exported = folder.filePath("mine.tsv");
    int rows = 0;
    ASSERT_EQ(export_user_catalogue(exported, &rows), CatalogueTransfer::Done);
    EXPECT_EQ(rows, 1);

    ASSERT_TRUE(QFile::remove(UserCatalogue::default_path()));
    EXPECT_FALSE(run_cartridge_info(false).identified);
    int added = 0;
    ASSERT_EQ(import_user_catalogue(exported, &added), CatalogueTransfer::Done);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(run_cartridge_info(false).identified);
    ASSERT_EQ(import_user_catalogue(exported, &added), CatalogueTransfer::Done);
    EXPECT_EQ(added, 0);  // rows already there are not doubled

    QFile broken(folder.filePath("broken.tsv"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("# comment\nName\t1\t0\tNOTHEX\t16384\t0\t0\t1234\t0\n");
    broken.close();
    QString error;
    EXPECT_EQ(import_user_catalogue(broken.fileName(), &added, &error), CatalogueTransfer::Malformed);
    EXPECT_TRUE(error.endsWith(":2: a number column holds something else")) << error.toStdString();
    EXPECT_EQ(import_user_catalogue(folder.filePath("missing.tsv"), &added), CatalogueTransfer::CannotRead);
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
        write_file(kInfoFileName, identity_file());
    }
}

}  // namespace
}  // namespace ziriri
