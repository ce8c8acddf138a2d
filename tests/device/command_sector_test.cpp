#include "device/command_sector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ziriri {
namespace {

TEST(Crc16Xmodem, CheckValueAndEmptyInput)
{
    const char* digits = "123456789";
    EXPECT_EQ(crc16_xmodem(reinterpret_cast<const std::uint8_t*>(digits), std::strlen(digits)), 0x31C3);
    EXPECT_EQ(crc16_xmodem(nullptr, 0), 0x0000);
}

// Bit by bit, straight from the polynomial.
std::uint16_t bitwise_crc16(const std::vector<std::uint8_t>& bytes)
{
    std::uint16_t crc = 0;
    for (std::uint8_t byte : bytes) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

TEST(Crc16Xmodem, AgreesWithTheBitwiseDefinition)
{
    for (std::size_t length : {1, 7, 8, 9, 15, 16, 17, 31, 64, 65, 128, 200, 509, 510}) {
        // Zero runs and non-zero bytes at every position within a block.
        std::vector<std::uint8_t> bytes(length, 0);
        for (std::size_t i = 0; i < length; i += (i % 5) + 1)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        EXPECT_EQ(crc16_xmodem(bytes.data(), length), bitwise_crc16(bytes)) << "length " << length;
        const std::vector<std::uint8_t> ones(length, 0xFF);
        EXPECT_EQ(crc16_xmodem(ones.data(), length), bitwise_crc16(ones)) << "length " << length;
        // A long zero run behind a non-zero register.
        std::vector<std::uint8_t> padded(length, 0);
        padded[0] = 0x5A;
        EXPECT_EQ(crc16_xmodem(padded.data(), length), bitwise_crc16(padded)) << "length " << length;
    }
}

struct WorkedSector {
    CommandGroup group;
    CommandOpcode opcode;
    std::uint8_t param;
    std::uint8_t crc_high;
    std::uint8_t crc_low;
};

class StampedSector : public testing::TestWithParam<WorkedSector> {};

// The builder leaves the tag 0; stamping writes 'Z' and the CRC covers it.
TEST_P(StampedSector, CarriesTagAndCrc)
{
    const WorkedSector& worked = GetParam();
    CommandSector sector;
    sector.set_command(worked.group, worked.opcode);
    sector.set_param(worked.param);
    stamp_sector(sector);
    EXPECT_EQ(sector.bytes[0], 0x5A);
    EXPECT_EQ(sector.bytes[510], worked.crc_high);
    EXPECT_EQ(sector.bytes[511], worked.crc_low);
    EXPECT_TRUE(sector_is_stamped(sector));
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, StampedSector,
                         testing::Values(WorkedSector{CommandGroup::Cartridge, CommandOpcode::Init, 0, 0xEE, 0x21},
                                         WorkedSector{CommandGroup::Cartridge, CommandOpcode::Init, 1, 0x8B, 0xB0},
                                         WorkedSector{CommandGroup::KeyExchange, CommandOpcode::KeyRequest, 0,
                                                      0x54, 0x36}));

TEST(CommandSector, FieldsAreLittleEndianAndAddressKeepsSixteenBits)
{
    CommandSector sector;
    sector.set_address16(0x1ABCD);
    sector.set_length(480);
    EXPECT_EQ(sector.bytes[4], 0xCD);
    EXPECT_EQ(sector.bytes[5], 0xAB);
    EXPECT_EQ(sector.bytes[6], 0x00);
    EXPECT_EQ(sector.bytes[7], 0x00);
    EXPECT_EQ(sector.address(), 0xABCDu);
    EXPECT_EQ(sector.bytes[8], 0xE0);
    EXPECT_EQ(sector.bytes[9], 0x01);
    EXPECT_EQ(sector.length(), 480u);
}

TEST(CommandSector, StampIgnoresWhatTheBuilderPutInTheTag)
{
    CommandSector left_zero;
    CommandSector left_other;
    left_other.bytes[0] = 0x41;
    stamp_sector(left_zero);
    stamp_sector(left_other);
    EXPECT_EQ(std::memcmp(left_zero.bytes, left_other.bytes, kSectorSize), 0);
}

TEST(CommandSector, ChangedByteBreaksTheStamp)
{
    CommandSector sector;
    stamp_sector(sector);
    sector.bytes[509] ^= 0x01;
    EXPECT_FALSE(sector_is_stamped(sector));
}

}  // namespace
}  // namespace ziriri
