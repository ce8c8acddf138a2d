#include "engine/dump_verification.h"

#include <QCoreApplication>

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

}  // namespace

QString dump_verification_line(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                               std::span<const VerificationEntry> table)
{
    const DumpVerification whole = verify_dump(prg, chr, table);
    if (whole.match == DumpMatch::Known)
        return QCoreApplication::translate("FamicomThread", "Verified: %1 (PRG and CHR match a known dump).")
            .arg(name_of(whole.entry));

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
            .arg(name_of(reduced.entry))
            .arg(reduced.entry->prg_size / 1024)
            .arg(reduced.entry->chr_size / 1024);
    if (whole.match == DumpMatch::PrgOnly)
        return QCoreApplication::translate("FamicomThread",
                                           "Warning: the PRG matches %1, but the CHR does not: a "
                                           "likely bad dump or wrong settings.")
            .arg(name_of(whole.entry));
    return QCoreApplication::translate("FamicomThread", "This dump is not in the cartridge list.");
}

}  // namespace ziriri
