#include "catalogue/verification_table.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ziriri {

namespace {

bool chips_match(std::span<const std::uint8_t> bytes, const VerificationChip* chips, std::uint32_t count)
{
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const VerificationChip& chip = chips[i];
        if (offset + chip.size > bytes.size())
            return false;
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data() + offset),
                                                        static_cast<int>(chip.size));
        const QByteArray sha1 = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
        if (std::memcmp(sha1.constData(), chip.sha1, sizeof chip.sha1) != 0)
            return false;
        offset += chip.size;
    }
    return offset == bytes.size();
}

bool prg_matches(const VerificationEntry& entry, std::span<const std::uint8_t> prg)
{
    return entry.prg_size == prg.size() && chips_match(prg, entry.prg_chips, entry.prg_chip_count);
}

bool chr_matches(const VerificationEntry& entry, std::span<const std::uint8_t> chr, std::uint32_t chr_crc)
{
    return entry.chr_size == chr.size() && entry.chr_crc == chr_crc &&
           chips_match(chr, entry.chr_chips, entry.chr_chip_count);
}

std::uint32_t crc_of(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

const VerificationEntry* find_verification_by_prg_crc(std::uint32_t prg_crc, std::span<const VerificationEntry> table)
{
    const auto hit = std::ranges::find(table, prg_crc, &VerificationEntry::prg_crc);
    return hit == table.end() ? nullptr : &*hit;
}

const VerificationEntry* find_verification_by_chr_crc(std::uint32_t chr_crc, std::span<const VerificationEntry> table)
{
    // Boards without CHR ROM carry 0, which must not read as a CHR match.
    const auto hit = std::ranges::find_if(
        table, [chr_crc](const VerificationEntry& entry) { return entry.chr_size != 0 && entry.chr_crc == chr_crc; });
    return hit == table.end() ? nullptr : &*hit;
}

DumpVerification verify_dump(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                             std::span<const VerificationEntry> table)
{
    DumpVerification result;
    if (prg.empty())
        return result;
    const std::uint32_t prg_crc = crc_of(prg);
    const std::uint32_t chr_crc = crc_of(chr);
    for (const VerificationEntry& entry : table) {
        if (entry.prg_crc != prg_crc || !prg_matches(entry, prg))
            continue;
        if (chr_matches(entry, chr, chr_crc))
            return {DumpMatch::Known, &entry};
        if (!result.entry)
            result = {DumpMatch::PrgOnly, &entry};
    }
    return result;
}

}  // namespace ziriri
