#include "ui/job_progress.h"

#include <QCoreApplication>

#include <algorithm>

namespace ziriri {

namespace {

// Rate and time left only once a phase has run this long: short phases
// would show noise.
constexpr std::int64_t kLongPhaseMs = 3000;
constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kKiB = 1024;

struct PhaseLine {
    const char* line;   // the job's log line, context QObject
    const char* phase;  // the bar's word for it, context MainTab
    bool busy;          // an erase wait: no share, seconds instead
};

constexpr PhaseLine kPhaseLines[] = {
    {QT_TRANSLATE_NOOP("QObject", "Start dump PRG..."), QT_TRANSLATE_NOOP("MainTab", "Dump PRG"), false},
    {QT_TRANSLATE_NOOP("QObject", "Start dump CHR..."), QT_TRANSLATE_NOOP("MainTab", "Dump CHR"), false},
    {QT_TRANSLATE_NOOP("QObject", "Start erase PRG..."), QT_TRANSLATE_NOOP("MainTab", "Erase PRG"), true},
    {QT_TRANSLATE_NOOP("QObject", "Start erase CHR..."), QT_TRANSLATE_NOOP("MainTab", "Erase CHR"), true},
    {QT_TRANSLATE_NOOP("QObject", "Start flash PRG..."), QT_TRANSLATE_NOOP("MainTab", "Flash PRG"), false},
    {QT_TRANSLATE_NOOP("QObject", "Start flash CHR..."), QT_TRANSLATE_NOOP("MainTab", "Flash CHR"), false},
    {QT_TRANSLATE_NOOP("QObject", "Start read SRAM..."), QT_TRANSLATE_NOOP("MainTab", "Read RAM"), false},
    {QT_TRANSLATE_NOOP("QObject", "Start write SRAM..."), QT_TRANSLATE_NOOP("MainTab", "Write RAM"), false},
};

QString tr(const char* text)
{
    return QCoreApplication::translate("MainTab", text);
}

}  // namespace

int percent_of(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
}

void JobProgress::begin(const QString& phase, std::int64_t now_ms)
{
    finished_ = false;
    done_ = 0;
    total_ = 0;
    start_phase(phase, false, now_ms);
}

bool JobProgress::phase_line(const QString& line, std::int64_t now_ms)
{
    for (const PhaseLine& entry : kPhaseLines) {
        if (line == QCoreApplication::translate("QObject", entry.line)) {
            start_phase(tr(entry.phase), entry.busy, now_ms);
            return true;
        }
    }
    return false;
}

void JobProgress::update(std::int64_t done, std::int64_t total, std::int64_t now_ms)
{
    if (total <= 0) {
        // The wait's own count is seconds; the clock here says the same.
        busy_ = true;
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

void JobProgress::start_phase(const QString& phase, bool busy, std::int64_t now_ms)
{
    phase_ = phase;
    busy_ = busy;
    phase_start_ms_ = now_ms;
    first_done_ = -1;
    first_ms_ = now_ms;
    last_ms_ = now_ms;
}

ProgressView JobProgress::view(std::int64_t now_ms) const
{
    if (finished_)
        return {1, 1, tr("Done") + QStringLiteral(" 100%")};
    if (busy_) {
        const std::int64_t seconds = std::max<std::int64_t>(0, now_ms - phase_start_ms_) / kMsPerSecond;
        return {0, 0, tr("%1: waiting %2 s").arg(phase_).arg(seconds)};
    }
    const int percent = percent_of(done_, total_);
    ProgressView view{100, percent, QStringLiteral("%1 %2%").arg(phase_).arg(percent)};
    const std::int64_t span_ms = last_ms_ - first_ms_;
    const std::int64_t moved = done_ - first_done_;
    if (first_done_ < 0 || now_ms - phase_start_ms_ < kLongPhaseMs || span_ms <= 0 || moved <= 0)
        return view;
    const std::int64_t bytes_per_second = moved * kMsPerSecond / span_ms;
    const std::int64_t seconds_left = (total_ - done_) * span_ms / moved / kMsPerSecond;
    view.text += QStringLiteral(" \u2014 ") +
                 tr("%1 KiB/s, %2 s left").arg(std::max<std::int64_t>(1, bytes_per_second / kKiB)).arg(seconds_left);
    return view;
}

}  // namespace ziriri
