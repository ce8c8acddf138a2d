#include <gtest/gtest.h>

#include <string>

#include <QFile>
#include <QTemporaryDir>

#include "catalogue/cartridge_catalogue.h"
#include "catalogue/user_catalogue.h"

namespace ziriri {
namespace {

constexpr std::uint32_t kZeroWindow = 0xD8F49994;  // also the placeholders' signature
constexpr std::uint32_t kBlankWindow = 0xB4293435;

constexpr CartridgeIndexEntry kIndex[] = {
    {u"Shared first", 1, 1, 0x1111, 32768, 0xC111, 8192, 0xAAAA, 4},
    {u"Shared second", 0, 0, 0x2222, 16384, 0, 0, 0xAAAA, 2},
    {u"Placeholder", 1, 0, 0, 0, 0, 0, kZeroWindow, 0},
    {u"Behind placeholder", 0, 0, 0x3333, 16384, 0, 0, kZeroWindow, 3},
    {u"No title", 4, 0, 0x4444, 65536, 0xC444, 16384, 0xBBBB, 7},
};

constexpr CartridgeTitleEntry kTitles[] = {
    {u"Shared ", u"1985/8/30", u"Maker", u"Japanese [V1.0]", 3, 0x1111, 32, 0xC111, 8, 1, u"SRAM 8KB"},
    {u"Later same CRC", u"1986/\?\?/\?\?", u"Other", u"Other title", 0, 0x1111, 64, 0, 0, 9, u"-"},
};

std::u16string text(const char16_t* value)
{
    return value ? std::u16string(value) : std::u16string(u"<absent>");
}

struct LookupCase {
    const char* what;
    std::uint32_t key;
    std::uint32_t result;
    const char16_t* name;
    const char16_t* date;
    const char16_t* save_note;
    std::uint32_t mirroring;
    std::uint32_t mapper;
    std::uint32_t prg_crc;
    std::uint32_t chr_size;
};

TEST(LookupCartridge, FollowsFirstMatchInBothTables)
{
    const LookupCase cases[] = {
        {"index and title hit", 0xAAAA, 32768, u"Shared first", u"1985/8/30", u"SRAM 8KB", 3, 1, 0x1111, 8192},
        {"hit without title", 0xBBBB, 65536, u"No title", nullptr, nullptr, 4, 7, 0x4444, 16384},
        {"placeholder shadows a real row", kZeroWindow, 0, u"Placeholder", nullptr, nullptr, 1, 0, 0, 0},
        {"miss", 0xCCCC, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        CartridgeInfo info;
        EXPECT_EQ(lookup_cartridge(c.key, info, kIndex, kTitles), c.result);
        EXPECT_EQ(text(info.name), text(c.name));
        EXPECT_EQ(text(info.date), text(c.date));
        EXPECT_EQ(text(info.save_note), text(c.save_note));
        EXPECT_EQ(info.mirroring, c.mirroring);
        EXPECT_EQ(info.mapper, c.mapper);
        EXPECT_EQ(info.prg_crc, c.prg_crc);
        EXPECT_EQ(info.chr_size, c.chr_size);
    }
}

TEST(LookupCartridge, InfoRefersToTheTablesTexts)
{
    CartridgeInfo info;
    ASSERT_NE(lookup_cartridge(0xAAAA, info, kIndex, kTitles), 0u);
    EXPECT_EQ(info.name, kIndex[0].name);
    EXPECT_EQ(info.title_jp, kTitles[0].title_jp);
    EXPECT_EQ(info.publisher, kTitles[0].publisher);
    EXPECT_EQ(info.save_flag, 1u);  // copied for Info's RAM size when no title row matches
}

TEST(LookupCartridge, LeavesFieldsTheCallerSetOnAMiss)
{
    CartridgeInfo info;
    info.mapper = 77;
    EXPECT_EQ(lookup_cartridge(0xCCCC, info, kIndex, kTitles), 0u);
    EXPECT_EQ(info.mapper, 77u);
}

struct ShippedCase {
    std::uint32_t key;
    std::uint32_t result;
    const char16_t* name;
    const char16_t* date;
    const char16_t* save_note;
    const char16_t* title_jp_tag;
    std::uint32_t mirroring;
    std::uint32_t mapper;
    std::uint32_t prg_crc;
    std::uint32_t chr_crc;
    std::uint32_t chr_size;
};

TEST(ShippedCatalogue, IdentifiesTheKnownRows)
{
    const ShippedCase cases[] = {
        {0x689842E4, 524288, u"Dragon Quest IV - Michibikareshi Monotachi (Japan) (Rev A)", u"1990/2/11",
         u"SRAM 8KB", u"[Rev A]", 3, 1, 0x0794F2A5, 0, 0},
        {0xC930254E, 524288, u"Dragon Quest IV - Michibikareshi Monotachi (Japan) (Rev A)", u"1990/2/11",
         u"SRAM 8KB", u"[Rev A]", 3, 1, 0x0794F2A5, 0, 0},
        {0x0E4C4B38, 16384, u"10-Yard Fight (Japan) (Rev 1)", u"1985/8/30", u"-", u"[V1.1]", 1, 0, 0xB7E8DECA,
         0x9C124A53, 8192},
    };
    for (const ShippedCase& c : cases) {
        SCOPED_TRACE(c.key);
        CartridgeInfo info;
        EXPECT_EQ(lookup_cartridge(c.key, info), c.result);
        EXPECT_EQ(text(info.name), text(c.name));
        EXPECT_EQ(text(info.date), text(c.date));
        EXPECT_EQ(text(info.save_note), text(c.save_note));
        ASSERT_NE(info.title_jp, nullptr);
        EXPECT_TRUE(std::u16string(info.title_jp).ends_with(c.title_jp_tag));
        EXPECT_EQ(info.mirroring, c.mirroring);
        EXPECT_EQ(info.mapper, c.mapper);
        EXPECT_EQ(info.prg_crc, c.prg_crc);
        EXPECT_EQ(info.chr_crc, c.chr_crc);
        EXPECT_EQ(info.chr_size, c.chr_size);
    }
}

TEST(ShippedCatalogue, PlaceholderAndBlankWindowAreNotIdentified)
{
    CartridgeInfo placeholder;
    EXPECT_EQ(lookup_cartridge(kZeroWindow, placeholder), 0u);
    EXPECT_EQ(text(placeholder.name), u"Arkanoid II (Japan)");
    EXPECT_EQ(placeholder.mirroring, 1u);

    CartridgeInfo blank;
    EXPECT_EQ(lookup_cartridge(kBlankWindow, blank), 0u);
    EXPECT_EQ(blank.name, nullptr);
}

TEST(ShippedCatalogue, TablesKeepTheirOrder)
{
    ASSERT_FALSE(cartridge_index().empty());
    EXPECT_EQ(cartridge_index().front().window_crc, 0x689842E4u);
    ASSERT_FALSE(cartridge_titles().empty());
    EXPECT_EQ(text(cartridge_titles().front().date).substr(0, 4), u"1983");
    EXPECT_EQ(text(cartridge_titles().back().date), u"19\?\?/\?\?/\?\?");  // undated rows come last
}

TEST(SaveNotes, NameTheSizeInBytes)
{
    const struct {
        const char16_t* note;
        int size;
    } cases[] = {
        {nullptr, kNoSaveMemory},   {u"-", kNoSaveMemory},    {u"SRAM 8KB", 8192},       {u"SRAM 32KB", 32768},
        {u"SRAM 2KB", 2048},        {u"SRAM 4KB", 4096},      {u"SRAM 5KB", 5120},       {u"SRAM 128B", 128},
        {u"EEP 1Kb", 128},          {u"EEP 2Kb", 256},        {u"SRAM ?KB", kUnknownSaveSize},
        {u"??", kUnknownSaveSize},  {u"SRAM 8 KB", kUnknownSaveSize},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save_size_of_note(c.note), c.size) << text(c.note).size();
}

}  // namespace
}  // namespace ziriri

namespace ziriri {
namespace {

// A catalogue file from elsewhere is refused at its first row that no
// cartridge can have, with the line and the reason; nothing of it is kept.
TEST(UserCatalogueRows, BadRowsAreRefusedWithTheirLineAndReason)
{
    const QString good = QStringLiteral("Good Game\t1\t0\t1A2B3C4D\t32768\t0\t8192\t89ABCDEF\t0");
    const struct {
        const char* name;
        QString row;
        const char* reason;  // empty: accepted
    } cases[] = {
        {"a good row", good, ""},
        {"a title with %1 in it", QStringLiteral("100%1 Game\t1\t0\t1\t16384\t0\t0\t2\t0"), ""},
        {"an escape sequence", QStringLiteral("x\x1b[2J\t1\t0\t1\t16384\t0\t0\t2\t0"), "control characters"},
        {"a bidirectional override", QString::fromUtf8("ab\u202Ecd\t1\t0\t1\t16384\t0\t0\t2\t0"), "control characters"},
        {"an absurd PRG size", QStringLiteral("Big\t1\t0\t1\t4294967295\t0\t0\t2\t0"), "PRG size 4294967295"},
        {"no PRG", QStringLiteral("None\t1\t0\t1\t0\t0\t0\t2\t0"), "PRG size 0"},
        {"an absurd CHR size", QStringLiteral("Big\t1\t0\t1\t16384\t0\t4294967295\t2\t0"), "CHR size 4294967295"},
        {"mirroring 7", QStringLiteral("M\t7\t0\t1\t16384\t0\t0\t2\t0"), "mirroring 7"},
        {"save flag 2", QStringLiteral("S\t1\t2\t1\t16384\t0\t0\t2\t0"), "save flag 2"},
        {"mapper 70000", QStringLiteral("M\t1\t0\t1\t16384\t0\t0\t2\t70000"), "mapper 70000"},
        {"a long name", QString(300, QLatin1Char('n')) + QStringLiteral("\t1\t0\t1\t16384\t0\t0\t2\t0"),
         "longer than 200"},
        {"too few columns", QStringLiteral("Short\t1\t0"), "3 columns instead of 9"},
        {"not hex", QStringLiteral("Name\t1\t0\tNOTHEX\t16384\t0\t0\t1234\t0"), "number column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.tsv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("# comment\n" + good + "\n" + c.row + "\n").toUtf8());
        file.close();
        UserCatalogue catalogue;
        QString error;
        const bool loaded = catalogue.load(path, &error);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(loaded) << error.toStdString();
            EXPECT_EQ(catalogue.entries().size(), c.row == good ? 1u : 2u);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(error.startsWith(path + ":3: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(catalogue.entries().empty());
    }
}

}  // namespace
}  // namespace ziriri
