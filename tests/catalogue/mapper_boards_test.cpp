#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include "catalogue/mapper_boards.h"
#include "engine/setting_items.h"

namespace ziriri {
namespace {

TEST(MapperBoards, NamesByNumber)
{
    const struct {
        int mapper;
        const char* name;
    } cases[] = {
        {0, "NROM"}, {1, "SxROM (MMC1)"}, {4, "TxROM (MMC3)"}, {206, "Namco 108 (DxROM)"}, {6, nullptr}, {255, nullptr},
    };
    for (const auto& c : cases) {
        const char* name = board_name(c.mapper);
        EXPECT_EQ(name ? std::string(name) : "<none>", c.name ? std::string(c.name) : "<none>") << c.mapper;
    }
    EXPECT_EQ(mapper_label(4), QStringLiteral("4 TxROM (MMC3)"));
    EXPECT_EQ(mapper_label(6), QStringLiteral("6"));
}

TEST(MapperBoards, TableIsAscendingAndInRange)
{
    const auto boards = mapper_boards();
    ASSERT_FALSE(boards.empty());
    EXPECT_TRUE(std::ranges::is_sorted(boards, std::ranges::less_equal{}, &MapperBoard::mapper));
    EXPECT_TRUE(std::ranges::adjacent_find(boards, {}, &MapperBoard::mapper) == boards.end());
    EXPECT_LE(boards.back().mapper, kHighestNes2Mapper);
}

TEST(MapperBoards, SupportedMappersAreTheScriptsTheLauncherFinds)
{
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("mapper/7.nut")));  // a folder, not a script
    for (const char* name :
         {"0.nut", "4.nut", "206.nut", "04.nut", "268.nut", "4096.nut", "x.nut", "1.nut.bak", "2.txt"}) {
        QFile file(app.path() + QStringLiteral("/mapper/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // NES 2.0 numbers up to 4095 count; 4096 has no header that could name it.
    EXPECT_EQ(supported_mappers(app.path()), (QList<int>{0, 4, 206, 268}));
    EXPECT_EQ(mapper_list_text(supported_mappers(app.path())), QStringLiteral("0, 4, 206, 268"));
    EXPECT_TRUE(supported_mappers(app.path() + QStringLiteral("/missing")).isEmpty());
    EXPECT_EQ(mapper_list_text({}), QStringLiteral("none"));
    EXPECT_EQ(mapper_script_path(QStringLiteral("/app"), 4), QStringLiteral("/app/mapper/4.nut"));
}

TEST(MapperBoards, MenuListsScriptedNumbersFirstThenEveryOther)
{
    const QList<int> order = mapper_menu_order({0, 4, 206});
    ASSERT_EQ(order.size(), 256);
    EXPECT_EQ(order.mid(0, 6), (QList<int>{0, 4, 206, 1, 2, 3}));
    EXPECT_EQ(order.last(), 255);
    EXPECT_EQ(order.count(206), 1);
    EXPECT_EQ(mapper_menu_order({}).first(), 0);
    const QList<int> nes2 = mapper_menu_order({4, 268});
    ASSERT_EQ(nes2.size(), 257);
    EXPECT_EQ(nes2.mid(0, 3), (QList<int>{4, 268, 0}));
}

}  // namespace
}  // namespace ziriri
