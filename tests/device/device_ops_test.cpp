#include "device/device_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device/blowfish_le.h"
#include "device/device_link.h"
#include "device/transfer_cipher.h"
#include "tests/device/temp_volume.h"

namespace ziriri {
namespace {

using test::patterned_bytes;
using test::TempVolume;

const std::array<std::uint8_t, 8> kKey{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};

class DeviceOpsTest : public testing::Test {
protected:
    void SetUp() override
    {
        volume.write_file("DUMP.ROM", patterned_bytes(0x10000));
        volume.write_file("CMD.CMD", {});
        device_drive = volume.path();
        ASSERT_EQ(device_init(0), kSectorSize);
        volume.command_sectors();
        set_transfer_key(kKey.data());
    }
    void TearDown() override { device_drive.clear(); }

    std::vector<CommandSector> sent() const
    {
        std::vector<CommandSector> sectors = volume.command_sectors();
        for (std::size_t i = 0; i < sectors.size(); ++i)
            EXPECT_TRUE(sector_is_stamped(sectors[i])) << "sector " << i;
        return sectors;
    }

    TempVolume volume;
};

bool all_zero(const std::uint8_t* from, const std::uint8_t* to)
{
    return std::all_of(from, to, [](std::uint8_t b) { return b == 0; });
}

TEST_F(DeviceOpsTest, InitFillsTheTableAndSendsTheAdapterMode)
{
    device_ops = {};
    for (std::uint8_t mode : {0, 1}) {
        ASSERT_EQ(device_init(mode), kSectorSize);
        const std::vector<CommandSector> sectors = sent();
        ASSERT_EQ(sectors.size(), 1u);
        EXPECT_EQ(sectors[0].bytes[0], 0x5A);
        EXPECT_EQ(sectors[0].group(), 0x0E);
        EXPECT_EQ(sectors[0].opcode(), 0x01);
        EXPECT_EQ(sectors[0].param(), mode);
        EXPECT_TRUE(all_zero(sectors[0].bytes + 4, sectors[0].bytes + 510));
        EXPECT_EQ(sectors[0].crc(), mode == 0 ? 0xEE21 : 0x8BB0);
    }
    EXPECT_NE(device_ops.dev_cpu_read, nullptr);
    EXPECT_NE(device_ops.dev_ppu_read, nullptr);
    EXPECT_NE(device_ops.dev_ppu_write, nullptr);
    EXPECT_NE(device_ops.dev_cpu_write, nullptr);
    EXPECT_NE(device_ops.dev_cpu_write_flash, nullptr);
    EXPECT_NE(device_ops.dev_prg_flash, nullptr);
    EXPECT_NE(device_ops.dev_chr_flash, nullptr);
    EXPECT_NE(device_ops.dev_ram_write, nullptr);
}

TEST_F(DeviceOpsTest, InitFillsTheTableEvenWhenTheSectorCannotBeWritten)
{
    device_ops = {};
    device_drive = volume.path() + "/unplugged";
    EXPECT_EQ(device_init(0), 0u);
    EXPECT_NE(device_ops.dev_cpu_write, nullptr);
}

TEST_F(DeviceOpsTest, FlashConfigureSendsLowSixteenBitsOfEachValue)
{
    const std::int32_t values[4] = {0x1234, 0x8000, 0x0001, 0x18000};
    ASSERT_EQ(device_flash_configure(values), kSectorSize);
    const std::vector<CommandSector> sectors = sent();
    ASSERT_EQ(sectors.size(), 1u);
    EXPECT_EQ(sectors[0].group(), 0x0E);
    EXPECT_EQ(sectors[0].opcode(), 0x0B);
    EXPECT_EQ(sectors[0].address(), 0u);
    EXPECT_EQ(sectors[0].length(), 0u);
    const std::vector<std::uint8_t> data(sectors[0].data(), sectors[0].data() + 16);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x34, 0x12, 0, 0, 0x00, 0x80, 0, 0, 0x01, 0, 0, 0, 0x00, 0x80, 0, 0}));
    EXPECT_TRUE(all_zero(sectors[0].data() + 16, sectors[0].bytes + 510));
}

struct PairWriteEntry {
    const char* name;
    DeviceOps::PairWriteFn DeviceOps::*entry;
    std::uint8_t opcode;
};

class PairWriteTest : public DeviceOpsTest, public testing::WithParamInterface<PairWriteEntry> {};

TEST_P(PairWriteTest, OneSectorPerPairInPairOrder)
{
    const PairWriteEntry& param = GetParam();
    const std::int32_t addresses[8] = {0x8000, 0x18000, 0xA001, 0x2006, 0x2006, 0x0000, 0xFFFF, 0x6000};
    const std::int32_t values[8] = {0x1234, 0x06, 0xFF, 0x3F, 0x00, 0x80, 0x1FF, 0x41};
    const std::uint16_t want_addresses[8] = {0x8000, 0x8000, 0xA001, 0x2006, 0x2006, 0x0000, 0xFFFF, 0x6000};
    const std::uint8_t want_values[8] = {0x34, 0x06, 0xFF, 0x3F, 0x00, 0x80, 0xFF, 0x41};
    for (std::uint32_t count : {1u, 8u}) {
        ASSERT_EQ((device_ops.*param.entry)(addresses, values, count), count * kSectorSize);
        const std::vector<CommandSector> sectors = sent();
        ASSERT_EQ(sectors.size(), count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const CommandSector& s = sectors[i];
            EXPECT_EQ(s.group(), 0x0E);
            EXPECT_EQ(s.opcode(), param.opcode);
            EXPECT_EQ(s.param(), 0);
            EXPECT_EQ(s.address(), want_addresses[i]) << "pair " << i;
            EXPECT_EQ(s.length(), 1u);
            EXPECT_EQ(s.data()[0], want_values[i]) << "pair " << i;
            EXPECT_TRUE(all_zero(s.data() + 1, s.bytes + 510));
        }
    }
}

// The command file is the device's: an empty batch writes nothing into it.
TEST_P(PairWriteTest, NoPairsSendNothing)
{
    volume.write_file("CMD.CMD", std::vector<std::uint8_t>(512, 0xAA));
    EXPECT_EQ((device_ops.*GetParam().entry)(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(volume.read_file("CMD.CMD"), std::vector<std::uint8_t>(512, 0xAA));
}

TEST_P(PairWriteTest, FailsWhenTheVolumeIsGone)
{
    device_drive = volume.path() + "/unplugged";
    const std::int32_t address = 0x8000, value = 1;
    EXPECT_EQ((device_ops.*GetParam().entry)(&address, &value, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Entries, PairWriteTest,
                         testing::Values(PairWriteEntry{"PpuWrite", &DeviceOps::dev_ppu_write, 0x08},
                                         PairWriteEntry{"CpuWrite", &DeviceOps::dev_cpu_write, 0x05},
                                         PairWriteEntry{"CpuFlashWrite", &DeviceOps::dev_cpu_write_flash, 0x06}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeviceOpsTest, RamWriteSendsOneSectorPerByteWrappingAt16Bits)
{
    const std::uint8_t source[3] = {0xA1, 0xB2, 0xC3};
    ASSERT_EQ(device_ops.dev_ram_write(0xFFFF, source, 3), 3 * kSectorSize);
    const std::vector<CommandSector> sectors = sent();
    ASSERT_EQ(sectors.size(), 3u);
    const std::uint16_t want_addresses[3] = {0xFFFF, 0x0000, 0x0001};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sectors[i].opcode(), 0x05);
        EXPECT_EQ(sectors[i].address(), want_addresses[i]);
        EXPECT_EQ(sectors[i].length(), 1u);
        EXPECT_EQ(sectors[i].data()[0], source[i]);
    }
}

struct BlockProgram {
    const char* name;
    std::uint32_t count;
    std::int32_t start;
    std::size_t sectors;
    std::uint16_t last_address;
    std::uint32_t last_length;
};

class BlockProgramTest : public DeviceOpsTest, public testing::WithParamInterface<BlockProgram> {};

TEST_P(BlockProgramTest, ChunksOf480WithTheFirstBlockEnciphered)
{
    const BlockProgram& program = GetParam();
    const std::vector<std::uint8_t> source = patterned_bytes(program.count);
    const std::vector<std::uint8_t> untouched = source;
    LittleEndianBlowfish cipher;
    cipher.set_key(kKey.data());
    const std::pair<DeviceOps::BlockWriteFn DeviceOps::*, int> entries[] = {{&DeviceOps::dev_prg_flash, 0x09},
                                                                             {&DeviceOps::dev_chr_flash, 0x0A}};
    for (const auto& [entry, opcode] : entries) {
        ASSERT_EQ((device_ops.*entry)(program.start, source.data(), program.count), program.sectors * kSectorSize);
        const std::vector<CommandSector> sectors = sent();
        ASSERT_EQ(sectors.size(), program.sectors);
        for (std::size_t k = 0; k < sectors.size(); ++k) {
            const CommandSector& s = sectors[k];
            const std::uint32_t first = static_cast<std::uint32_t>(k) * 480;
            const std::uint32_t length = std::min<std::uint32_t>(480, program.count - first);
            EXPECT_EQ(s.opcode(), opcode);
            EXPECT_EQ(s.address(), (static_cast<std::uint32_t>(program.start) + first) & 0xFFFF) << "sector " << k;
            EXPECT_EQ(s.length(), length) << "sector " << k;
            std::array<std::uint8_t, 480> payload{};
            std::copy_n(source.begin() + first, length, payload.begin());
            std::array<std::uint8_t, 480> clear{};
            std::copy_n(s.data(), 480, clear.begin());
            cipher.decipher(clear.data(), 8);
            EXPECT_EQ(clear, payload) << "sector " << k;
            EXPECT_TRUE(all_zero(s.data() + 480, s.bytes + 510));
        }
        EXPECT_EQ(sectors.back().address(), program.last_address);
        EXPECT_EQ(sectors.back().length(), program.last_length);
    }
    EXPECT_EQ(source, untouched);
}

INSTANTIATE_TEST_SUITE_P(Programs, BlockProgramTest,
                         testing::Values(BlockProgram{"OneFullChunk", 480, 0x8000, 1, 0x8000, 480},
                                         BlockProgram{"OneByteMore", 481, 0x8000, 2, 0x81E0, 1},
                                         BlockProgram{"Bank", 16384, 0x8000, 35, 0xBFC0, 64},
                                         BlockProgram{"WrapsAt16Bits", 512, 0xFF00, 2, 0x00E0, 32},
                                         BlockProgram{"ShorterThanABlock", 5, 0x0000, 1, 0x0000, 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeviceOpsTest, BlockProgramsUnderTheZeroKeyCarryTheKnownCipherBlock)
{
    const std::array<std::uint8_t, 8> zero_key{};
    set_transfer_key(zero_key.data());
    const std::vector<std::uint8_t> zeros(16, 0);
    ASSERT_EQ(device_ops.dev_prg_flash(0x8000, zeros.data(), 16), kSectorSize);
    const std::vector<CommandSector> sectors = sent();
    ASSERT_EQ(sectors.size(), 1u);
    const std::vector<std::uint8_t> block(sectors[0].data(), sectors[0].data() + 8);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61}));
    EXPECT_TRUE(all_zero(sectors[0].data() + 8, sectors[0].bytes + 510));
}

TEST_F(DeviceOpsTest, BothReadEntriesReadTheSameWindow)
{
    std::vector<std::uint8_t> cpu(16), ppu(16);
    EXPECT_EQ(device_ops.dev_cpu_read(0x1000, cpu.data(), 16), 16u);
    EXPECT_EQ(device_ops.dev_ppu_read(0x1000, ppu.data(), 16), 16u);
    EXPECT_EQ(cpu, ppu);
    const std::vector<std::uint8_t> window = patterned_bytes(0x10000);
    EXPECT_TRUE(std::equal(cpu.begin(), cpu.end(), window.begin() + 0x1000));
    EXPECT_EQ(device_ops.dev_cpu_read(0x1000, nullptr, 16), 0u);
}

}  // namespace
}  // namespace ziriri
