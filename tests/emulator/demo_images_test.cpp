// The demo cartridges and the generator's single-image mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "emulator/ines_image.h"
#include "tests/support/devsim_mount.h"

namespace ziriri::devsim {
namespace {

constexpr std::size_t K = 1024;

InesImage load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    InesImage image;
    std::string error;
    EXPECT_TRUE(read_file(path, &bytes)) << path;
    EXPECT_TRUE(parse_ines(bytes, &image, &error)) << path << ": " << error;
    return image;
}

// Every 1 KiB block of a memory differs from every other block of every demo image.
void collect_blocks(const std::vector<std::uint8_t>& memory, std::set<std::vector<std::uint8_t>>* blocks,
                    const std::string& where)
{
    for (std::size_t at = 0; at < memory.size(); at += K) {
        const bool fresh = blocks->insert(std::vector<std::uint8_t>(memory.begin() + at, memory.begin() + at + K)).second;
        EXPECT_TRUE(fresh) << where << " block at " << at << " repeats another";
    }
}

TEST(DemoImages, EveryBoardWithItsLayout)
{
    const struct {
        const char* name;
        int mapper;
        std::size_t prg;
        std::size_t chr;
        bool battery;
    } cases[] = {
        {"nrom.nes", 0, 32 * K, 8 * K, false},         {"mmc1.nes", 1, 128 * K, 32 * K, true},
        {"uxrom.nes", 2, 128 * K, 0, false},           {"cnrom.nes", 3, 32 * K, 32 * K, false},
        {"mmc3.nes", 4, 256 * K, 128 * K, true},       {"axrom.nes", 7, 128 * K, 0, false},
        {"flash-nrom.nes", 0, 32 * K, 8 * K, false},   {"flash-mmc3.nes", 4, 256 * K, 128 * K, false},
    };
    std::set<std::vector<std::uint8_t>> blocks;
    for (const auto& c : cases) {
        const InesImage image = load(ziriri::testing::demo_image(c.name));
        EXPECT_EQ(image.mapper, c.mapper) << c.name;
        EXPECT_EQ(image.prg.size(), c.prg) << c.name;
        EXPECT_EQ(image.chr.size(), c.chr) << c.name;
        EXPECT_EQ(image.battery, c.battery) << c.name;
        collect_blocks(image.prg, &blocks, std::string(c.name) + " PRG");
        collect_blocks(image.chr, &blocks, std::string(c.name) + " CHR");
    }
}

TEST(DemoImages, GeneratorWritesOneImageOnRequest)
{
    const std::string path = ::testing::TempDir() + "devsim_generated_" + std::to_string(::getpid()) + ".nes";
    ziriri::testing::TestImage wanted;
    wanted.mapper = 2;
    wanted.prg_size = 64 * K;
    wanted.chr_size = 0;
    wanted.battery = true;
    std::string why;
    ASSERT_TRUE(ziriri::testing::make_test_image(path, wanted, &why)) << why;
    const InesImage image = load(path);
    EXPECT_EQ(image.mapper, 2);
    EXPECT_EQ(image.prg.size(), 64 * K);
    EXPECT_TRUE(image.chr.empty());
    EXPECT_TRUE(image.battery);
    EXPECT_EQ(image.prg[3 * 16 * K + 3], 48);  // block index in the tag
    std::remove(path.c_str());
}

}  // namespace
}  // namespace ziriri::devsim
