#include "ui/job_progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <utility>

namespace ziriri {

namespace {

// Rate and time left only once a job has moved data this long: a short
// stretch would show noise.
constexpr std::int64_t kLongPhaseMs = 3000;
constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kKiB = 1024;

enum class Kind { Read, Write, Wait };

struct PhaseLine {
    bool worker;          // the job's log line is translated as FamicomThread, else QObject
    const char* line;
    const char* phase;    // the bar's word for it, context MainTab
    const char* verify;   // the word when it reads a second time or back
    const char* backup;   // the word when it reads the save kept before a write
    Kind kind;
};

constexpr PhaseLine kPhaseLines[] = {
    {false, QT_TRANSLATE_NOOP("QObject", "Start dump PRG..."), QT_TRANSLATE_NOOP("MainTab", "Dump PRG"),
     QT_TRANSLATE_NOOP("MainTab", "Verify PRG"), nullptr, Kind::Read},
    {false, QT_TRANSLATE_NOOP("QObject", "Start dump CHR..."), QT_TRANSLATE_NOOP("MainTab", "Dump CHR"),
     QT_TRANSLATE_NOOP("MainTab", "Verify CHR"), nullptr, Kind::Read},
    {false, QT_TRANSLATE_NOOP("QObject", "Start erase PRG..."), QT_TRANSLATE_NOOP("MainTab", "Erase PRG"),
     nullptr, nullptr, Kind::Wait},
    {false, QT_TRANSLATE_NOOP("QObject", "Start erase CHR..."), QT_TRANSLATE_NOOP("MainTab", "Erase CHR"),
     nullptr, nullptr, Kind::Wait},
    {false, QT_TRANSLATE_NOOP("QObject", "Start flash PRG..."), QT_TRANSLATE_NOOP("MainTab", "Flash PRG"),
     nullptr, nullptr, Kind::Write},
    {false, QT_TRANSLATE_NOOP("QObject", "Start flash CHR..."), QT_TRANSLATE_NOOP("MainTab", "Flash CHR"),
     nullptr, nullptr, Kind::Write},
    {false, QT_TRANSLATE_NOOP("QObject", "Start read SRAM..."), QT_TRANSLATE_NOOP("MainTab", "Read RAM"),
     QT_TRANSLATE_NOOP("MainTab", "Verify RAM"), QT_TRANSLATE_NOOP("MainTab", "Back up RAM"), Kind::Read},
    {false, QT_TRANSLATE_NOOP("QObject", "Start write SRAM..."), QT_TRANSLATE_NOOP("MainTab", "Write RAM"),
     nullptr, nullptr, Kind::Write},
    {true, QT_TRANSLATE_NOOP("FamicomThread", "Measuring the PRG and CHR sizes on the cartridge..."),
     QT_TRANSLATE_NOOP("MainTab", "Measuring sizes"), nullptr, nullptr, Kind::Wait},
};

// Lines after which the reads of the job read again what they read before,
// or read what a write put there.
constexpr const char* kVerifyLines[] = {
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the cartridge a second time to verify the dump."),
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the save memory a second time to verify it."),
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the cartridge back to compare it with the image."),
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the save memory back to compare it with the file."),
};

QString tr(const char* text)
{
    return QCoreApplication::translate("MainTab", text);
}

QString worker_text(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

}  // namespace

int percent_of(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
}

void JobProgress::begin(const QString& phase, std::int64_t now_ms, std::vector<std::int64_t> plan)
{
    finished_ = false;
    pass_ = Pass::First;
    done_ = 0;
    total_ = 0;
    earlier_moved_ = 0;
    earlier_span_ms_ = 0;
    plan_ = std::move(plan);
    transfer_phases_ = 0;
    job_start_ms_ = now_ms;
    start_phase(phase, false, false, now_ms);
}

bool JobProgress::phase_line(const QString& line, std::int64_t now_ms)
{
    for (const char* verify : kVerifyLines) {
        if (line == worker_text(verify)) {
            pass_ = Pass::Verify;
            return false;
        }
    }
    if (line == worker_text("Saving the cartridge's current save memory first.")) {
        pass_ = Pass::Backup;
        return false;
    }
    for (const PhaseLine& entry : kPhaseLines) {
        const QString text =
            entry.worker ? worker_text(entry.line) : QCoreApplication::translate("QObject", entry.line);
        if (line != text)
            continue;
        const char* word = entry.phase;
        if (entry.kind == Kind::Read && pass_ == Pass::Verify && entry.verify)
            word = entry.verify;
        else if (entry.kind == Kind::Read && pass_ == Pass::Backup && entry.backup)
            word = entry.backup;
        // A write ends the backup: the reads after it check what it wrote.
        if (entry.kind == Kind::Write)
            pass_ = Pass::First;
        start_phase(tr(word), entry.kind == Kind::Wait, entry.kind != Kind::Wait, now_ms);
        return true;
    }
    return false;
}

void JobProgress::update(std::int64_t done, std::int64_t total, std::int64_t now_ms)
{
    if (total <= 0) {
        // A wait counts seconds; the job may have begun it before its phase line arrived.
        busy_ = true;
        waited_s_ = std::max<std::int64_t>(0, done);
        return;
    }
    busy_ = false;
    done_ = done;
    total_ = total;
    if (first_done_ < 0) {
        first_done_ = done;
        first_ms_ = now_ms;
    }
    last_ms_ = now_ms;
}

void JobProgress::succeed()
{
    finished_ = true;
    busy_ = false;
}

void JobProgress::start_phase(const QString& phase, bool busy, bool transfer, std::int64_t now_ms)
{
    if (first_done_ >= 0 && done_ > first_done_) {
        earlier_moved_ += done_ - first_done_;
        earlier_span_ms_ += last_ms_ - first_ms_;
    }
    if (transfer)
        ++transfer_phases_;
    phase_ = phase;
    busy_ = busy;
    phase_start_ms_ = now_ms;
    waited_s_ = 0;
    done_ = 0;
    total_ = 0;
    first_done_ = -1;
    first_ms_ = now_ms;
    last_ms_ = now_ms;
}

// The bytes of the planned transfer phases still to come; 0 when the plan
// is unknown or used up.
std::int64_t JobProgress::bytes_after_this_phase() const
{
    const auto from = static_cast<std::size_t>(std::max(transfer_phases_, 0));
    if (from >= plan_.size())
        return 0;
    return std::accumulate(plan_.begin() + static_cast<std::ptrdiff_t>(from), plan_.end(), std::int64_t{0});
}

ProgressView JobProgress::view(std::int64_t now_ms) const
{
    if (finished_)
        return {1, 1, tr("Done") + QStringLiteral(" 100%")};
    if (busy_) {
        const std::int64_t seconds =
            std::max(waited_s_, std::max<std::int64_t>(0, now_ms - phase_start_ms_) / kMsPerSecond);
        return {0, 0, tr("%1: waiting %2 s").arg(phase_).arg(seconds)};
    }
    const int percent = percent_of(done_, total_);
    ProgressView view{100, percent, QStringLiteral("%1 %2%").arg(phase_).arg(percent)};
    const bool reported = first_done_ >= 0;
    const std::int64_t moved = earlier_moved_ + (reported ? done_ - first_done_ : 0);
    const std::int64_t span_ms = earlier_span_ms_ + (reported ? last_ms_ - first_ms_ : 0);
    if (now_ms - job_start_ms_ < kLongPhaseMs || span_ms <= 0 || moved <= 0)
        return view;
    const std::int64_t bytes_per_second = moved * kMsPerSecond / span_ms;
    const std::int64_t left = std::max<std::int64_t>(0, total_ - done_) + bytes_after_this_phase();
    const std::int64_t seconds_left = left * span_ms / moved / kMsPerSecond;
    view.text += QStringLiteral(" \u2014 ") +
                 tr("%1 KiB/s, %2 s left").arg(std::max<std::int64_t>(1, bytes_per_second / kKiB)).arg(seconds_left);
    return view;
}

}  // namespace ziriri
