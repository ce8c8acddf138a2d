#include "catalogue/user_catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace ziriri {

namespace {

constexpr int kColumnCount = 9;
constexpr int kHexWidth = 8;

const char kFileHeader[] =
    "# Your own cartridge rows: window signatures learned from your dumps or added by ziriri-signature.\n"
    "# name\tmirroring\tsave_flag\tprg_crc\tprg_size\tchr_crc\tchr_size\twindow_crc\tmapper\n";

QString hex(std::uint32_t value)
{
    return QStringLiteral("%1").arg(value, kHexWidth, 16, QLatin1Char('0')).toUpper();
}

// What a row may hold: a title that prints as it is, and values that a
// cartridge can have.
constexpr int kMaxNameLength = 200;
constexpr std::uint32_t kMaxMirroring = 4;
constexpr std::uint32_t kMaxMapper = 4095;
constexpr std::uint32_t kPrgUnit = 8 * 1024;
constexpr std::uint32_t kChrUnit = 1024;
constexpr std::uint32_t kMaxChipSize = 16 * 1024 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

bool number_field(const QString& text, int base, std::uint32_t* value)
{
    bool ok = false;
    *value = text.toUInt(&ok, base);
    return ok;
}

// Control and format characters (terminal escapes, bidirectional overrides)
// would reach the console as they are.
bool printable_name(const QString& name)
{
    return std::ranges::all_of(name, [](QChar c) { return c.isPrint(); });
}

// Why the row cannot be a cartridge's, or empty.
QString row_problem(const QString& name, const CartridgeIndexEntry& row)
{
    if (name.size() > kMaxNameLength)
        return tr("the name is longer than %1 characters").arg(kMaxNameLength);
    if (!printable_name(name))
        return tr("the name holds control characters");
    if (row.mirroring > kMaxMirroring)
        return tr("mirroring %1 is not 0 to 4").arg(row.mirroring);
    if (row.save_flag > 1)
        return tr("the save flag %1 is not 0 or 1").arg(row.save_flag);
    if (row.prg_size == 0 || row.prg_size > kMaxChipSize || row.prg_size % kPrgUnit != 0)
        return tr("the PRG size %1 is not a whole number of 8 KiB up to 16 MiB").arg(row.prg_size);
    if (row.chr_size > kMaxChipSize || row.chr_size % kChrUnit != 0)
        return tr("the CHR size %1 is not a whole number of KiB up to 16 MiB").arg(row.chr_size);
    if (row.mapper > kMaxMapper)
        return tr("mapper %1 is above 4095").arg(row.mapper);
    return {};
}

// One TSV line in the index's columns; the reason when it is not one.
QString parse_row(const QString& line, QString* name, CartridgeIndexEntry* row)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != kColumnCount)
        return tr("%1 columns instead of %2").arg(fields.size()).arg(kColumnCount);
    if (fields[0].isEmpty())
        return tr("the name is empty");
    *name = fields[0];
    const bool numbers =
        number_field(fields[1], 10, &row->mirroring) && number_field(fields[2], 10, &row->save_flag) &&
        number_field(fields[3], 16, &row->prg_crc) && number_field(fields[4], 10, &row->prg_size) &&
        number_field(fields[5], 16, &row->chr_crc) && number_field(fields[6], 10, &row->chr_size) &&
        number_field(fields[7], 16, &row->window_crc) && number_field(fields[8], 10, &row->mapper);
    if (!numbers)
        return tr("a number column holds something else");
    return row_problem(*name, *row);
}

QString row_text(const CartridgeIndexEntry& row)
{
    return QStringList{QString::fromUtf16(row.name),
                       QString::number(row.mirroring),
                       QString::number(row.save_flag),
                       hex(row.prg_crc),
                       QString::number(row.prg_size),
                       hex(row.chr_crc),
                       QString::number(row.chr_size),
                       hex(row.window_crc),
                       QString::number(row.mapper)}
        .join(QLatin1Char('\t'));
}

}  // namespace

QString UserCatalogue::default_path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ziriri/catalogue.tsv");
}

bool UserCatalogue::load(const QString& path, QString* error)
{
    names_.clear();
    entries_.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString name;
        CartridgeIndexEntry row{};
        if (const QString problem = parse_row(line, &name, &row); !problem.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1:%2: %3").arg(path, QString::number(number), problem);
            names_.clear();
            entries_.clear();
            return false;
        }
        const std::u16string text = name.toStdU16String();
        row.name = text.c_str();
        add(row);
    }
    return true;
}

bool UserCatalogue::save(const QString& path) const
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << kFileHeader;
    for (const CartridgeIndexEntry& row : entries_)
        out << row_text(row) << '\n';
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

bool UserCatalogue::contains_signature(std::uint32_t window_crc) const
{
    return std::ranges::find(entries_, window_crc, &CartridgeIndexEntry::window_crc) != entries_.end();
}

bool UserCatalogue::add(const CartridgeIndexEntry& row)
{
    if (row.prg_size == 0 || !row.name)
        return false;
    const bool present = std::ranges::any_of(entries_, [&row](const CartridgeIndexEntry& entry) {
        return entry.window_crc == row.window_crc && entry.prg_crc == row.prg_crc;
    });
    if (present)
        return false;
    names_.emplace_back(row.name);
    CartridgeIndexEntry stored = row;
    stored.name = names_.back().c_str();
    entries_.push_back(stored);
    return true;
}

int UserCatalogue::merge(const UserCatalogue& other)
{
    int added = 0;
    for (const CartridgeIndexEntry& row : other.entries())
        added += add(row) ? 1 : 0;
    return added;
}

UserCatalogue load_user_catalogue()
{
    UserCatalogue catalogue;
    if (!catalogue.load(UserCatalogue::default_path()))
        return {};
    return catalogue;
}

CatalogueTransfer export_user_catalogue(const QString& target, int* rows)
{
    UserCatalogue catalogue;
    if (!catalogue.load(UserCatalogue::default_path()))
        return CatalogueTransfer::CannotRead;
    if (rows)
        *rows = static_cast<int>(catalogue.entries().size());
    return catalogue.save(target) ? CatalogueTransfer::Done : CatalogueTransfer::CannotWrite;
}

CatalogueTransfer import_user_catalogue(const QString& source, int* added, QString* error)
{
    if (!QFileInfo::exists(source))
        return CatalogueTransfer::CannotRead;
    UserCatalogue incoming;
    if (!incoming.load(source, error))
        return CatalogueTransfer::Malformed;
    UserCatalogue catalogue;
    if (!catalogue.load(UserCatalogue::default_path(), error))
        return CatalogueTransfer::Malformed;
    const int count = catalogue.merge(incoming);
    if (added)
        *added = count;
    if (count == 0)
        return CatalogueTransfer::Done;
    return catalogue.save(UserCatalogue::default_path()) ? CatalogueTransfer::Done : CatalogueTransfer::CannotWrite;
}

}  // namespace ziriri
