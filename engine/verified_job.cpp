#include "engine/verified_job.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <functional>

#include "device/device_link.h"
#include "device/device_ops.h"
#include "device/discovery.h"
#include "device/device_lock.h"
#include "engine/chip_size.h"
#include "engine/job_files.h"
#include "engine/rom_files.h"
#include "engine/setting_items.h"
#include "scripting/board_limits.h"

namespace ziriri {

namespace {

constexpr int kKiB = 1024;
// A dump's data that only the review reads: a read-back needs none of it.
constexpr std::uint32_t kNoWindowRead = 0xFFFFFFFF;

QString tr(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

QByteArray bytes_of(const std::vector<std::uint8_t>& data, std::size_t from = 0)
{
    if (from >= data.size())
        return {};
    return QByteArray(reinterpret_cast<const char*>(data.data() + from), static_cast<int>(data.size() - from));
}

// bytes over and over until size bytes; empty bytes give zeros.
QByteArray repeated(const QByteArray& bytes, int size)
{
    if (bytes.isEmpty())
        return QByteArray(size, '\0');
    QByteArray whole;
    whole.reserve(size);
    while (whole.size() < size)
        whole += bytes.left(size - whole.size());
    return whole;
}

QByteArray read_file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr std::int32_t kPrgBusStart = 0x8000;
constexpr std::uint32_t kPrgBusSize = 0x8000;

// Whether anything but 0xFF comes from the PRG bus, so a cartridge answers.
// An empty slot reads 0xFF everywhere.
bool bus_answers()
{
    if (device_ops.dev_cpu_read == nullptr)
        return false;
    std::vector<std::uint8_t> prg(kPrgBusSize);
    if (device_ops.dev_cpu_read(kPrgBusStart, prg.data(), kPrgBusSize) != kPrgBusSize)
        return false;
    return !std::all_of(prg.begin(), prg.end(), [](std::uint8_t b) { return b == 0xFF; });
}

// The lines of the interpreter's error report after its first one: the call
// stack and the locals.
class TraceFilter {
public:
    bool is_trace(const QString& text)
    {
        const QString line = text.trimmed();
        if (line == QLatin1String("CALLSTACK")) {
            inside_ = true;
            return true;
        }
        if (!inside_)
            return false;
        static const QRegularExpression local(QStringLiteral("^\\[[^\\]]*\\] "));
        if (line.startsWith(QLatin1String("*FUNCTION [")) || line == QLatin1String("LOCALS") ||
            local.match(line).hasMatch())
            return true;
        inside_ = false;
        return false;
    }

private:
    bool inside_ = false;
};

// The message of the last error report, e.g. "the index 'x' does not exist".
QString error_of(const QString& text)
{
    static const QRegularExpression report(QStringLiteral("AN ERROR HAS OCCURED \\[(.*)\\]"));
    const QRegularExpressionMatch match = report.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString volume_name(const std::string& mount_point)
{
    QString name = QFile::decodeName(mount_point.c_str());
    for (QChar& c : name) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return name;
}

namespace {

QString identity_of(const std::uint8_t* identity)
{
    const int value = identity[0] | identity[1] << 8;
    return QStringLiteral("0x%1/0x%2")
        .arg(QString::number(value, 16).rightJustified(4, QLatin1Char('0')),
             QString::number(identity[2], 16).rightJustified(2, QLatin1Char('0')));
}

QString fault_words(const VolumeReport& report)
{
    const QString file = QString::fromLatin1(report.bad_file != nullptr ? report.bad_file : kInfoFileName);
    switch (report.fault) {
    case FileFault::Missing:
        return tr("%1 is missing").arg(file);
    case FileFault::NotRegular:
        return tr("%1 is not a regular file (a link, a FIFO or a folder)").arg(file);
    case FileFault::WrongSize:
        return tr("%1 has a size that the device's file never has").arg(file);
    case FileFault::None:
        break;
    }
    return tr("%1 cannot be read").arg(file);
}

}  // namespace

QString refusal_of(const VolumeReport& report)
{
    const QString volume = volume_name(report.volume.mount_point);
    switch (report.verdict) {
    case VolumeVerdict::Qualifies:
        return {};
    case VolumeVerdict::NotRemovable:
        return tr("%1 is not the device: it is not a removable volume.").arg(volume);
    case VolumeVerdict::IdentityMismatch:
        return tr("%1 is not the device: its identity is %2, the device's is %3.")
            .arg(volume, identity_of(report.identity),
                 identity_of(std::array<std::uint8_t, 3>{kDeviceIdentity.value & 0xFF, kDeviceIdentity.value >> 8,
                                                         kDeviceIdentity.byte}
                                 .data()));
    case VolumeVerdict::NoIdentityFile:
    case VolumeVerdict::BadFile:
        return tr("%1 is not the device: %2.").arg(volume, fault_words(report));
    }
    return {};
}

bool lock_device(DeviceLock& lock, QString* message, QString* warning)
{
    const Discovery discovery = discover_device();
    if (discovery.outcome == DiscoveryOutcome::SeveralFound) {
        QStringList names;
        for (const VolumeReport& report : discovery.volumes)
            names << volume_name(report.volume.mount_point);
        *message = tr("More than one device is attached: %1. Name the one to use with --device.")
                       .arg(names.join(QStringLiteral(", ")));
        return false;
    }
    if (discovery.outcome != DiscoveryOutcome::Found) {
        // A place without the identity file is simply no device: the plain message says it.
        QStringList lines;
        for (const VolumeReport& report : discovery.volumes) {
            if (report.verdict != VolumeVerdict::NoIdentityFile)
                lines << refusal_of(report);
        }
        lines << tr("Can not open FC Ziriri.");
        *message = lines.join(QLatin1Char('\n'));
        return false;
    }
    if (lock.acquire(device_drive))
        return true;
    if (!lock.problem().empty()) {
        // A lock that cannot be made must not stop the user's work.
        *warning = tr("The device could not be locked against other programs (%1).")
                       .arg(QString::fromStdString(lock.problem()));
        return true;
    }
    const QString holder = lock.holder().empty() ? tr("another program") : QString::fromStdString(lock.holder());
    *message = tr("The device is in use by %1. Try again once it has finished.").arg(holder);
    return false;
}

bool hold_device_for_info(DeviceLock& lock, QString* refusal, QString* warning)
{
    QString message;
    if (lock_device(lock, &message, warning))
        return true;
    // A plain "not found" is Info's own report.
    if (message == tr("Can not open FC Ziriri."))
        return true;
    *refusal = message;
    return false;
}

QString device_used_line()
{
    return tr("Device: %1").arg(volume_name(device_drive));
}

// One run of the job on its thread (or the caller's); the verdict and its
// reason are gathered here and sent once.
class JobRun {
public:
    JobRun(VerifiedJob& job, FamicomThread& worker, const JobRequest& request,
           const std::atomic<bool>& cancel_requested)
        : job_(job), worker_(worker), request_(request), cancel_requested_(cancel_requested)
    {
    }

    bool run();
    const QString& reason() const { return reason_; }
    const QString& backup() const { return backup_; }
    const QString& note() const { return note_; }

private:
    enum class Lines { Log, Held };

    bool fail(const QString& message)
    {
        emit job_.log(message);
        reason_ = message;
        return false;
    }
    void log(const QString& message) { emit job_.log(message); }

    void forward(const QString& text);
    bool pass(int operation, Lines lines, std::vector<std::uint8_t>* data = nullptr);
    bool pass_failed();
    bool read_after_cancel(int operation, std::vector<std::uint8_t>* data);
    bool cancelled() const { return worker_.cancelled || cancel_requested_.load(); }
    bool check_files();
    bool check_board(int prg_size, int chr_size, int ram_size);
    bool check_flash_board(int prg_size, int chr_size);
    struct SizeLimit {
        int size;
        int max;
    };
    bool check_sizes(const QString& refusal, const std::array<SizeLimit, 3>& prg_chr_ram);
    bool take_device(DeviceLock& lock);

    bool dump();
    bool read_ram();
    bool write_ram();
    bool take_backup();
    bool tell_save_memory_after_cancel(const QByteArray& wanted);
    bool flash();
    bool tell_flash_left_unfinished();
    bool read_back_flash(const QByteArray& wanted, int prg_size, int chr_size);
    bool read_save_memory(QByteArray* bytes);
    bool refuse_blank(const QByteArray& bytes);
    bool refuse_blank_chips(const std::vector<std::uint8_t>& image);
    bool cut_to_chips(std::vector<std::uint8_t>& image);
    bool blank_bus_failed();
    bool save(const QByteArray& data);
    bool succeed_unchecked(const char* note);

    VerifiedJob& job_;
    FamicomThread& worker_;
    const JobRequest& request_;
    const std::atomic<bool>& cancel_requested_;
    QString reason_;
    QString backup_;
    // The backup holds a save memory that read blank, no earlier save.
    bool backup_blank_ = false;
    TraceFilter traces_;
    Lines lines_ = Lines::Log;
    QStringList held_;
    QString last_line_;
    QString last_error_;
    int verdict_ = 0;
    // A read after Cancel that tells what the cartridge now holds.
    bool ignore_cancel_ = false;
    // A success that skipped the second read or the read-back says so.
    QString note_;
    std::unique_ptr<QSaveFile> output_;
    BoardLimits limits_;
};

void JobRun::forward(const QString& text)
{
    if (traces_.is_trace(text)) {
        emit job_.details(text);
        return;
    }
    // The log says the reason once, in its own words; the interpreter's
    // report around it goes to the details with the call stack.
    const QString error = error_of(text);
    if (!error.isEmpty()) {
        last_error_ = error;
        emit job_.details(text);
    }
    const QString shown = error.isEmpty() ? text : error;
    last_line_ = shown.trimmed();
    if (lines_ == Lines::Held) {
        held_ << shown;
        if (error.isEmpty())
            emit job_.details(text);
        return;
    }
    emit job_.log(shown);
}

// One run of the worker. Held lines (a second read, a read-back) go to the
// details and reach the log only when that run fails.
bool JobRun::pass(int operation, Lines lines, std::vector<std::uint8_t>* data)
{
    if (!ignore_cancel_ && cancel_requested_.load())
        return fail(tr("Cancelled."));
    worker_.operation = operation;
    lines_ = lines;
    held_.clear();
    last_error_.clear();
    last_line_.clear();
    verdict_ = 0;
    worker_.run_here();
    lines_ = Lines::Log;
    if (data)
        *data = std::move(worker_.kept);
    if (verdict_ == 1 && (ignore_cancel_ || !cancel_requested_.load()))
        return true;
    return pass_failed();
}

// Runs a read once Cancel has stopped the job; a second Cancel stops it too.
// The job's reason stays the cancel.
bool JobRun::read_after_cancel(int operation, std::vector<std::uint8_t>* data)
{
    const QString reason = reason_;
    worker_.cancel_flag.store(0);
    ignore_cancel_ = true;
    const bool read = pass(operation, Lines::Held, data);
    ignore_cancel_ = false;
    reason_ = reason;
    return read;
}

bool JobRun::pass_failed()
{
    for (const QString& line : held_)
        emit job_.log(line);
    held_.clear();
    if (worker_.cancelled || (!ignore_cancel_ && cancel_requested_.load())) {
        if (last_error_ == tr("Cancelled.")) {
            reason_ = last_error_;
            return false;
        }
        return fail(tr("Cancelled."));
    }
    if (worker_.script_too_long)
        return fail(tr("The script ran too long without finishing and was stopped."));
    // A device that stopped answering is the reason, whatever the script
    // made of the missing bytes.
    if (worker_.device_fault)
        reason_ = tr("The device failed a request; the operation is incomplete.");
    else
        reason_ = !last_error_.isEmpty() ? last_error_ : last_line_;
    return false;
}

bool JobRun::check_files()
{
    const QString& path = request_.file_path;
    switch (request_.operation) {
    case DumpRom:
    case ReadRam: {
        if (const QString problem = output_file_problem(path); !problem.isEmpty())
            return fail(problem + QLatin1Char(' ') + tr("Nothing was read."));
        for (const QString& left : remove_abandoned_temporaries(path))
            log(tr("Removed %1, an empty temporary file that an interrupted run left.").arg(left));
        // The temporary file beside the output proves the folder takes it
        // before the cartridge is read.
        output_ = std::make_unique<QSaveFile>(path);
        if (!output_->open(QIODevice::WriteOnly))
            return fail(tr("Cannot write %1: %2. Nothing was read.").arg(path, output_->errorString()));
        return true;
    }
    case FlashRom:
    case WriteRam:
        if (const QString problem = input_file_problem(path); !problem.isEmpty())
            return fail(problem);
        return true;
    default:
        return fail(tr("Unknow operate."));
    }
}

// Sizes the board cannot have are refused before the device is touched: a
// dump would read mirrors, a flash would program a mix.
bool JobRun::check_board(int prg_size, int chr_size, int ram_size)
{
    limits_ = read_board_limits(&worker_);
    const BoardLimits& limits = limits_;
    if (!limits.found)
        return true;
    emit job_.identified(limits.name, limits.prg_max, limits.chr_max, limits.ram_max);
    return check_sizes(tr("The %1 board holds at most %2 of %3; %4 is more than it can have."),
                       {{{prg_size, limits.prg_max}, {chr_size, limits.chr_max}, {ram_size, limits.ram_max}}});
}

// Checked before anything is erased: a chip the image cannot go to would
// otherwise be found only after the PRG chip was erased.
bool JobRun::check_flash_board(int prg_size, int chr_size)
{
    const BoardLimits& limits = limits_;
    if (!limits.found)
        return true;
    return check_sizes(tr("The %1 flash board holds at most %2 of %3; %4 is more than it can have."),
                       {{{prg_size, limits.flash_prg_max}, {chr_size, limits.flash_chr_max}, {0, 0}}});
}

// refusal: %1 the board, %2 its limit, %3 the memory, %4 the size asked for.
bool JobRun::check_sizes(const QString& refusal, const std::array<SizeLimit, 3>& prg_chr_ram)
{
    // Saves inside mapper chips and EEPROMs are smaller than a KiB.
    const auto amount = [](int bytes) {
        return bytes % kKiB == 0 ? tr("%1 KiB").arg(bytes / kKiB) : tr("%1 bytes").arg(bytes);
    };
    const QString memories[] = {QStringLiteral("PRG"), QStringLiteral("CHR"), tr("save memory")};
    for (std::size_t i = 0; i < prg_chr_ram.size(); ++i) {
        const auto [size, max] = prg_chr_ram[i];
        if (size > max)
            return fail(refusal.arg(limits_.name, amount(max), memories[i], amount(size)));
    }
    return true;
}

bool JobRun::take_device(DeviceLock& lock)
{
    QString message;
    QString warning;
    const bool taken = lock_device(lock, &message, &warning);
    if (!warning.isEmpty())
        log(warning);
    if (!taken)
        return fail(message);
    log(device_used_line());
    return true;
}

bool JobRun::run()
{
    worker_.cancel_flag.store(cancel_requested_.load() ? 1 : 0);
    worker_.clear_cancel_on_run = false;
    worker_.keep_data = true;
    worker_.file_path = request_.file_path;
    worker_.script_path = request_.script_path;
    const JobSettings& s = request_.settings;
    worker_.mapper = s.mapper;
    worker_.mirroring = s.mirroring;
    worker_.prg_size = s.prg_size;
    worker_.chr_size = s.chr_size;
    worker_.ram_size = s.ram_size;
    worker_.adapter_mode = s.adapter_mode;
    worker_.prg_crc = s.prg_crc;
    worker_.window_signature = s.window_signature;
    worker_.nes2 = s.nes2;

    const QMetaObject::Connection lines =
        QObject::connect(&worker_, &FamicomThread::log, &job_, [this](const QString& text) { forward(text); },
                         Qt::DirectConnection);
    const QMetaObject::Connection progress = QObject::connect(
        &worker_, &FamicomThread::set_progress, &job_, [this](int done, int total) { emit job_.progress(done, total); },
        Qt::DirectConnection);
    const QMetaObject::Connection verdict = QObject::connect(
        &worker_, &FamicomThread::error, &job_, [this](int err) { verdict_ = err; }, Qt::DirectConnection);

    bool ok = false;
    switch (request_.operation) {
    case DumpRom:
        ok = dump();
        break;
    case ReadRam:
        ok = read_ram();
        break;
    case WriteRam:
        ok = write_ram();
        break;
    case FlashRom:
        ok = flash();
        break;
    default:
        ok = fail(tr("Unknow operate."));
        break;
    }
    QObject::disconnect(lines);
    QObject::disconnect(progress);
    QObject::disconnect(verdict);
    output_.reset();  // uncommitted: the temporary file goes, the old file stays
    worker_.keep_data = false;
    worker_.clear_cancel_on_run = true;
    std::vector<std::uint8_t>().swap(worker_.kept);
    return ok;
}

// Reads the save memory once, or twice and compares when the job verifies;
// a blank bus is refused after the first read.
bool JobRun::read_save_memory(QByteArray* bytes)
{
    std::vector<std::uint8_t> first;
    if (!pass(ReadRam, Lines::Log, &first))
        return false;
    *bytes = bytes_of(first);
    if (refuse_blank(*bytes))
        return false;
    if (!request_.verify)
        return true;
    std::vector<std::uint8_t> second;
    log(tr("Reading the save memory a second time to verify it."));
    if (!pass(ReadRam, Lines::Held, &second))
        return false;
    const ByteDifference difference = compare_bytes(*bytes, bytes_of(second));
    if (difference.count == 0) {
        log(tr("Both reads are identical."));
        return true;
    }
    log(tr("The two reads of the save memory differ in %1 of %2 bytes, the first at offset 0x%3.")
            .arg(difference.count)
            .arg(bytes->size())
            .arg(difference.first, 4, 16, QLatin1Char('0')));
    return fail(tr("A dirty contact or a wrong setting. No file was written."));
}

bool JobRun::refuse_blank(const QByteArray& bytes)
{
    if (request_.allow_blank || !all_erased(bytes))
        return false;
    fail(tr("no cartridge, or a blank chip"));
    log(tr("No file was written."));
    return true;
}

bool JobRun::save(const QByteArray& data)
{
    if (output_->write(data) == data.size() && output_->commit())
        return true;
    log(tr("Save file error."));
    return fail(tr("Could not write %1: %2.").arg(request_.file_path, output_->errorString()));
}

// A success without the second read or the read-back: the verdict says so.
bool JobRun::succeed_unchecked(const char* note)
{
    note_ = tr(note);
    return true;
}

// A first read that failed on a bus with nothing on it: the missing
// cartridge is the reason, whatever the script ran into.
bool JobRun::blank_bus_failed()
{
    if (request_.allow_blank || cancelled() || worker_.device_fault || bus_answers())
        return false;
    fail(tr("no cartridge, or a blank chip"));
    log(tr("No file was written."));
    return true;
}

bool JobRun::dump()
{
    if (!check_files() || !check_board(request_.settings.prg_size, request_.settings.chr_size, 0))
        return false;
    DeviceLock lock;
    if (!take_device(lock))
        return false;
    std::vector<std::uint8_t> image;
    if (!pass(DumpRom, Lines::Log, &image)) {
        blank_bus_failed();
        return false;
    }
    // The second read goes by the first one's signature: the first has moved
    // the banks, so the window no longer shows its power-on state.
    worker_.window_signature = worker_.dump_window_signature;
    if (refuse_blank_chips(image) || !cut_to_chips(image))
        return false;
    if (request_.verify) {
        std::vector<std::uint8_t> second;
        log(tr("Reading the cartridge a second time to verify the dump."));
        if (!pass(DumpRom, Lines::Held, &second))
            return false;
        const QStringList banks =
            differing_banks(bytes_of(image), bytes_of(second), worker_.prg_size, worker_.chr_size);
        if (!banks.isEmpty()) {
            log(tr("The two reads of the cartridge differ in:"));
            for (const QString& bank : banks)
                log(QStringLiteral("  ") + bank);
            return fail(tr("A dirty contact or a wrong setting. No file was written."));
        }
        log(tr("Both reads are identical."));
    }
    worker_.report_dump(image);
    if (!save(bytes_of(image)))
        return false;
    return request_.verify || succeed_unchecked(QT_TRANSLATE_NOOP("FamicomThread", "read once, not compared"));
}

// A PRG or CHR that reads one value throughout is no chip's contents.
bool JobRun::refuse_blank_chips(const std::vector<std::uint8_t>& image)
{
    if (request_.allow_blank)
        return false;
    const std::span<const std::uint8_t> prg(image.data() + kInesHeaderSize, static_cast<std::size_t>(worker_.prg_size));
    const std::span<const std::uint8_t> chr(prg.data() + prg.size(), static_cast<std::size_t>(worker_.chr_size));
    if (!all_blank(prg) && !all_blank(chr))
        return false;
    fail(tr("no cartridge, or a blank chip"));
    log(tr("No file was written."));
    return true;
}

// A chip smaller than what was read repeats in the data: the image keeps one
// copy, and the second read goes at that size. Sizes the user chose stay when
// asked to.
bool JobRun::cut_to_chips(std::vector<std::uint8_t>& image)
{
    const int read_prg = worker_.prg_size;
    const int read_chr = worker_.chr_size;
    const std::span<const std::uint8_t> prg(image.data() + kInesHeaderSize, static_cast<std::size_t>(read_prg));
    const std::span<const std::uint8_t> chr(prg.data() + prg.size(), static_cast<std::size_t>(read_chr));
    const auto chip_prg = static_cast<int>(repeat_period(prg, kPrgUnit));
    const auto chip_chr = static_cast<int>(repeat_period(chr, kChrUnit));
    const JobSettings& chosen = request_.settings;
    const bool measured = chosen.prg_size == kAutoSize || chosen.chr_size == kAutoSize;
    const auto keep = [&](int chosen_size, int chip_size, const QString& line, bool blank) {
        if (chosen_size == kAutoSize || chip_size == chosen_size)
            return chip_size;
        // A blank range dumped on purpose says nothing of the chip's size.
        if (request_.allow_blank && blank)
            return chosen_size;
        log(line.arg(chip_size / kKiB));
        if (!request_.keep_chosen_sizes)
            return chip_size;
        log(tr("The chosen size is kept, as asked."));
        return chosen_size;
    };
    const int prg_size =
        keep(chosen.prg_size, chip_prg, tr("PRG repeats every %1 KiB: the chip holds %1 KiB"), all_blank(prg));
    const int chr_size =
        keep(chosen.chr_size, chip_chr, tr("CHR repeats every %1 KiB: the chip holds %1 KiB"), all_blank(chr));
    if (measured)
        log(tr("Measured sizes: PRG %1 K, CHR %2 K.").arg(prg_size / kKiB).arg(chr_size / kKiB));
    if (prg_size == read_prg && chr_size == read_chr)
        return true;
    std::vector<std::uint8_t> cut(image.begin(), image.begin() + kInesHeaderSize + prg_size);
    cut.insert(cut.end(), chr.begin(), chr.begin() + chr_size);
    image.swap(cut);
    worker_.prg_size = prg_size;
    worker_.chr_size = chr_size;
    return true;
}

bool JobRun::read_ram()
{
    if (!check_files() || !check_board(0, 0, request_.settings.ram_size))
        return false;
    DeviceLock lock;
    if (!take_device(lock))
        return false;
    QByteArray bytes;
    if (!read_save_memory(&bytes) || !save(bytes))
        return false;
    return request_.verify || succeed_unchecked(QT_TRANSLATE_NOOP("FamicomThread", "read once, not compared"));
}

bool JobRun::write_ram()
{
    const int ram_size = request_.settings.ram_size;
    if (!check_files())
        return false;
    // A save of another size belongs to another cartridge or another
    // emulator's layout: writing part of it, or it and a remainder, would
    // leave a save no game wrote.
    const std::int64_t length = file_length(QFile::encodeName(request_.file_path).toStdString());
    if (length != ram_size)
        return fail(tr("%1 holds %2 bytes, but the save memory holds %3 bytes. Nothing was written.")
                        .arg(request_.file_path, QString::number(std::max<std::int64_t>(length, 0)),
                             QString::number(ram_size)));
    if (!check_board(0, 0, ram_size))
        return false;
    DeviceLock lock;
    if (!take_device(lock))
        return false;
    QFile file(request_.file_path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Could not read %1: %2.").arg(request_.file_path, file.errorString()));
    const QByteArray wanted = file.read(ram_size);
    if (wanted.size() != ram_size)
        return fail(tr("Could not read %1: %2.").arg(request_.file_path, file.errorString()));

    if (request_.backup && !take_backup())
        return false;

    const auto remind_backup = [&] {
        if (!backup_.isEmpty() && backup_blank_)
            log(tr("The copy of the blank save memory is in %1.").arg(backup_));
        else if (!backup_.isEmpty())
            log(tr("The earlier save memory is in %1.").arg(backup_));
        return false;
    };
    if (!pass(WriteRam, Lines::Log)) {
        if (cancelled())
            tell_save_memory_after_cancel(wanted);
        return remind_backup();
    }
    if (!request_.verify)
        return succeed_unchecked(QT_TRANSLATE_NOOP("FamicomThread", "not read back"));

    log(tr("Reading the save memory back to compare it with the file."));
    std::vector<std::uint8_t> after;
    if (!pass(ReadRam, Lines::Held, &after)) {
        if (cancelled())
            tell_save_memory_after_cancel(wanted);
        else
            log(tr("The save memory could not be read back; the write is not verified."));
        return remind_backup();
    }
    const ByteDifference difference = compare_bytes(bytes_of(after), wanted);
    if (difference.count != 0) {
        fail(tr("WRITE NOT VERIFIED: the save memory differs from %1 in %2 of %3 bytes, the first at offset 0x%4.")
                 .arg(request_.file_path, QString::number(difference.count), QString::number(ram_size),
                      QStringLiteral("%1").arg(difference.first, 4, 16, QLatin1Char('0'))));
        return remind_backup();
    }
    log(tr("The save memory holds what the file holds."));
    return true;
}

// Reads the save memory twice and keeps it beside the file. A blank read is
// kept too, but called what it is: no earlier save may be what it holds.
bool JobRun::take_backup()
{
    log(tr("Saving the cartridge's current save memory first."));
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> again;
    if (!pass(ReadRam, Lines::Log, &before) || !pass(ReadRam, Lines::Held, &again)) {
        log(tr("The current save memory could not be read. Nothing was written."));
        return false;
    }
    const ByteDifference difference = compare_bytes(bytes_of(before), bytes_of(again));
    if (difference.count != 0) {
        log(tr("The two reads of the current save memory differ in %1 of %2 bytes, the first at offset 0x%3: a "
               "dirty contact?")
                .arg(difference.count)
                .arg(before.size())
                .arg(difference.first, 4, 16, QLatin1Char('0')));
        return fail(tr("No faithful backup could be made. Nothing was written."));
    }
    const QString& named = request_.backup_as.isEmpty() ? request_.file_path : request_.backup_as;
    backup_ = store_backup(named, bytes_of(before), request_.backup_stamp);
    if (backup_.isEmpty())
        return fail(tr("The backup could not be stored beside %1. Nothing was written.").arg(named));
    backup_blank_ = all_erased(bytes_of(before));
    if (!backup_blank_) {
        log(tr("Backup of the earlier save memory: %1").arg(backup_));
        return true;
    }
    log(tr("The save memory reads blank (every byte 0xFF); its copy is in %1.").arg(backup_));
    log(bus_answers() ? tr("A cartridge answers on the PRG bus: its save memory is blank or not enabled.")
                      : tr("Nothing answers on the PRG bus either: the slot may be empty."));
    return true;
}

// After a Cancel of Write RAM: the write may have finished or stopped
// part-way. A read tells which.
bool JobRun::tell_save_memory_after_cancel(const QByteArray& wanted)
{
    log(tr("Reading the save memory to see what the cancelled write left."));
    std::vector<std::uint8_t> now;
    if (!read_after_cancel(ReadRam, &now)) {
        log(tr("The save memory could not be read: it may hold the earlier save, the new one or a mix of both."));
        return false;
    }
    const QByteArray held = bytes_of(now);
    const ByteDifference difference = compare_bytes(held, wanted);
    if (difference.count == 0)
        log(tr("The write was complete before the Cancel: the save memory holds what %1 holds.")
                .arg(request_.file_path));
    else if (!backup_.isEmpty() && held == read_file_bytes(backup_))
        log(tr("The save memory still holds the earlier save; nothing was changed."));
    else if (!backup_.isEmpty())
        log(tr("The save memory now holds a mix of the earlier save and the new one: %1 of %2 bytes differ from %3.")
                .arg(QString::number(difference.count), QString::number(wanted.size()), request_.file_path));
    else
        log(tr("The save memory differs from %3 in %1 of %2 bytes: the write stopped part-way.")
                .arg(QString::number(difference.count), QString::number(wanted.size()), request_.file_path));
    return true;
}

bool JobRun::flash()
{
    if (!check_files())
        return false;
    std::uint8_t header[kInesHeaderSize] = {};
    const std::string path = QFile::encodeName(request_.file_path).toStdString();
    if (file_read_at(path, header, kInesHeaderSize, 0) < static_cast<int>(kInesHeaderSize))
        return fail(QCoreApplication::translate("MainTab", "ROM file length error."));
    if (!ines_magic_ok(header))
        return fail(QCoreApplication::translate("MainTab", "ROM File format not suppor."));
    const auto prg_size = static_cast<int>(ines_prg_size(header));
    const auto chr_size = static_cast<int>(ines_chr_size(header));
    // Refused before the erase: a flash of it would leave the cartridge blank.
    if (prg_size == 0)
        return fail(tr("%1 holds no PRG: there is nothing to flash. The cartridge was not touched.")
                        .arg(request_.file_path));
    if (file_length(path) < std::int64_t{kInesHeaderSize} + prg_size + chr_size)
        return fail(tr("%1 is shorter than its header says (%2 KiB of PRG, %3 KiB of CHR). The cartridge was not "
                       "touched.")
                        .arg(request_.file_path, QString::number(prg_size / kKiB), QString::number(chr_size / kKiB)));
    if (!check_board(prg_size, chr_size, 0) || !check_flash_board(prg_size, chr_size))
        return false;
    // The image as it is now: what the read-back compares with.
    QFile file(request_.file_path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Could not read %1: %2.").arg(request_.file_path, file.errorString()));
    const QByteArray image = file.read(kInesHeaderSize + prg_size + chr_size);
    file.close();
    DeviceLock lock;
    if (!take_device(lock))
        return false;
    if (!pass(FlashRom, Lines::Log))
        return tell_flash_left_unfinished();
    if (!request_.verify)
        return succeed_unchecked(QT_TRANSLATE_NOOP("FamicomThread", "not read back"));
    return read_back_flash(image, prg_size, chr_size);
}

// A flash that stopped after its erase began leaves a cartridge that holds
// neither the old game nor the image: the user must know, and how to mend it.
bool JobRun::tell_flash_left_unfinished()
{
    switch (worker_.flash_stage) {
    case FamicomThread::Untouched:
        if (cancelled())
            log(tr("The cartridge was not changed."));
        break;
    case FamicomThread::Erasing:
        log(tr("The erase may have begun: the cartridge may now be blank or partly erased, and what it held before "
               "is gone. Flash the image again to restore a working cartridge."));
        break;
    case FamicomThread::Programming:
        log(tr("The cartridge was erased and holds only part of the image. Flash the image again to complete it."));
        break;
    }
    return false;
}

// The read-back is a dump through the same script, over the largest chips
// the board can have: a smaller image fills the chip in copies and a smaller
// chip repeats itself, so every copy, the bank the board starts from
// included, must hold the image. A read-back that differs is taken again:
// when the two disagree, the contact is at fault, not the flash.
bool JobRun::read_back_flash(const QByteArray& image, int prg_size, int chr_size)
{
    constexpr int kHeader = static_cast<int>(kInesHeaderSize);
    const int read_prg = limits_.found ? std::max(prg_size, limits_.prg_max) : prg_size;
    const int read_chr = chr_size > 0 && limits_.found ? std::max(chr_size, limits_.chr_max) : chr_size;
    const QByteArray wanted = QByteArray(kHeader, '\0') + repeated(image.mid(kHeader, prg_size), read_prg) +
                              repeated(image.mid(kHeader + prg_size, chr_size), read_chr);
    log(tr("Reading the cartridge back to compare it with the image."));
    worker_.prg_size = read_prg;
    worker_.chr_size = read_chr;
    worker_.window_signature = kNoWindowRead;
    std::vector<std::uint8_t> after;
    if (!pass(DumpRom, Lines::Held, &after)) {
        log(tr("The cartridge could not be read back; the flash is not verified."));
        return false;
    }
    const QStringList banks = differing_banks(wanted, bytes_of(after), read_prg, read_chr);
    if (banks.isEmpty()) {
        log(tr("The cartridge holds the image."));
        return true;
    }
    log(tr("Reading the cartridge back a second time: the first read-back differs from the image."));
    std::vector<std::uint8_t> again;
    if (!pass(DumpRom, Lines::Held, &again)) {
        log(tr("The cartridge could not be read back; the flash is not verified."));
        return false;
    }
    const QStringList unstable = differing_banks(bytes_of(after), bytes_of(again), read_prg, read_chr);
    if (!unstable.isEmpty()) {
        log(tr("The two read-backs disagree in:"));
        for (const QString& bank : unstable)
            log(QStringLiteral("  ") + bank);
        return fail(tr("FLASH NOT VERIFIED: the reads disagree, a dirty contact? Clean the contacts and flash "
                       "again."));
    }
    log(tr("The cartridge differs from the image in:"));
    for (const QString& bank : banks)
        log(QStringLiteral("  ") + bank);
    return fail(tr("FLASH NOT VERIFIED: the cartridge does not hold the image."));
}

VerifiedJob::VerifiedJob(QObject* parent) : QObject(parent), worker_(std::make_unique<FamicomThread>()) {}

VerifiedJob::~VerifiedJob()
{
    cancel();
    wait();
}

void VerifiedJob::start(const JobRequest& request)
{
    if (running_.exchange(true))
        return;
    wait();
    cancel_requested_ = false;
    thread_ = std::make_unique<std::thread>([this, request] { run(request); });
}

bool VerifiedJob::execute(const JobRequest& request)
{
    if (running_.exchange(true))
        return false;
    cancel_requested_ = false;
    return run(request);
}

bool VerifiedJob::running() const
{
    return running_.load();
}

void VerifiedJob::wait()
{
    if (thread_ && thread_->joinable() && thread_->get_id() != std::this_thread::get_id())
        thread_->join();
}

QString VerifiedJob::backup_path() const
{
    return backup_path_;
}

std::uint32_t VerifiedJob::dump_window_signature() const
{
    return dump_window_signature_;
}

void VerifiedJob::cancel()
{
    cancel_requested_ = true;
    worker_->canceled();
}

bool VerifiedJob::run(const JobRequest& request)
{
    bool ok = false;
    QString reason;
    QString note;
    {
        JobRun job_run(*this, *worker_, request, cancel_requested_);
        ok = job_run.run();
        backup_path_ = job_run.backup();
        reason = job_run.reason();
        note = job_run.note();
    }
    // The run's reads and copies are freed; their pages go back to the
    // system instead of staying with a program that may idle for hours.
    malloc_trim(0);
    if (request.operation == DumpRom)
        dump_window_signature_ = worker_->dump_window_signature;
    emit progress(1, 1);
    // Idle before the verdict goes out, so a receiver may start the next job.
    running_ = false;
    emit done(ok, ok ? note : reason);
    return ok;
}

}  // namespace ziriri
