#include "catalogue/dump_review.h"

#include <QCoreApplication>

#include <algorithm>
#include <span>

#include "catalogue/cartridge_catalogue.h"
#include "catalogue/mapper_boards.h"
#include "catalogue/nes2_header.h"
#include "catalogue/power_on_window.h"
#include "catalogue/user_catalogue.h"
#include "catalogue/verification_table.h"
#include "engine/dump_verification.h"
#include "engine/rom_files.h"

namespace ziriri {

namespace {

constexpr int kMirroringVertical = 0;
constexpr int kMirroringHorizontal = 1;
constexpr int kMirroringAuto = 3;
constexpr int kMirroringFourScreen = 4;
// The usual CHR-RAM of a board without CHR ROM, when nothing says otherwise.
constexpr std::uint32_t kDefaultChrRam = 8192;

QString tr(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

// What goes into the header.
struct HeaderFacts {
    int mapper = 0;
    int mirroring = kMirroringAuto;
    int battery = 0;  // nonzero sets the battery bit
    Nes2Facts nes2;
};

HeaderFacts facts_of_job(const DumpJob& job)
{
    HeaderFacts facts{job.mapper, job.mirroring, job.ram_size, {}};
    facts.nes2.prg_nvram = static_cast<std::uint32_t>(job.ram_size);
    facts.nes2.chr_ram = job.chr_size == 0 ? kDefaultChrRam : 0;
    return facts;
}

HeaderFacts facts_of_listing(const VerificationEntry& listed, const DumpJob& job)
{
    HeaderFacts facts;
    facts.mapper = listed.mapper == kUnknownMapper ? job.mapper : listed.mapper;
    facts.mirroring = static_cast<int>(listed.mirroring);
    facts.battery = static_cast<int>(listed.battery_size);
    facts.nes2 = {listed.submapper, listed.work_ram_size, listed.battery_size, listed.chr_ram_size};
    return facts;
}

QString mirroring_text(int mirroring)
{
    switch (mirroring) {
    case kMirroringVertical:
        return tr("vertical mirroring");
    case kMirroringHorizontal:
        return tr("horizontal mirroring");
    case kMirroringFourScreen:
        return tr("four-screen");
    default:
        return tr("mirroring set by the mapper");
    }
}

QString battery_text(int battery)
{
    return battery ? tr("battery-backed save memory (%1 bytes)").arg(battery) : tr("no battery");
}

void report_listing(QStringList& lines, const VerificationEntry& listed, const HeaderFacts& facts, const DumpJob& job)
{
    lines << tr("The cartridge list knows this dump: board %1, mapper %2, %3, %4; the header says so.")
                 .arg(QString::fromUtf16(listed.board), mapper_label(facts.mapper), mirroring_text(facts.mirroring),
                      battery_text(facts.battery));
    if (listed.mapper != kUnknownMapper && listed.mapper != job.mapper)
        lines << tr("The board differs from the settings: the list has mapper %1, the dump ran mapper %2.")
                     .arg(mapper_label(listed.mapper), mapper_label(job.mapper));
    if (facts.mirroring != kMirroringAuto && facts.mirroring != job.mirroring)
        lines << tr("The mirroring differs from the settings: the list has %1.").arg(mirroring_text(facts.mirroring));
    if ((job.ram_size != 0) != (listed.battery_size != 0) ||
        (job.ram_size != 0 && static_cast<std::uint32_t>(job.ram_size) != listed.battery_size))
        lines << tr("The save memory differs from the settings (%1 bytes): the list has %2.")
                     .arg(job.ram_size)
                     .arg(battery_text(facts.battery));
}

// The device cannot sense mirroring or a battery: where neither the settings
// nor a list says, the header's bits are guesses, and the log says so.
void name_guesses(QStringList& lines, const DumpJob& job)
{
    if (job.mirroring == kMirroringAuto)
        lines << tr("The header's mirroring is a guess (horizontal): the device cannot sense it. A board whose "
                    "mapper sets the mirroring needs nothing; for another, set the mirroring (settings panel, or "
                    "--mirroring vertical) and dump again.");
    if (job.ram_size == 0)
        lines << tr("The header's battery bit is a guess (none): the device cannot sense a battery. For a "
                    "cartridge that keeps saves, choose its save memory size (settings panel, or --ram) and dump "
                    "again.");
}

void write_header(std::uint8_t* image, const DumpJob& job, const HeaderFacts& facts)
{
    write_ines_header(image, job.prg_size, job.chr_size, facts.mapper, facts.mirroring, facts.battery);
    const auto prg_size = static_cast<std::uint32_t>(job.prg_size);
    const auto chr_size = static_cast<std::uint32_t>(job.chr_size);
    const auto mapper = static_cast<std::uint32_t>(facts.mapper);
    if (job.nes2 || !ines_can_state(prg_size, chr_size, mapper))
        make_nes2_header(image, prg_size, chr_size, mapper, facts.nes2);
}

// The row a signature names, as Info finds it: the built-in rows first
// (a placeholder there names nothing), then the user's.
const CartridgeIndexEntry* identified_row(std::uint32_t signature, const UserCatalogue& user)
{
    if (signature == 0)
        return nullptr;
    for (const std::span<const CartridgeIndexEntry> table : {cartridge_index(), user.entries()}) {
        const auto hit = std::ranges::find(table, signature, &CartridgeIndexEntry::window_crc);
        if (hit != table.end() && hit->prg_size != 0)
            return &*hit;
    }
    return nullptr;
}

bool worth_learning(std::uint32_t signature, const CartridgeIndexEntry* identified)
{
    return signature != 0 && signature != kBlankWindowSignature && signature != kZeroWindowSignature && !identified;
}

void learn_signature(QStringList& lines, UserCatalogue& user, const VerificationEntry& listed,
                     const HeaderFacts& facts, std::uint32_t signature)
{
    const CartridgeIndexEntry row{listed.name,
                                  static_cast<std::uint32_t>(facts.mirroring),
                                  listed.battery_size != 0 ? 1u : 0u,
                                  listed.prg_crc,
                                  listed.prg_size,
                                  listed.chr_crc,
                                  listed.chr_size,
                                  signature,
                                  static_cast<std::uint32_t>(facts.mapper)};
    if (!user.add(row))
        return;
    const QString path = UserCatalogue::default_path();
    if (!user.save(path)) {
        lines << tr("Could not record the window signature in %1.").arg(path);
        return;
    }
    lines << tr("Learned: window signature %1 now identifies %2 (in %3).")
                 .arg(QString::number(signature, 16), QString::fromUtf16(listed.name), path);
}

}  // namespace

QStringList review_dump(std::uint8_t* image, const DumpJob& job, std::span<const VerificationEntry> table)
{
    const std::span<const std::uint8_t> prg(image + kInesHeaderSize, static_cast<std::size_t>(job.prg_size));
    const std::span<const std::uint8_t> chr(prg.data() + prg.size(), static_cast<std::size_t>(job.chr_size));
    // A file that cannot be read is never written over with the new row alone.
    UserCatalogue user;
    const bool user_readable = user.load(UserCatalogue::default_path());
    const CartridgeIndexEntry* identified = identified_row(job.window_signature, user);

    QStringList lines;
    lines << dump_verification_line(prg, chr, table, {cartridge_index(), user.entries(), identified});

    const DumpVerification listing = verify_dump(prg, chr, table);
    if (listing.match != DumpMatch::Known) {
        write_header(image, job, facts_of_job(job));
        if (!identified)
            name_guesses(lines, job);
        return lines;
    }
    const VerificationEntry& listed = *listing.entry;
    const HeaderFacts facts = facts_of_listing(listed, job);
    write_header(image, job, facts);
    report_listing(lines, listed, facts, job);
    if (user_readable && worth_learning(job.window_signature, identified))
        learn_signature(lines, user, listed, facts, job.window_signature);
    return lines;
}

}  // namespace ziriri
