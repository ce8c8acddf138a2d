#include "engine/rom_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/device/temp_volume.h"

namespace ziriri {
namespace {

using test::patterned_bytes;
using test::TempVolume;

TEST(Crc32, CheckValueAndEmptyInput)
{
    const char* digits = "123456789";
    EXPECT_EQ(crc32_of(reinterpret_cast<const std::uint8_t*>(digits), 9), 0xCBF43926u);
    EXPECT_EQ(crc32_of(reinterpret_cast<const std::uint8_t*>(digits), 0), 0u);
}

struct HeaderCase {
    const char* name;
    std::int32_t prg_size, chr_size, mapper, mirroring, ram_size;
    std::vector<std::uint8_t> bytes_0_to_7;
};

class InesHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(InesHeaderTest, WritesTheHeaderAndReadsItBack)
{
    const HeaderCase& c = GetParam();
    std::vector<std::uint8_t> header(kInesHeaderSize, 0xCC);
    write_ines_header(header.data(), c.prg_size, c.chr_size, c.mapper, c.mirroring, c.ram_size);
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.begin() + 8), c.bytes_0_to_7);
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()), std::vector<std::uint8_t>(8, 0));
    EXPECT_TRUE(ines_magic_ok(header.data()));
    EXPECT_EQ(ines_mapper(header.data()), c.mapper & 0xFF);
    EXPECT_EQ(ines_prg_size(header.data()), c.bytes_0_to_7[4] * 16384u);
    EXPECT_EQ(ines_chr_size(header.data()), c.bytes_0_to_7[5] * 8192u);
}

INSTANTIATE_TEST_SUITE_P(
    Dumps, InesHeaderTest,
    testing::Values(
        HeaderCase{"Mmc3Vertical", 131072, 131072, 4, 0, 8192, {0x4E, 0x45, 0x53, 0x1A, 0x08, 0x10, 0x43, 0x00}},
        HeaderCase{"FourScreen", 262144, 262144, 69, 4, 0, {0x4E, 0x45, 0x53, 0x1A, 0x10, 0x20, 0x58, 0x40}},
        HeaderCase{"Horizontal", 32768, 8192, 0, 1, 0, {0x4E, 0x45, 0x53, 0x1A, 0x02, 0x01, 0x00, 0x00}},
        HeaderCase{"AutoMirroring", 32768, 0, 1, 3, 8192, {0x4E, 0x45, 0x53, 0x1A, 0x02, 0x00, 0x12, 0x00}},
        HeaderCase{"PrgBelowOneUnit", 8192, 0, 0, 1, 0, {0x4E, 0x45, 0x53, 0x1A, 0x00, 0x00, 0x00, 0x00}},
        HeaderCase{"PrgOverflowsByte", 256 * 16384, 0, 255, 1, 0, {0x4E, 0x45, 0x53, 0x1A, 0x00, 0x00, 0xF0, 0xF0}}),
    [](const auto& info) { return info.param.name; });

TEST(InesHeader, MagicAndTrainerBit)
{
    std::uint8_t header[kInesHeaderSize] = {0x4E, 0x45, 0x53, 0x1B};
    EXPECT_FALSE(ines_magic_ok(header));
    header[3] = 0x1A;
    header[6] = 0x44;  // trainer bit set: ignored, only the mapper nibble counts
    header[7] = 0x01;
    EXPECT_TRUE(ines_magic_ok(header));
    EXPECT_EQ(ines_mapper(header), 4);
}

class UserFileTest : public testing::Test {
protected:
    TempVolume dir;
};

TEST_F(UserFileTest, ReadAtOffsetAndShortReads)
{
    dir.write_file("game.nes", patterned_bytes(100));
    std::vector<std::uint8_t> buffer(64, 0xEE);
    EXPECT_EQ(file_read_at(dir.file("game.nes"), buffer.data(), 16, 0), 16);
    EXPECT_EQ(buffer[15], 15);
    EXPECT_EQ(file_read_at(dir.file("game.nes"), buffer.data(), 64, 90), 10);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(file_read_at(dir.file("game.nes"), buffer.data(), 16, 200), 0);
    EXPECT_EQ(file_read_at(dir.file("missing.nes"), buffer.data(), 16, 0), 0);
    EXPECT_EQ(file_read_at(dir.file("game.nes"), nullptr, 16, 0), 0);
}

TEST_F(UserFileTest, LengthOfFiles)
{
    dir.write_file("save.sav", patterned_bytes(8192));
    EXPECT_EQ(file_length(dir.file("save.sav")), 8192);
    EXPECT_EQ(file_length(dir.file("missing.sav")), -1);
    EXPECT_EQ(file_length(dir.path()), -1);
}

TEST_F(UserFileTest, WriteNewReplacesTheContents)
{
    dir.write_file("game.sav", patterned_bytes(4000));
    const std::vector<std::uint8_t> data(2048, 0x5A);
    EXPECT_EQ(file_write_new(dir.file("game.sav"), data.data(), 2048), 2048);
    EXPECT_EQ(dir.read_file("game.sav"), data);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.sav"});
}

TEST_F(UserFileTest, WriteNewCreatesAFileAndAnEmptyOne)
{
    const std::vector<std::uint8_t> data = patterned_bytes(16);
    EXPECT_EQ(file_write_new(dir.file("new.nes"), data.data(), 16), 16);
    EXPECT_EQ(dir.read_file("new.nes"), data);
    EXPECT_EQ(file_write_new(dir.file("empty.sav"), data.data(), 0), 0);
    EXPECT_TRUE(dir.exists("empty.sav"));
}

TEST_F(UserFileTest, WriteNewThroughALinkReplacesTheLinkedFile)
{
    dir.write_file("real.sav", patterned_bytes(10));
    std::filesystem::create_symlink(dir.file("real.sav"), dir.file("link.sav"));
    const std::vector<std::uint8_t> data(4, 0x11);
    EXPECT_EQ(file_write_new(dir.file("link.sav"), data.data(), 4), 4);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.sav")));
    EXPECT_EQ(dir.read_file("real.sav"), data);
}

TEST_F(UserFileTest, WriteNewKeepsThePermissionsOfTheReplacedFile)
{
    namespace fs = std::filesystem;
    dir.write_file("game.sav", patterned_bytes(10));
    fs::permissions(dir.file("game.sav"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::uint8_t byte = 1;
    EXPECT_EQ(file_write_new(dir.file("game.sav"), &byte, 1), 1);
    EXPECT_EQ(fs::status(dir.file("game.sav")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(UserFileTest, WriteNewWhereNoFileCanBeCreatedReportsZero)
{
    const std::uint8_t byte = 1;
    EXPECT_EQ(file_write_new(dir.file("no/such/folder.nes"), &byte, 1), 0);
    EXPECT_EQ(file_write_new(dir.path(), &byte, 1), 0);
}

// A write that fails halfway (here: the file size limit) must not cost the
// user the file already there.
TEST_F(UserFileTest, FailedWriteKeepsTheOldFile)
{
    const std::vector<std::uint8_t> old = patterned_bytes(1000);
    dir.write_file("game.sav", old);
    const std::vector<std::uint8_t> data(64 * 1024, 0x77);

    int result = 0;
    {
        test::FileSizeLimit limit(4096);
        result = file_write_new(dir.file("game.sav"), data.data(), static_cast<std::uint32_t>(data.size()));
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dir.read_file("game.sav"), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.sav"});
}

}  // namespace
}  // namespace ziriri
