// Info against the emulated device, through the kernel as on real hardware.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "catalogue/info_operation.h"
#include "crc_steering.h"
#include "device/device_link.h"
#include "tests/support/devsim_mount.h"

namespace ziriri {
namespace {

using testing::DevsimMount;
using testing::DevsimOptions;

constexpr std::size_t kPrgSize = 32 * 1024;
constexpr std::size_t kChrSize = 8 * 1024;
constexpr std::size_t kWindowInPrg = kPrgSize - 8 * 1024;

// An NROM image whose power-on window has the given signature.
bool write_nrom_with_signature(const QString& path, std::uint32_t signature)
{
    std::vector<std::uint8_t> image = {'N', 'E', 'S', 0x1A, kPrgSize / 16384, kChrSize / 8192};
    image.resize(16);
    std::vector<std::uint8_t> prg(kPrgSize);
    for (std::size_t i = 0; i < prg.size(); ++i)
        prg[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
    const std::span<std::uint8_t> window(prg.data() + kWindowInPrg, 8 * 1024);
    if (!testing_support::steer_crc(window, 0x100, signature))
        return false;
    image.insert(image.end(), prg.begin(), prg.end());
    image.resize(image.size() + kChrSize);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size())) ==
               static_cast<qint64>(image.size());
}

class InfoOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!testing::fuse_available(&why))
            GTEST_SKIP() << why;
    }
    void TearDown() override { set_device_override({}); }

    InfoResult run_on(const DevsimOptions& options, bool old_adapter = false)
    {
        DevsimMount mount(options);
        EXPECT_TRUE(mount.ok()) << mount.error();
        if (!mount.ok())
            return {};
        set_device_override(mount.path());
        InfoResult result = run_cartridge_info(old_adapter);
        last_log = mount.log();
        EXPECT_TRUE(mount.unmount());
        return result;
    }

    std::string last_log;
};

TEST_F(InfoOnDevice, IdentifiesEveryDemoCartridge)
{
    const struct {
        const char* image;
        const char* title;
    } cases[] = {
        {"nrom.nes", "Title: Ziriri Demo NROM (Homebrew)"},   {"mmc1.nes", "Title: Ziriri Demo MMC1 (Homebrew)"},
        {"uxrom.nes", "Title: Ziriri Demo UxROM (Homebrew)"}, {"cnrom.nes", "Title: Ziriri Demo CNROM (Homebrew)"},
        {"mmc3.nes", "Title: Ziriri Demo MMC3 (Homebrew)"},   {"axrom.nes", "Title: Ziriri Demo AxROM (Homebrew)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // AxROM fixes no bank at power-on: only a known power-on state shows its signature.
        const InfoResult result = run_on({testing::demo_image(c.image), {}, {"--power-on", "zero"}});
        ASSERT_TRUE(result.identified) << result.lines.join(" | ").toStdString();
        EXPECT_EQ(result.lines.value(1), c.title);
    }
}

TEST_F(InfoOnDevice, SlotFaults)
{
    const std::string nrom = testing::demo_image("nrom.nes");
    const struct {
        const char* fault;
        QStringList lines;
        bool separator;
    } cases[] = {
        {"--empty-slot", {"Find black Cartridge.", "Also maybe it's broken or not insert a cartrigde."}, true},
        {"--unstable", {"The cassette is unstable, try to re-plug."}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const InfoResult result = run_on({nrom, {}, {c.fault}});
        EXPECT_EQ(result.lines, c.lines) << last_log;
        EXPECT_EQ(result.separator, c.separator);
        EXPECT_FALSE(result.identified);
    }
}

TEST_F(InfoOnDevice, InitRefusedByTheDevice)
{
    const InfoResult result = run_on({testing::demo_image("nrom.nes"), {}, {"--fail-cmd-after", "0"}});
    EXPECT_EQ(result.lines, QStringList{"Initialize device error."}) << last_log;
    EXPECT_FALSE(result.separator);
}

TEST_F(InfoOnDevice, SteeredWindowsHitAndMiss)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString hit = folder.filePath("hit.nes");
    const QString miss = folder.filePath("miss.nes");
    ASSERT_TRUE(write_nrom_with_signature(hit, 0x0E4C4B38));
    ASSERT_TRUE(write_nrom_with_signature(miss, 0x00C0FFEE));

    InfoResult result = run_on({hit.toStdString(), {}, {}});
    ASSERT_TRUE(result.identified);
    EXPECT_EQ(result.lines.value(1), "Title: 10-Yard Fight (Japan) (Rev 1)");
    EXPECT_EQ(result.panel.prg_size, 16384u);
    EXPECT_EQ(result.panel.prg_crc, 0xB7E8DECAu);
    EXPECT_TRUE(result.separator);

    result = run_on({miss.toStdString(), {}, {}});
    EXPECT_FALSE(result.identified);
    EXPECT_EQ(result.lines.value(2), "Debug information: c0ffee");
}

TEST_F(InfoOnDevice, OldAdapterBoxSendsInitMode1)
{
    for (const bool old_adapter : {true, false}) {
        SCOPED_TRACE(old_adapter);
        run_on({testing::demo_image("nrom.nes"), {}, {"--verbose"}}, old_adapter);
        const std::string expected = std::string("Init: adapter mode ") + (old_adapter ? "1" : "0");
        EXPECT_NE(last_log.find(expected), std::string::npos) << last_log;
    }
}

}  // namespace
}  // namespace ziriri
