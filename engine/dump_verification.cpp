#include "engine/dump_verification.h"

#include <QCoreApplication>

#include "engine/rom_files.h"

#include <algorithm>

namespace ziriri {

namespace {

constexpr std::size_t kSmallestPrg = 16384;
constexpr std::size_t kSmallestChr = 8192;

// A size set too large reads a smaller chip several times over: the shortest
// prefix, halving down to the smallest unit, of which the bytes are copies.
std::span<const std::uint8_t> without_mirrors(std::span<const std::uint8_t> bytes, std::size_t smallest)
{
    while (bytes.size() >= 2 * smallest && bytes.size() % 2 == 0) {
        const std::size_t half = bytes.size() / 2;
        if (!std::equal(bytes.begin(), bytes.begin() + half, bytes.begin() + half))
            break;
        bytes = bytes.first(half);
    }
    return bytes;
}

QString name_of(const VerificationEntry* entry)
{
    return QString::fromUtf16(entry->name);
}

std::uint32_t crc_of(std::span<const std::uint8_t> bytes)
{
    return crc32_of(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Catalogue rows carry CRC-32 and sizes only, no SHA-1.
bool row_matches(const CartridgeIndexEntry& row, std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr)
{
    return row.prg_size != 0 && row.prg_size == prg.size() && row.chr_size == chr.size() &&
           row.prg_crc == crc_of(prg) && row.chr_crc == crc_of(chr);
}

const CartridgeIndexEntry* matching_row(const CatalogueRows& rows, std::span<const std::uint8_t> prg,
                                        std::span<const std::uint8_t> chr)
{
    for (const std::span<const CartridgeIndexEntry> table : {rows.builtin, rows.user}) {
        const auto hit =
            std::ranges::find_if(table, [&](const CartridgeIndexEntry& row) { return row_matches(row, prg, chr); });
        if (hit != table.end())
            return &*hit;
    }
    return nullptr;
}

QString verified(const QString& name)
{
    return QCoreApplication::translate("FamicomThread", "Verified: %1 (PRG and CHR match a known dump).").arg(name);
}

QString differs_from_identified(const CartridgeIndexEntry& row, std::span<const std::uint8_t> prg,
                                std::span<const std::uint8_t> chr)
{
    const QString name = QString::fromUtf16(row.name);
    if (row.prg_size != prg.size() || row.chr_size != chr.size())
        return QCoreApplication::translate("FamicomThread",
                                           "Warning: the dump differs from %1, the cartridge Info identified: its "
                                           "sizes do not fit (it has %2 KB PRG and %3 KB CHR).")
            .arg(name, QString::number(row.prg_size / 1024), QString::number(row.chr_size / 1024));
    if (row.prg_crc == crc_of(prg))
        return QCoreApplication::translate("FamicomThread",
                                           "Warning: the dump differs from %1, the cartridge Info identified: the "
                                           "PRG matches, the CHR does not.")
            .arg(name);
    return QCoreApplication::translate("FamicomThread",
                                       "Warning: the dump differs from %1, the cartridge Info identified: the PRG "
                                       "does not match (a bad contact, a wrong setting or another cartridge).")
        .arg(name);
}

}  // namespace

QString dump_verification_line(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                               std::span<const VerificationEntry> table, const CatalogueRows& rows)
{
    const DumpVerification whole = verify_dump(prg, chr, table);
    if (whole.match == DumpMatch::Known)
        return verified(name_of(whole.entry));
    if (const CartridgeIndexEntry* row = matching_row(rows, prg, chr))
        return verified(QString::fromUtf16(row->name));
    if (rows.identified && rows.identified->prg_size != 0)
        return differs_from_identified(*rows.identified, prg, chr);

    const std::span<const std::uint8_t> prg_part = without_mirrors(prg, kSmallestPrg);
    const std::span<const std::uint8_t> chr_part = without_mirrors(chr, kSmallestChr);
    DumpVerification reduced;
    if (prg_part.size() != prg.size() || chr_part.size() != chr.size())
        reduced = verify_dump(prg_part, chr_part, table);
    const bool sizes_wrong =
        reduced.match == DumpMatch::Known || (reduced.match == DumpMatch::PrgOnly && whole.match == DumpMatch::Unknown);
    if (sizes_wrong)
        return QCoreApplication::translate("FamicomThread",
                                           "Warning: the PRG matches %1, but the sizes do not (it "
                                           "has %2 KB PRG and %3 KB CHR): a likely wrong setting.")
            .arg(name_of(reduced.entry), QString::number(reduced.entry->prg_size / 1024),
                 QString::number(reduced.entry->chr_size / 1024));
    if (whole.match == DumpMatch::PrgOnly)
        return QCoreApplication::translate("FamicomThread",
                                           "Warning: the PRG matches %1, but the CHR does not: a "
                                           "likely bad dump or wrong settings.")
            .arg(name_of(whole.entry));
    return QCoreApplication::translate("FamicomThread", "This dump is not in the cartridge list.");
}

}  // namespace ziriri
