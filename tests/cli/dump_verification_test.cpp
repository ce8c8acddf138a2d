// The verification line after a dump, against a small list built here.
#include "engine/dump_verification.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace ziriri {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size, int seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256 * 7 + seed);
    return bytes;
}

Bytes twice(const Bytes& bytes)
{
    Bytes doubled = bytes;
    doubled.insert(doubled.end(), bytes.begin(), bytes.end());
    return doubled;
}

VerificationChip chip_of(const Bytes& bytes)
{
    VerificationChip chip{};
    chip.crc = static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    chip.size = static_cast<std::uint32_t>(bytes.size());
    const QByteArray sha1 = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
        QCryptographicHash::Sha1);
    std::memcpy(chip.sha1, sha1.constData(), sizeof chip.sha1);
    return chip;
}

// Two listed cartridges: one with CHR ROM, one without.
class DumpVerificationLine : public ::testing::Test {
protected:
    DumpVerificationLine()
        : prg_(pattern(32768, 1)),
          chr_(pattern(8192, 2)),
          solo_prg_(pattern(131072, 3)),
          chips_{chip_of(prg_), chip_of(chr_), chip_of(solo_prg_)}
    {
        entries_[0] = {u"Test Cart (Japan)",
                       chips_[0].crc,
                       chips_[0].size,
                       chips_[1].crc,
                       chips_[1].size,
                       &chips_[0],
                       1,
                       &chips_[1],
                       1,
                       kUnknownMapper,
                       0,
                       3,
                       0,
                       0,
                       0,
                       u"-"};
        entries_[1] = {u"Solo Cart (USA)", chips_[2].crc, chips_[2].size, 0, 0, &chips_[2], 1, nullptr, 0,
                       kUnknownMapper, 0, 3, 0, 0, 0, u"-"};
    }

    std::string line(const Bytes& prg, const Bytes& chr) const
    {
        return dump_verification_line(prg, chr, entries_).toStdString();
    }

    Bytes prg_;
    Bytes chr_;
    Bytes solo_prg_;
    VerificationChip chips_[3];
    VerificationEntry entries_[2];
};

TEST_F(DumpVerificationLine, TellsKnownDumpsFromSuspectAndUnknownOnes)
{
    Bytes bad_chr = chr_;
    bad_chr[100] ^= 1;
    Bytes bad_prg = prg_;
    bad_prg[32767] ^= 0x80;
    const struct {
        const char* what;
        Bytes prg;
        Bytes chr;
        const char* expected;
    } cases[] = {
        {"known", prg_, chr_, "Verified: Test Cart (Japan) (PRG and CHR match a known dump)."},
        {"known without CHR", solo_prg_, {}, "Verified: Solo Cart (USA) (PRG and CHR match a known dump)."},
        {"CHR differs", prg_, bad_chr,
         "Warning: the PRG matches Test Cart (Japan), but the CHR does not: a likely bad dump or wrong settings."},
        {"CHR missing",
         prg_,
         {},
         "Warning: the PRG matches Test Cart (Japan), but the CHR does not: a likely bad dump or wrong settings."},
        {"PRG set twice too large", twice(prg_), chr_,
         "Warning: the PRG matches Test Cart (Japan), but the sizes do not (it has 32 KB PRG and 8 KB CHR): a likely "
         "wrong setting."},
        {"CHR set twice too large", prg_, twice(chr_),
         "Warning: the PRG matches Test Cart (Japan), but the sizes do not (it has 32 KB PRG and 8 KB CHR): a likely "
         "wrong setting."},
        {"CHR read from a board without", solo_prg_, Bytes(8192, 0xFF),
         "Warning: the PRG matches Solo Cart (USA), but the CHR does not: a likely bad dump or wrong settings."},
        {"PRG differs", bad_prg, chr_, "This dump is not in the cartridge list."},
        {"PRG truncated", Bytes(prg_.begin(), prg_.begin() + 16384), chr_, "This dump is not in the cartridge list."},
        {"blank", Bytes(32768, 0xFF), Bytes(8192, 0xFF), "This dump is not in the cartridge list."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line(c.prg, c.chr), c.expected) << c.what;
}

// A name is never read as a message pattern, whatever it holds.
TEST_F(DumpVerificationLine, NamesWithPlaceholdersPrintAsTheyAre)
{
    entries_[0].name = u"Cart %1 %2 100%";
    EXPECT_EQ(line(twice(prg_), chr_),
              "Warning: the PRG matches Cart %1 %2 100%, but the sizes do not (it has 32 KB PRG and 8 KB CHR): a "
              "likely wrong setting.");
}

TEST_F(DumpVerificationLine, SameCrcWithOtherBytesIsNoMatch)
{
    // The listed CRC is kept but the SHA-1 no longer fits: a CRC collision must not verify.
    chips_[0].sha1[0] ^= 0xFF;
    EXPECT_EQ(line(prg_, chr_), "This dump is not in the cartridge list.");
}

}  // namespace
}  // namespace ziriri
