// Every kind of save memory the shipped scripts serve: read byte-exact, a new
// save written and found in the cartridge's save file, the backup of the old
// save kept, and a write that does not read back reported as a failure.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

struct SaveCase {
    const char* name;
    GameImage game;
    int save_size;
    // NES 2.0 work RAM in front of the battery RAM (SOROM), in bytes.
    int work_ram = 0;
};

const SaveCase kSaveCases[] = {
    {"mmc1_snrom_8k", {1, 256 * K, 0, true, 16 * K}, 8 * K},
    {"mmc1_sorom_battery_page", {1, 256 * K, 0, true, 16 * K, 0}, 8 * K, 8 * K},
    {"mmc1_sxrom_32k", {1, 512 * K, 0, true, 16 * K, 0}, 32 * K},
    {"mmc3_8k", {4, 256 * K, 128 * K, true, 8 * K}, 8 * K},
    // Family BASIC: 2 or 4 KiB on NROM, mirrored over $6000-$7FFF.
    {"nrom_family_basic_2k", {0, 32 * K, 8 * K, true, 32 * K, 0}, 2 * K},
    {"nrom_family_basic_4k", {0, 32 * K, 8 * K, true, 32 * K, 0}, 4 * K},
};

// The image with a NES 2.0 header that states the work RAM and the battery RAM.
QByteArray with_ram(QByteArray image, const SaveCase& c)
{
    if (c.game.submapper < 0)
        return image;
    const auto shift = [](int size) {
        int n = 0;
        while (size > 64) {
            size >>= 1;
            ++n;
        }
        return size ? n : 0;
    };
    image[10] = static_cast<char>(shift(c.work_ram) | (shift(c.save_size) << 4));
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

class SaveKinds : public Boards, public ::testing::WithParamInterface<SaveCase> {
protected:
    QStringList settings() const
    {
        return {"--mapper", QString::number(GetParam().game.mapper), "--ram", size_word(GetParam().save_size)};
    }
    DevsimOptions options(const QString& sav, std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args = {"--sav", sav.toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        return DevsimOptions{path("cart.nes").toStdString(), "", args};
    }
    QStringList backups() const { return QDir(dir_.path()).entryList({"new.backup-*.sav"}); }
};

TEST_P(SaveKinds, ReadWriteAndBackUpByteExact)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(write_bytes(path("cart.nes"), with_ram(game_image(c.game, 21), c)));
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

// One write lands wrong: the read-back catches it, and the old save is kept.
TEST_P(SaveKinds, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(write_bytes(path("cart.nes"), with_ram(game_image(c.game, 22), c)));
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

INSTANTIATE_TEST_SUITE_P(Shipped, SaveKinds, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ziriri::test
