// Every file operation from its button to the file, through the real worker,
// the shipped mapper scripts and the device emulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/rom_files.h"
#include "gui_driver.h"

namespace ziriri::test {
namespace {

#define REQUIRE_FUSE()                                  \
    do {                                                \
        std::string why;                                \
        if (!testing::fuse_available(&why))             \
            GTEST_SKIP() << "FUSE not usable: " << why; \
    } while (0)

std::vector<std::uint8_t> demo(const std::string& name)
{
    return read_file(QString::fromStdString(testing::demo_image(name)));
}

std::vector<std::uint8_t> random_bytes(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// The file a dump of the image must produce: the driver's header, then the
// image's PRG and CHR.
std::vector<std::uint8_t> expected_dump(const std::vector<std::uint8_t>& image, int ram_size)
{
    const ImageLayout layout = layout_of(image);
    std::vector<std::uint8_t> file(16);
    write_ines_header(file.data(), layout.prg_size, layout.chr_size, layout.mapper, 0, ram_size);
    file.insert(file.end(), image.begin() + 16, image.begin() + 16 + layout.prg_size + layout.chr_size);
    return file;
}

QString crc_line(const char* prefix, const std::uint8_t* data, int size)
{
    return prefix + QString::number(crc32_of(data, static_cast<std::uint32_t>(size)), 16);
}

class Operations : public ::testing::Test {
protected:
    void SetUp() override { tab.setAppDir(QCoreApplication::applicationDirPath()); }

    QString path(const char* name) const { return dir.filePath(name); }

    // A mapper folder of the test's own, holding one script.
    void use_script(int mapper, const char* source)
    {
        QDir(dir.path()).mkpath("app/mapper");
        const QString file = dir.filePath(QString("app/mapper/%1.nut").arg(mapper));
        write_file(file, std::vector<std::uint8_t>(source, source + std::strlen(source)));
        tab.setAppDir(dir.filePath("app"));
    }

    QTemporaryDir dir;
    DrivenTab tab;
};

struct Board {
    const char* image;
    int ram_size;
};

const Board kBoards[] = {
    {"nrom.nes", 0}, {"mmc1.nes", 8192}, {"uxrom.nes", 0}, {"cnrom.nes", 0}, {"mmc3.nes", 8192}, {"axrom.nes", 0},
};

TEST_F(Operations, DumpGivesTheImageWithTheDriversHeaderOnEveryBoard)
{
    REQUIRE_FUSE();
    for (const Board& board : kBoards) {
        SCOPED_TRACE(board.image);
        const std::vector<std::uint8_t> image = demo(board.image);
        const ImageLayout layout = layout_of(image);
        Device device({testing::demo_image(board.image), {}, {}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, board.ram_size);

        EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("dump.nes")), 1);
        const std::vector<std::uint8_t> expected = expected_dump(image, board.ram_size);
        EXPECT_TRUE(read_file(path("dump.nes")) == expected);
        EXPECT_TRUE(tab.worker_log.contains(crc_line("PRG CRC: 0x", expected.data() + 16, layout.prg_size)));
        EXPECT_TRUE(tab.worker_log.contains(
            crc_line("CHR CRC: 0x", expected.data() + 16 + layout.prg_size, layout.chr_size)));
        EXPECT_EQ(tab.last_verdict(), ">Success!");
    }
}

// "AUTO" sizes in the panel: the script measures them and the dump is the same.
TEST_F(Operations, DumpWithAutoSizesMeasuresEveryBoard)
{
    REQUIRE_FUSE();
    for (const Board& board : kBoards) {
        SCOPED_TRACE(board.image);
        const std::vector<std::uint8_t> image = demo(board.image);
        const ImageLayout layout = layout_of(image);
        Device device({testing::demo_image(board.image), {}, {}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(layout.mapper, kAutoSize, kAutoSize, board.ram_size);

        EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("dump.nes")), 1);
        EXPECT_TRUE(read_file(path("dump.nes")) == expected_dump(image, board.ram_size));
        EXPECT_TRUE(tab.worker_log.contains(QStringLiteral("Measured sizes: PRG %1 K, CHR %2 K.")
                                                .arg(layout.prg_size / 1024)
                                                .arg(layout.chr_size / 1024)));
    }
}

// A 512 KiB MMC1 board reaches its upper half only through a CHR register:
// a script that ignores it returns the lower half twice.
TEST_F(Operations, DumpOfA512KiBMmc1BoardReadsBothHalves)
{
    REQUIRE_FUSE();
    const int prg_size = 512 * 1024;
    std::vector<std::uint8_t> image = random_bytes(16 + prg_size, 5);
    const std::uint8_t header[] = {'N', 'E', 'S', 0x1A, prg_size / 16384, 0, 0x10, 0};
    std::fill(image.begin(), image.begin() + 16, 0);
    std::copy(std::begin(header), std::end(header), image.begin());
    write_file(path("surom.nes"), image);
    Device device({path("surom.nes").toStdString(), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    tab.set_cartridge(1, prg_size, 0, 0);

    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("dump.nes")), 1);
    EXPECT_TRUE(read_file(path("dump.nes")) == expected_dump(image, 0));
}

TEST_F(Operations, SaveMemoryReadsAndRoundTripsOnTheBatteryBoards)
{
    REQUIRE_FUSE();
    for (const char* name : {"mmc1.nes", "mmc3.nes"}) {
        SCOPED_TRACE(name);
        const ImageLayout layout = layout_of(demo(name));
        const std::vector<std::uint8_t> save = random_bytes(8192, 1);
        write_file(path("board.sav"), save);
        Device device({testing::demo_image(name), {}, {"--sav", path("board.sav").toStdString()}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 8192);

        EXPECT_EQ(tab.press(&MainTab::push_read_ram, path("read.sav")), 1);
        EXPECT_TRUE(read_file(path("read.sav")) == save);

        const std::vector<std::uint8_t> written = random_bytes(8192, 2);
        write_file(path("write.sav"), written);
        EXPECT_EQ(tab.press(&MainTab::push_write_ram, path("write.sav")), 1);
        EXPECT_EQ(tab.press(&MainTab::push_read_ram, path("again.sav")), 1);
        EXPECT_TRUE(read_file(path("again.sav")) == written);
    }
}

TEST_F(Operations, FlashThenDumpReturnsTheImage)
{
    REQUIRE_FUSE();
    // A 16 KiB NROM image: the first PRG bank and the CHR of the 32 KiB one.
    std::vector<std::uint8_t> small = demo("flash-nrom.nes");
    small.erase(small.begin() + 16 + 16384, small.begin() + 16 + 32768);
    small[4] = 1;
    write_file(path("nrom-128.nes"), small);
    struct Case {
        const char* board;
        QString image;
    } const cases[] = {
        {"flash-nrom", QString::fromStdString(testing::demo_image("flash-nrom.nes"))},
        {"flash-nrom", path("nrom-128.nes")},
        {"flash-mmc3", QString::fromStdString(testing::demo_image("flash-mmc3.nes"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        const std::vector<std::uint8_t> image = read_file(c.image);
        const ImageLayout layout = layout_of(image);
        Device device({{}, c.board, {}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(99, 16384, 0, 0);

        EXPECT_EQ(tab.press(&MainTab::push_write_flash, c.image), 1);
        EXPECT_EQ(tab.panel().getMmcType(), layout.mapper);
        EXPECT_TRUE(tab.worker_log.contains("Erase PRG finish."));
        EXPECT_TRUE(tab.worker_log.contains("Flash CHR finish."));

        tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 0);
        EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("flashed.nes")), 1);
        EXPECT_TRUE(read_file(path("flashed.nes")) == expected_dump(image, 0));
    }
}

TEST_F(Operations, FlashLooksForTheScriptOfTheImagesMapper)
{
    // The window looks for the device before anything else.
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    std::vector<std::uint8_t> image(16 + 16384, 0);
    const std::uint8_t header[] = {'N', 'E', 'S', 0x1A, 1, 0, 0xA0, 0xF0};
    std::copy(std::begin(header), std::end(header), image.begin());
    write_file(path("m250.nes"), image);

    EXPECT_EQ(tab.press(&MainTab::push_write_flash, path("m250.nes")), -1);
    EXPECT_EQ(tab.panel().getMmcType(), 250);
    EXPECT_TRUE(tab.console_text().contains("Not exists script file :\n" + tab.appDir() + "/mapper/250.nut"))
        << tab.console_text().toStdString();
}

struct ScriptFault {
    const char* name;
    const char* script;
    const char* in_log;
};

TEST_F(Operations, BrokenScriptsFailTheDumpAndWriteNoFile)
{
    REQUIRE_FUSE();
    const ScriptFault cases[] = {
        {"syntax error", "function cpu_dump(d, size, crc) { cpu_read(d, 0x8000, size }\n",
         "dump core script error\n"},
        {"raises", "function cpu_dump(d, size, crc) { throw \"no such board\" }\n", "no such board"},
        {"reads past the buffer", "function cpu_dump(d, size, crc) { cpu_read(d, 0x8000, size + 1) }\n",
         "transfer passes the end of the buffer"},
    };
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    for (const ScriptFault& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("broken.nes"));
        use_script(0, c.script);
        tab.set_cartridge(0, 32768, 0, 0);
        EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("broken.nes")), 0);
        EXPECT_TRUE(tab.worker_log.join("|").contains(c.in_log)) << tab.worker_log.join("|").toStdString();
        EXPECT_FALSE(tab.worker_log.join("|").contains("PRG CRC"));
        EXPECT_FALSE(QFile::exists(path("broken.nes"))) << tab.worker_log.join("|").toStdString();
        EXPECT_EQ(tab.last_verdict(), ">Operation failure.");
    }
}

// Bytes a script leaves unread are zeros, never what an earlier run held.
TEST_F(Operations, BytesTheScriptDoesNotReadAreZero)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    tab.set_cartridge(0, 32768, 0, 0);
    ASSERT_EQ(tab.press(&MainTab::push_read_rom, path("full.nes")), 1);

    use_script(0, "function cpu_dump(d, size, crc) { cpu_read(d, 0x8000, size / 2) }\n");
    ASSERT_EQ(tab.press(&MainTab::push_read_rom, path("half.nes")), 1);
    const std::vector<std::uint8_t> full = read_file(path("full.nes"));
    const std::vector<std::uint8_t> half = read_file(path("half.nes"));
    ASSERT_EQ(half.size(), full.size());
    EXPECT_TRUE(std::equal(half.begin(), half.begin() + 16 + 16384, full.begin()));
    EXPECT_TRUE(std::all_of(half.begin() + 16 + 16384, half.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(Operations, MissingScriptStartsNothing)
{
    // The window looks for the device before anything else.
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    use_script(0, "");
    tab.set_cartridge(5, 32768, 0, 0);
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("none.nes")), -1);
    EXPECT_TRUE(tab.console_text().contains("Not exists script file :\n" + tab.appDir() + "/mapper/5.nut"))
        << tab.console_text().toStdString();
}

TEST_F(Operations, CancelEndsAnEraseThatNeverCompletes)
{
    REQUIRE_FUSE();
    Device device({{}, "flash-nrom", {"--erase-never"}});
    ASSERT_TRUE(device.ok()) << device.why();
    tab.on_worker_line = [this](const QString& line) {
        if (line == "Start erase PRG...")
            QTimer::singleShot(300, &tab.worker(), &VerifiedJob::cancel);
    };
    EXPECT_EQ(tab.press(&MainTab::push_write_flash, QString::fromStdString(testing::demo_image("flash-nrom.nes")),
                        20000),
              0);
    EXPECT_TRUE(tab.worker_log.contains("Start erase PRG..."));
    EXPECT_FALSE(tab.worker_log.contains("Erase PRG finish."));
    EXPECT_FALSE(tab.worker_log.contains("Start flash PRG..."));

    // The next run starts with the flag cleared.
    tab.on_worker_line = nullptr;
    tab.set_cartridge(0, 32768, 8192, 0);
    // The chip never finished its erase, so it reads blank: the dump is refused, but it ran, uncancelled.
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("after.nes")), 0);
    EXPECT_TRUE(tab.worker_log.contains("Dump PRG finish.")) << tab.worker_log.join("|").toStdString();
    EXPECT_FALSE(tab.worker_log.contains("Cancelled."));
}

// Unplugging at any access of a dump fails it; the user's file survives.
TEST_F(Operations, UnplugDuringADumpFailsAndKeepsTheOldFile)
{
    REQUIRE_FUSE();
    const std::vector<std::uint8_t> old_contents{'o', 'l', 'd'};
    int failures = 0;
    for (int accesses = 1; accesses < 40; ++accesses) {
        SCOPED_TRACE(accesses);
        write_file(path("kept.nes"), old_contents);
        Device device({testing::demo_image("nrom.nes"), {}, {"--unplug-after", std::to_string(accesses)}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(0, 32768, 8192, 0);
        const int verdict = tab.press(&MainTab::push_read_rom, path("kept.nes"));
        if (verdict == 1) {
            EXPECT_TRUE(read_file(path("kept.nes")) == expected_dump(demo("nrom.nes"), 0));
            break;
        }
        ++failures;
        EXPECT_EQ(verdict, 0);
        EXPECT_TRUE(read_file(path("kept.nes")) == old_contents);
    }
    EXPECT_GT(failures, 2);
}

TEST_F(Operations, DeviceFailureDuringAFlashFails)
{
    REQUIRE_FUSE();
    const std::string image = testing::demo_image("flash-mmc3.nes");
    struct Case {
        const char* name;
        std::vector<std::string> fault;
    } const cases[] = {
        // About 95 device-file opens in all; the erase waits are over well
        // before the 60th.
        {"unplugged while programming", {"--unplug-after", "60"}},
        // 87 batches: init, key request, configure, PRG banks, PRG erase, CHR
        // banks, CHR erase, 16 x (PRG banks, program), 16 x (2 x CHR banks,
        // program). The last CHR program is lost.
        {"last command lost", {"--fail-cmd-after", "86"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device({{}, "flash-mmc3", c.fault});
        ASSERT_TRUE(device.ok()) << device.why();
        EXPECT_EQ(tab.press(&MainTab::push_write_flash, QString::fromStdString(image), 20000), 0)
            << device.mount().log();
        EXPECT_TRUE(tab.worker_log.contains("The device failed a request; the operation is incomplete."))
            << tab.worker_log.join("|").toStdString();
        EXPECT_EQ(tab.last_verdict(), ">Operation failure.");
    }
}

TEST_F(Operations, FlashThatCannotStartSafelyErasesNothing)
{
    REQUIRE_FUSE();
    std::vector<std::uint8_t> truncated = demo("flash-nrom.nes");
    truncated.resize(16 + 16384);
    write_file(path("truncated.nes"), truncated);
    struct Case {
        const char* name;
        QString image;
        std::vector<std::string> fault;
        QString line;
        bool device_used;
    } const cases[] = {
        // Refused from the file alone, before the device is looked for.
        {"header announces more than the file holds", path("truncated.nes"), {},
         path("truncated.nes") + " is shorter than its header says (32 KiB of PRG, 8 KiB of CHR). The cartridge was "
                                 "not touched.",
         false},
        {"key request not delivered", QString::fromStdString(testing::demo_image("flash-nrom.nes")),
         {"--fail-cmd-after", "1"}, "Request transfer key failed.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device({{}, "flash-nrom", c.fault});
        ASSERT_TRUE(device.ok()) << device.why();
        EXPECT_EQ(tab.press(&MainTab::push_write_flash, c.image), 0);
        // The job names the volume it uses first.
        const QString used = "Device: " + QString::fromStdString(device.mount().path());
        EXPECT_EQ(tab.worker_log, c.device_used ? (QStringList{used, c.line}) : (QStringList{c.line}));
    }
}

TEST_F(Operations, ShortSaveFileIsRefusedBeforeTheScript)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("mmc3.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    write_file(path("short.sav"), random_bytes(100, 3));
    tab.set_cartridge(4, 262144, 131072, 8192);
    // The window refuses it before asking, so no job starts.
    EXPECT_EQ(tab.press(&MainTab::push_write_ram, path("short.sav")), -1);
    EXPECT_TRUE(tab.worker_log.isEmpty());
    EXPECT_TRUE(tab.console_text().contains(
        path("short.sav") + " holds 100 bytes, but the save memory chosen holds 8192 bytes. Nothing was written."))
        << tab.console_text().toStdString();
}

TEST_F(Operations, UnknownOperationEndsAfterTheDeviceIsReady)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    FamicomThread worker;
    worker.operation = 9;
    QStringList events;
    QObject::connect(&worker, &FamicomThread::log, &worker, [&](const QString& t) { events << t; },
                     Qt::DirectConnection);
    QObject::connect(&worker, &FamicomThread::error, &worker, [&](int err) { events << QString::number(err); },
                     Qt::DirectConnection);
    worker.start();
    worker.wait();
    EXPECT_EQ(events, (QStringList{"Unknow operate.", "0"}));
}

TEST_F(Operations, TwoDumpsInARow)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("cnrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    const std::vector<std::uint8_t> image = demo("cnrom.nes");
    const ImageLayout layout = layout_of(image);
    tab.set_cartridge(3, layout.prg_size, layout.chr_size, 0);
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("first.nes")), 1);
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("second.nes")), 1);
    EXPECT_TRUE(read_file(path("second.nes")) == expected_dump(image, 0));
    EXPECT_TRUE(read_file(path("first.nes")) == read_file(path("second.nes")));
}

TEST_F(Operations, DumpReadsTwiceUnlessTheBoxIsCleared)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {}});
    ASSERT_TRUE(device.ok()) << device.why();
    tab.set_cartridge(0, 32768, 8192, 0);
    const QString second = "Reading the cartridge a second time to verify the dump.";
    ASSERT_EQ(tab.press(&MainTab::push_read_rom, path("twice.nes")), 1);
    EXPECT_TRUE(tab.worker_log.contains(second));
    EXPECT_TRUE(tab.request().verify);
    EXPECT_EQ(tab.bar_text(), "Done 100%");

    QCheckBox* twice = nullptr;
    for (QCheckBox* box : tab.panel().findChildren<QCheckBox*>())
        twice = box->text() == "Dump twice and compare" ? box : twice;
    ASSERT_TRUE(twice);
    EXPECT_TRUE(twice->isChecked());
    twice->setChecked(false);
    ASSERT_EQ(tab.press(&MainTab::push_read_rom, path("once.nes")), 1);
    EXPECT_FALSE(tab.worker_log.contains(second));
    EXPECT_TRUE(read_file(path("once.nes")) == read_file(path("twice.nes")));
}

TEST_F(Operations, DirtyContactDumpIsAFailureWithItsReason)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("nrom.nes"), {}, {"--unstable"}});
    ASSERT_TRUE(device.ok()) << device.why();
    tab.set_cartridge(0, 32768, 8192, 0);
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("dirty.nes")), 0);
    EXPECT_FALSE(QFile::exists(path("dirty.nes")));
    const QStringList lines = tab.console_lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), ">Operation failure.");
    EXPECT_TRUE(lines[lines.size() - 2].contains("No file was written.")) << lines.join("|").toStdString();
    EXPECT_TRUE(tab.bar_text().startsWith("Failed: ")) << tab.bar_text().toStdString();
}

TEST_F(Operations, ReadRamAndFlashAreVerified)
{
    REQUIRE_FUSE();
    {
        const std::vector<std::uint8_t> save = random_bytes(8192, 7);
        write_file(path("board.sav"), save);
        Device device({testing::demo_image("mmc1.nes"), {}, {"--sav", path("board.sav").toStdString()}});
        ASSERT_TRUE(device.ok()) << device.why();
        const ImageLayout layout = layout_of(demo("mmc1.nes"));
        tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 8192);
        ASSERT_EQ(tab.press(&MainTab::push_read_ram, path("read.sav")), 1);
        EXPECT_TRUE(tab.worker_log.contains("Reading the save memory a second time to verify it."));
    }
    Device device({{}, "flash-nrom", {}});
    ASSERT_TRUE(device.ok()) << device.why();
    ASSERT_EQ(tab.press(&MainTab::push_write_flash, QString::fromStdString(testing::demo_image("flash-nrom.nes"))),
              1);
    EXPECT_TRUE(tab.worker_log.contains("The cartridge holds the image.")) << tab.worker_log.join("|").toStdString();
}

TEST_F(Operations, WriteRamKeepsTheOldSaveAndSaysWhere)
{
    REQUIRE_FUSE();
    const std::vector<std::uint8_t> old_save = random_bytes(8192, 8);
    write_file(path("board.sav"), old_save);
    Device device({testing::demo_image("mmc3.nes"), {}, {"--sav", path("board.sav").toStdString()}});
    ASSERT_TRUE(device.ok()) << device.why();
    const ImageLayout layout = layout_of(demo("mmc3.nes"));
    tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 8192);
    write_file(path("new.sav"), random_bytes(8192, 9));

    ASSERT_EQ(tab.press(&MainTab::push_write_ram, path("new.sav")), 1);
    const QString backup = tab.worker().backup_path();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(read_file(backup) == old_save);
    EXPECT_TRUE(tab.console_text().contains(backup));
}

TEST_F(Operations, CancelStopsADumpAndWritesNoFile)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("mmc3.nes"), {}, {"--latency-us", "20000"}});
    ASSERT_TRUE(device.ok()) << device.why();
    const ImageLayout layout = layout_of(demo("mmc3.nes"));
    tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 0);
    tab.on_worker_line = [this](const QString& line) {
        if (line == "Start dump PRG...")
            QTimer::singleShot(200, &tab.worker(), &VerifiedJob::cancel);
    };
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("cancelled.nes"), 60000), 0);
    EXPECT_FALSE(QFile::exists(path("cancelled.nes")));
    const QStringList lines = tab.console_lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], "Cancelled.");
    EXPECT_EQ(lines.last(), ">Operation failure.");
}

// A device gone mid-run: the script's call stack goes to the details, the
// log ends with the reason.
TEST_F(Operations, DeviceGoneShowsTheReasonNotTheTrace)
{
    REQUIRE_FUSE();
    Device device({testing::demo_image("mmc3.nes"), {}, {"--unplug-after", "12"}});
    ASSERT_TRUE(device.ok()) << device.why();
    const ImageLayout layout = layout_of(demo("mmc3.nes"));
    tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 0);
    EXPECT_EQ(tab.press(&MainTab::push_read_rom, path("gone.nes")), 0);
    const QStringList lines = tab.console_lines();
    EXPECT_LT(lines.size(), 20) << lines.join("|").toStdString();
    EXPECT_EQ(lines.last(), ">Operation failure.");
    EXPECT_TRUE(tab.bar_text().startsWith("Failed: "));
    EXPECT_EQ(tab.details_view().toPlainText().isEmpty(), tab.details_log.isEmpty());
}

TEST_F(Operations, ChrTilesAreShownAfterADumpWithChr)
{
    REQUIRE_FUSE();
    for (const char* name : {"cnrom.nes", "uxrom.nes"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> image = demo(name);
        const ImageLayout layout = layout_of(image);
        Device device({testing::demo_image(name), {}, {}});
        ASSERT_TRUE(device.ok()) << device.why();
        tab.set_cartridge(layout.mapper, layout.prg_size, layout.chr_size, 0);
        ASSERT_EQ(tab.press(&MainTab::push_read_rom, path("tiles.nes")), 1);
        EXPECT_EQ(tab.preview().isVisibleTo(&tab), layout.chr_size != 0);
        if (layout.chr_size == 0)
            continue;
        const QByteArray chr(reinterpret_cast<const char*>(image.data()) + 16 + layout.prg_size, layout.chr_size);
        EXPECT_EQ(tab.preview().tiles(), chr_tiles_image(chr));
        EXPECT_EQ(tab.preview().tiles().height(), layout.chr_size / 16 / 16 * 8);
    }
}

}  // namespace
}  // namespace ziriri::test

// Read by the leak checker of sanitizer builds, test discovery included: Qt's
// offscreen platform plugin never frees its screen objects.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
