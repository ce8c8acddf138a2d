// The device's files, command execution and rejection, the key exchange and injected faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/device.h"
#include "tests/emulator/images.h"
#include "tests/emulator/sectors.h"

namespace ziriri::devsim {
namespace {

using namespace test;
constexpr std::uint32_t K = 1024;

class DeviceTest : public ::testing::Test {
protected:
    void start(std::unique_ptr<Cartridge> cart, DeviceConfig config = {})
    {
        device_ = std::make_unique<Device>(config, std::move(cart), [this](const std::string& line) {
            log_.push_back(line);
        });
    }
    void start_board(int mapper, std::uint32_t prg, std::uint32_t chr, DeviceConfig config = {}, bool battery = false)
    {
        std::string error;
        auto cart = Cartridge::from_image(latch_friendly(patterned_image(mapper, prg, chr, battery)), &error);
        ASSERT_TRUE(cart) << error;
        start(std::move(cart), config);
    }
    void start_flash(const char* board, DeviceConfig config = {}, EraseTiming timing = {})
    {
        std::string error;
        auto cart = Cartridge::flash_board(FlashBoardRequest{board, nullptr, 0, 0, timing}, clock_, &error);
        ASSERT_TRUE(cart) << error;
        start(std::move(cart), config);
    }
    void run(const std::vector<CommandSector>& sectors) { device_->execute(sectors.data(), sectors.size()); }
    std::vector<std::uint8_t> read(DeviceFile file, std::uint64_t offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        const long got = device_->read(file, offset, bytes.data(), count);
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }
    // The device reads whole blocks from a block boundary.
    std::uint8_t bus(std::uint16_t address)
    {
        const std::uint16_t block = address & ~0x1FF;
        return read(DeviceFile::Window, block, kReadBlock).at(address - block);
    }
    std::vector<std::uint8_t> key()
    {
        const auto& reply = device_->key_reply();
        return std::vector<std::uint8_t>(reply.begin(), reply.begin() + kTransferKeySize);
    }

    ManualClock clock_;
    std::vector<std::string> log_;
    std::unique_ptr<Device> device_;
};

TEST_F(DeviceTest, IdentityBlockAt0x8000)
{
    DeviceConfig config;
    config.identity_value = 0x1234;
    config.identity_byte = 0x56;
    start_board(0, 32 * K, 8 * K, config);
    const std::vector<std::uint8_t> block = read(DeviceFile::Info, kIdentityAt, kIdentitySize);
    ASSERT_EQ(block.size(), kIdentitySize);
    EXPECT_EQ(block[0], 0x34);
    EXPECT_EQ(block[1], 0x12);
    EXPECT_EQ(block[2], 0x56);
    EXPECT_EQ(std::string(block.begin() + 3, block.end()), kIdentityText);
}

TEST_F(DeviceTest, SlotReadsOpenBusUntilInit)
{
    start_board(0, 32 * K, 8 * K);
    EXPECT_EQ(bus(0xE000), 0xFF);
    EXPECT_EQ(bus(0x0000), 0xFF);
    run({init(1)});
    EXPECT_EQ(device_->adapter_mode(), 1);
    EXPECT_EQ(bus(0xE000), pattern(0x6000, kPrgSalt));
    EXPECT_EQ(bus(0x0000), pattern(0x0000, kChrSalt));
}

TEST_F(DeviceTest, WritesBeforeInitAreIgnored)
{
    start_board(2, 128 * K, 0);
    run({cpu_write(kLatchAddress, 3), init()});
    EXPECT_EQ(bus(0x8000), pattern(0, kPrgSalt));
}

TEST_F(DeviceTest, InitKeepsTheBoardsRegisters)
{
    start_board(2, 128 * K, 0);
    run({init(), cpu_write(kLatchAddress, 3)});
    EXPECT_EQ(bus(0x8000), pattern(3 * 16 * K, kPrgSalt));
    run({init()});
    EXPECT_EQ(bus(0x8000), pattern(3 * 16 * K, kPrgSalt));
}

TEST_F(DeviceTest, ReadsMustCoverWholeBlocks)
{
    start_board(0, 32 * K, 8 * K);
    run({init()});
    const struct {
        std::uint64_t offset;
        std::size_t count;
        long expected;
    } cases[] = {
        {0x8000, 1, 1},         {0x8000, 512, 512},        {0x8000, 1023, 1023},
        {0x8000, 1536, 1536},   {0x8001, 1, -EINVAL},      {0x81FF, 512, -EINVAL},
        {0x8000, 1025, -EINVAL}, {0x8200, 4097, -EINVAL},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.count);
        EXPECT_EQ(device_->read(DeviceFile::Window, c.offset, bytes.data(), c.count), c.expected)
            << c.offset << " + " << c.count;
        EXPECT_EQ(device_->read(DeviceFile::Info, c.offset, bytes.data(), c.count), c.expected)
            << "info " << c.offset << " + " << c.count;
    }
}

TEST_F(DeviceTest, WindowSplitsThePpuAndCpuBuses)
{
    start_board(0, 32 * K, 8 * K);
    run({init()});
    const std::vector<std::uint8_t> window = read(DeviceFile::Window, 0, kWindowFileSize);
    ASSERT_EQ(window.size(), kWindowFileSize);
    EXPECT_EQ(window[0x1FFF], pattern(0x1FFF, kChrSalt));
    EXPECT_EQ(window[0x2000], 0xFF);
    EXPECT_EQ(window[0x5FFF], 0x5F);  // CPU open bus: the address's high byte
    EXPECT_EQ(window[0x8000], pattern(0, kPrgSalt));
    EXPECT_EQ(window[0xFFFF], pattern(0x7FFF, kPrgSalt));
    EXPECT_EQ(window[0x10000], 0xFF);
    EXPECT_TRUE(read(DeviceFile::Window, kWindowFileSize, 16).empty());
}

TEST_F(DeviceTest, BankSwitchThroughCommandsShowsInTheWindow)
{
    start_board(4, 256 * K, 128 * K);
    run({init(), cpu_write(0x8000, 6), cpu_write(0x8001, 9), cpu_write(0x8000, 2), cpu_write(0x8001, 77)});
    EXPECT_EQ(bus(0x8000), pattern(9 * 8 * K, kPrgSalt));
    EXPECT_EQ(bus(0x1000), pattern(77 * K, kChrSalt));
    const std::vector<std::uint8_t> top = read(DeviceFile::Window, 0xE000, 8192);
    ASSERT_EQ(top.size(), 8192u);
    EXPECT_EQ(top[8191], pattern(32 * 8 * K - 1, kPrgSalt));
}

TEST_F(DeviceTest, BatteryRamThroughCommands)
{
    start_board(4, 256 * K, 128 * K, {}, true);
    run({init(), cpu_write(0xA001, 0x80), cpu_write(0x6000, 0xAB), cpu_write(0x7FFF, 0xCD)});
    EXPECT_EQ(bus(0x6000), 0xAB);
    EXPECT_EQ(bus(0x7FFF), 0xCD);
}

struct RejectCase {
    const char* name;
    std::function<void(CommandSector&)> damage;
    bool restamp;
};

void set_byte(CommandSector& sector, std::size_t at, std::uint8_t value)
{
    sector.bytes[at] = value;
}

const RejectCase kRejectCases[] = {
    {"wrong_tag", [](CommandSector& s) { set_byte(s, kSectorTagAt, 'Y'); }, false},
    {"crc_mismatch", [](CommandSector& s) { s.bytes[kSectorCrcAt + 1] ^= 1; }, false},
    {"payload_changed_after_stamp", [](CommandSector& s) { s.data()[0] ^= 1; }, false},
    {"unknown_opcode", [](CommandSector& s) { set_byte(s, kSectorOpcodeAt, 0x07); }, true},
    {"opcode_of_other_group", [](CommandSector& s) { set_byte(s, kSectorGroupAt, 0xF0); }, true},
    {"unknown_group", [](CommandSector& s) { set_byte(s, kSectorGroupAt, 0x0F); }, true},
    {"length_zero", [](CommandSector& s) { s.set_length(0); }, true},
    {"length_two", [](CommandSector& s) { s.set_length(2); }, true},
    {"length_high_bytes", [](CommandSector& s) { set_byte(s, kSectorLengthAt + 2, 1); }, true},
    {"address_high_bytes", [](CommandSector& s) { set_byte(s, kSectorAddressAt + 2, 1); }, true},
    {"param_set", [](CommandSector& s) { s.set_param(1); }, true},
    {"unused_data_byte", [](CommandSector& s) { s.data()[1] = 1; }, true},
    {"reserved_byte", [](CommandSector& s) { set_byte(s, 500, 1); }, true},
};

class SectorRejection : public DeviceTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(SectorRejection, IsLoggedAndNotExecuted)
{
    start_board(2, 128 * K, 0);
    run({init()});
    CommandSector bank = cpu_write(kLatchAddress, 3);
    GetParam().damage(bank);
    if (GetParam().restamp)
        stamp_sector(bank);
    const std::size_t lines = log_.size();
    run({bank, cpu_write(0x6000, 0)});
    EXPECT_EQ(device_->executed_sectors(), 2u);
    EXPECT_EQ(device_->rejected_sectors(), 1u);
    EXPECT_EQ(bus(0x8000), pattern(0, kPrgSalt));
    ASSERT_GT(log_.size(), lines);
    EXPECT_NE(log_[lines].find("rejected sector 0"), std::string::npos) << log_[lines];
}

INSTANTIATE_TEST_SUITE_P(Device, SectorRejection, ::testing::ValuesIn(kRejectCases),
                         [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, RejectsMalformedCommandsOfEveryShape)
{
    const std::uint8_t zero_key[kTransferKeySize] = {};
    const struct {
        const char* name;
        CommandSector sector;
    } cases[] = {
        {"init mode 2", command(CommandGroup::Cartridge, CommandOpcode::Init, 0, 0, {}, 2)},
        {"init with address", command(CommandGroup::Cartridge, CommandOpcode::Init, 0x8000)},
        {"init with length", command(CommandGroup::Cartridge, CommandOpcode::Init, 0, 1)},
        {"key request with param", command(CommandGroup::KeyExchange, CommandOpcode::KeyRequest, 0, 0, {}, 1)},
        {"program of 481 bytes", command(CommandGroup::Cartridge, CommandOpcode::PrgProgram, 0x8000, 481)},
        {"program of 0 bytes", command(CommandGroup::Cartridge, CommandOpcode::PrgProgram, 0x8000, 0)},
        {"configure with length", command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 16)},
        {"configure field over 16 bits",
         command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 0, {0, 0, 1, 0})},
        {"configure data past the fields",
         command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 0,
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
    };
    start_flash(kBoardFlashNrom);
    std::uint64_t expected = 0;
    for (const auto& c : cases) {
        run({c.sector});
        EXPECT_EQ(device_->rejected_sectors(), ++expected) << c.name;
    }
    const std::vector<std::uint8_t> short_chunk = {1, 2, 3};
    CommandSector tail = program(CommandOpcode::PrgProgram, 0x8000, short_chunk, zero_key);
    tail.data()[8] = 1;
    stamp_sector(tail);
    run({tail});
    EXPECT_EQ(device_->rejected_sectors(), ++expected) << "data behind a short chunk's block";
    EXPECT_EQ(device_->executed_sectors(), 0u);
}

TEST_F(DeviceTest, AcceptsEveryCommandTheHostBuilds)
{
    const std::uint8_t zero_key[kTransferKeySize] = {};
    start_flash(kBoardFlashNrom);
    run({init(0), init(1), key_request(), cpu_write(0x8000, 0), cpu_flash_write(0xD555, 0xF0),
         ppu_write(0x1555, 0xF0), program(CommandOpcode::PrgProgram, 0x8000, std::vector<std::uint8_t>(480, 0xFF), zero_key),
         program(CommandOpcode::ChrProgram, 0x0000, {0xFF}, zero_key),
         command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 0, {0x34, 0x12, 0, 0, 0, 0x80})});
    EXPECT_EQ(device_->rejected_sectors(), 0u);
    EXPECT_EQ(device_->executed_sectors(), 9u);
}

TEST_F(DeviceTest, FlashConfigureIsRecorded)
{
    start_flash(kBoardFlashMmc3);
    run({command(CommandGroup::Cartridge, CommandOpcode::FlashConfigure, 0, 0,
                 {0x34, 0x12, 0, 0, 0x00, 0x80, 0, 0, 0x01, 0, 0, 0, 0x00, 0x80, 0, 0})});
    EXPECT_EQ(device_->flash_config(), (std::array<std::uint32_t, 4>{0x1234, 0x8000, 0x0001, 0x8000}));
}

TEST_F(DeviceTest, KeyRequestHandsOutAFreshKeyAtOffsetZero)
{
    start_board(0, 32 * K, 8 * K);
    EXPECT_EQ(read(DeviceFile::Info, 0, kKeyReplySize), std::vector<std::uint8_t>(kKeyReplySize, 0));
    run({key_request()});
    const std::vector<std::uint8_t> first = read(DeviceFile::Info, 0, kKeyReplySize);
    run({key_request()});
    const std::vector<std::uint8_t> second = read(DeviceFile::Info, 0, kKeyReplySize);
    EXPECT_NE(first, second);
    EXPECT_NE(first, std::vector<std::uint8_t>(kKeyReplySize, 0));
}

TEST_F(DeviceTest, FixedKeyOption)
{
    DeviceConfig config;
    config.fixed_key = std::array<std::uint8_t, kTransferKeySize>{1, 2, 3, 4, 5, 6, 7, 8};
    start_board(0, 32 * K, 8 * K, config);
    run({key_request()});
    EXPECT_EQ(key(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DeviceTest, ProgramsDecipherUnderTheCurrentKey)
{
    start_flash(kBoardFlashNrom);
    run({init(), key_request(), nrom_flash_configure()});
    std::vector<std::uint8_t> chunk(480);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<std::uint8_t>(i * 3 + 1);
    const std::vector<std::uint8_t> prg_key = key();
    run({program(CommandOpcode::PrgProgram, 0x8000, chunk, prg_key.data()),
         program(CommandOpcode::ChrProgram, 0x1FFD, {0x11, 0x22, 0x33}, prg_key.data())});
    const std::vector<std::uint8_t> window = read(DeviceFile::Window, 0x8000, 480);
    EXPECT_EQ(window, chunk);
    EXPECT_EQ(bus(0x1FFF), 0x33);
}

TEST_F(DeviceTest, ProgramUnderAnOldKeyLandsGarbled)
{
    start_flash(kBoardFlashNrom);
    run({init(), key_request(), nrom_flash_configure()});
    const std::vector<std::uint8_t> old_key = key();
    run({key_request()});
    const std::vector<std::uint8_t> chunk(16, 0x00);
    run({program(CommandOpcode::PrgProgram, 0x8000, chunk, old_key.data())});
    const std::vector<std::uint8_t> window = read(DeviceFile::Window, 0x8000, 16);
    EXPECT_NE(std::vector<std::uint8_t>(window.begin(), window.begin() + 8), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(window.begin() + 8, window.end()), std::vector<std::uint8_t>(8, 0));
}

TEST_F(DeviceTest, ProgramWrapsAtSixteenBits)
{
    start_flash(kBoardFlashNrom);
    run({init(), nrom_flash_configure()});
    const std::uint8_t zero_key[kTransferKeySize] = {};
    run({program(CommandOpcode::PrgProgram, 0xFFFE, {0x01, 0x02, 0x03}, zero_key)});
    EXPECT_EQ(bus(0xFFFE), 0x01);
    EXPECT_EQ(bus(0xFFFF), 0x02);
    EXPECT_EQ(bus(0x8000), 0xFF);
}

// Block programs unlock the chip at the configured addresses through the
// current banking; addresses that miss the chip's command lines program nothing.
TEST_F(DeviceTest, ProgramsNeedTheConfiguredUnlockAddresses)
{
    const std::uint8_t zero_key[kTransferKeySize] = {};
    const struct {
        const char* name;
        std::vector<CommandSector> setup;
        bool programmed;
    } cases[] = {
        {"not configured", {}, false},
        {"nrom addresses", {nrom_flash_configure()}, true},
        {"swapped addresses", {flash_configure(0xAAAA, 0xD555, 0x1555, 0x0AAA)}, false},
        {"mmc3 addresses on nrom", {flash_configure(0x9555, 0xAAAA, 0x1155, 0x16AA)}, false},
    };
    for (const auto& c : cases) {
        start_flash(kBoardFlashNrom);
        run({init()});
        run(c.setup);
        run({program(CommandOpcode::PrgProgram, 0x8000, {0x12}, zero_key)});
        EXPECT_EQ(bus(0x8000), c.programmed ? 0x12 : 0xFF) << c.name;
    }
}

TEST_F(DeviceTest, FlashJobAsAScriptDrivesIt)
{
    start_flash(kBoardFlashNrom, {}, EraseTiming{Milliseconds(2500), Milliseconds(25), false});
    ASSERT_TRUE(device_->cartridge());
    run({init(), key_request(), nrom_flash_configure()});
    // Something to erase first.
    const std::vector<std::uint8_t> old_key = key();
    run({program(CommandOpcode::PrgProgram, 0xE000, std::vector<std::uint8_t>(8, 0x00), old_key.data())});
    ASSERT_EQ(bus(0xE000), 0x00);
    std::vector<CommandSector> erase;
    for (const Cycle& c : {Cycle{0xD555, 0xAA}, {0xAAAA, 0x55}, {0xD555, 0x80}, {0xD555, 0xAA}, {0xAAAA, 0x55},
                           {0xD555, 0x10}})
        erase.push_back(cpu_flash_write(c.address, c.value));
    run(erase);
    const std::uint8_t first = bus(0xE000);
    const std::uint8_t second = bus(0xE000);
    EXPECT_NE(first, 0xFF);
    EXPECT_NE(second, 0xFF);
    EXPECT_NE(first, second);
    clock_.advance(Milliseconds(2500));
    EXPECT_EQ(bus(0xE000), 0xFF);
}

TEST_F(DeviceTest, CommandBatchesArriveInPieces)
{
    start_board(2, 128 * K, 0);
    std::vector<std::uint8_t> bytes;
    for (const CommandSector& s : {init(), cpu_write(kLatchAddress, 5)})
        bytes.insert(bytes.end(), s.bytes, s.bytes + kSectorSize);
    CommandBatch batch;
    device_->begin_batch(batch);
    EXPECT_EQ(device_->write_batch(batch, 0, bytes.data(), 700), 700);
    EXPECT_EQ(bus(0x8000), pattern(0, kPrgSalt));  // Init ran, the bank write is still in flight
    EXPECT_EQ(device_->write_batch(batch, 700, bytes.data() + 700, 324), 324);
    device_->end_batch(batch);
    EXPECT_EQ(bus(0x8000), pattern(5 * 16 * K, kPrgSalt));
    EXPECT_EQ(device_->file_size(DeviceFile::Command), 1024u);
    EXPECT_EQ(device_->rejected_sectors(), 0u);
}

TEST_F(DeviceTest, BatchWriteOutOfOrderIsRefused)
{
    start_board(2, 128 * K, 0);
    const CommandSector s = init();
    CommandBatch batch;
    device_->begin_batch(batch);
    EXPECT_EQ(device_->write_batch(batch, 512, s.bytes, kSectorSize), -EIO);
    EXPECT_FALSE(device_->slot_ready());
}

TEST_F(DeviceTest, TrailingPartialSectorIsRejected)
{
    start_board(2, 128 * K, 0);
    const CommandSector s = init();
    CommandBatch batch;
    device_->begin_batch(batch);
    device_->write_batch(batch, 0, s.bytes, 100);
    device_->end_batch(batch);
    EXPECT_EQ(device_->rejected_sectors(), 1u);
    EXPECT_FALSE(device_->slot_ready());
}

TEST_F(DeviceTest, EmptySlotReadsFFAndStillChecksCommands)
{
    start(nullptr);
    run({init(), cpu_write(kLatchAddress, 1)});
    EXPECT_EQ(read(DeviceFile::Window, 0x0000, 4), std::vector<std::uint8_t>(4, 0xFF));
    EXPECT_EQ(read(DeviceFile::Window, 0xE000, 4), std::vector<std::uint8_t>(4, 0xFF));
    EXPECT_EQ(read(DeviceFile::Info, kIdentityAt, 1).size(), 1u);
    EXPECT_EQ(device_->executed_sectors(), 2u);
}

TEST_F(DeviceTest, UnstableWindowChangesBetweenReads)
{
    DeviceConfig config;
    config.unstable = true;
    start_board(0, 32 * K, 8 * K, config);
    run({init()});
    const std::vector<std::uint8_t> first = read(DeviceFile::Window, 0xE000, 8192);
    const std::vector<std::uint8_t> second = read(DeviceFile::Window, 0xE000, 8192);
    EXPECT_NE(first, second);
}

TEST_F(DeviceTest, UnplugAfterSomeOpens)
{
    DeviceConfig config;
    config.unplug_after_opens = 2;
    start_board(0, 32 * K, 8 * K, config);
    EXPECT_EQ(device_->open(DeviceFile::Info), 0);
    EXPECT_EQ(device_->open(DeviceFile::Window), 0);
    EXPECT_EQ(device_->open(DeviceFile::Window), -EIO);
    std::uint8_t byte = 0;
    EXPECT_EQ(device_->read(DeviceFile::Info, kIdentityAt, &byte, 1), -EIO);
    EXPECT_EQ(device_->open(DeviceFile::Info), -EIO);
    EXPECT_TRUE(device_->unplugged());
}

TEST_F(DeviceTest, CommandWritesFailAfterSomeBatches)
{
    DeviceConfig config;
    config.fail_commands_after_batches = 1;
    start_board(2, 128 * K, 0, config);
    const CommandSector first = init();
    const CommandSector second = cpu_write(kLatchAddress, 3);
    CommandBatch batch;
    device_->begin_batch(batch);
    EXPECT_EQ(device_->write_batch(batch, 0, first.bytes, kSectorSize), static_cast<long>(kSectorSize));
    device_->end_batch(batch);
    device_->begin_batch(batch);
    EXPECT_EQ(device_->write_batch(batch, 0, second.bytes, kSectorSize), -EIO);
    device_->end_batch(batch);
    EXPECT_EQ(bus(0x8000), pattern(0, kPrgSalt));
}

}  // namespace
}  // namespace ziriri::devsim
