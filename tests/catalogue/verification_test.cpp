#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <zlib.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "catalogue/verification_table.h"

namespace ziriri {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

std::uint32_t crc_of(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

VerificationChip chip_of(std::span<const std::uint8_t> bytes)
{
    VerificationChip chip{crc_of(bytes), static_cast<std::uint32_t>(bytes.size()), {}};
    const QByteArray sha1 = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
        QCryptographicHash::Sha1);
    std::memcpy(chip.sha1, sha1.constData(), sizeof chip.sha1);
    return chip;
}

// A list with a one-chip dump, a two-chip PRG, and an entry whose CRC is
// right but whose SHA-1 is not (standing in for a CRC collision).
class VerifyDump : public testing::Test {
protected:
    VerifyDump()
    {
        const std::span<const std::uint8_t> prg_low(two_chip_prg.data(), 16384);
        const std::span<const std::uint8_t> prg_high(two_chip_prg.data() + 16384, 16384);
        chips = {chip_of(prg), chip_of(chr), chip_of(prg_low), chip_of(prg_high), chip_of(collision_prg)};
        chips[4].sha1[0] ^= 0xFF;
        table = {
            {u"One chip", crc_of(prg), 16384, crc_of(chr), 8192, &chips[0], 1, &chips[1], 1, kUnknownMapper, 0, 3, 0, 0, 0, u"-"},
            {u"Two chips", crc_of(two_chip_prg), 32768, 0, 0, &chips[2], 2, nullptr, 0, kUnknownMapper, 0, 3, 0, 0, 0, u"-"},
            {u"Collision", crc_of(collision_prg), 16384, 0, 0, &chips[4], 1, nullptr, 0, kUnknownMapper, 0, 3, 0, 0, 0, u"-"},
        };
    }

    Bytes prg = pattern(16384, 1);
    Bytes chr = pattern(8192, 2);
    Bytes two_chip_prg = pattern(32768, 3);
    Bytes collision_prg = pattern(16384, 4);
    std::vector<VerificationChip> chips;
    std::vector<VerificationEntry> table;
};

TEST_F(VerifyDump, TellsKnownPrgOnlyAndUnknownDumps)
{
    const Bytes other_chr = pattern(8192, 9);
    const Bytes short_chr(chr.begin(), chr.begin() + 4096);
    struct Case {
        const char* what;
        const Bytes& prg;
        const Bytes& chr;
        DumpMatch match;
        const char16_t* name;
    } cases[] = {
        {"exact one-chip dump", prg, chr, DumpMatch::Known, u"One chip"},
        {"two chips in load order", two_chip_prg, {}, DumpMatch::Known, u"Two chips"},
        {"wrong CHR", prg, other_chr, DumpMatch::PrgOnly, u"One chip"},
        {"CHR cut short", prg, short_chr, DumpMatch::PrgOnly, u"One chip"},
        {"CHR where the list has none", two_chip_prg, chr, DumpMatch::PrgOnly, u"Two chips"},
        {"CRC equal, SHA-1 not", collision_prg, {}, DumpMatch::Unknown, nullptr},
        {"unknown PRG", other_chr, {}, DumpMatch::Unknown, nullptr},
        {"nothing dumped", {}, {}, DumpMatch::Unknown, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DumpVerification result = verify_dump(c.prg, c.chr, table);
        EXPECT_EQ(result.match, c.match);
        if (c.name) {
            ASSERT_NE(result.entry, nullptr);
            EXPECT_EQ(std::u16string(result.entry->name), c.name);
        } else {
            EXPECT_EQ(result.entry, nullptr);
        }
    }
}

TEST_F(VerifyDump, FindsEntriesByChecksum)
{
    EXPECT_EQ(find_verification_by_prg_crc(crc_of(two_chip_prg), table), &table[1]);
    EXPECT_EQ(find_verification_by_chr_crc(crc_of(chr), table), &table[0]);
    EXPECT_EQ(find_verification_by_prg_crc(0x12345678, table), nullptr);
    EXPECT_EQ(find_verification_by_chr_crc(0, table), nullptr);  // the CHR-less rows carry 0
}

TEST(ShippedVerificationTable, CarriesTheListsChecksums)
{
    const VerificationEntry* ten_yard = find_verification_by_prg_crc(0xB7E8DECA);
    ASSERT_NE(ten_yard, nullptr);
    EXPECT_EQ(std::u16string(ten_yard->name), u"10-Yard Fight (Japan, v1.1)");
    EXPECT_EQ(ten_yard->prg_size, 16384u);
    EXPECT_EQ(ten_yard->chr_crc, 0x9C124A53u);
    ASSERT_EQ(ten_yard->prg_chip_count, 1u);
    EXPECT_EQ(ten_yard->prg_chips[0].sha1[0], 0x31);  // 3108d454...

    // Three PRG chips whose whole-ROM CRC is combined from the chips'.
    const VerificationEntry* action52 = find_verification_by_prg_crc(0x626AE6D6);
    ASSERT_NE(action52, nullptr);
    EXPECT_EQ(action52->prg_chip_count, 3u);
    EXPECT_EQ(action52->prg_size, 3u * 524288u);
}

}  // namespace
}  // namespace ziriri
