// What the progress bar says about a running job: the phase in words, the
// share done, the rate and time left on long phases, and the seconds waited
// while the device erases.
#pragma once

#include <QString>

#include <cstdint>

namespace ziriri {

struct ProgressView {
    int maximum = 1;  // 0 with value 0: busy, no share known
    int value = 0;
    QString text;
};

class JobProgress {
public:
    // A new job: no phase yet; now_ms is any steadily increasing clock.
    void begin(const QString& phase, std::int64_t now_ms);
    // A phase line of the job's log ("Start dump CHR..."), translated; true
    // when it started a phase.
    bool phase_line(const QString& line, std::int64_t now_ms);
    // done of total bytes; total 0: a wait of unknown length.
    void update(std::int64_t done, std::int64_t total, std::int64_t now_ms);
    void succeed();

    bool busy() const { return busy_; }
    QString phase() const { return phase_; }
    ProgressView view(std::int64_t now_ms) const;

private:
    void start_phase(const QString& phase, bool busy, std::int64_t now_ms);

    QString phase_;
    bool busy_ = false;
    bool finished_ = false;
    std::int64_t phase_start_ms_ = 0;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    // First report of the phase, so the rate ignores what came before it.
    std::int64_t first_done_ = -1;
    std::int64_t first_ms_ = 0;
    std::int64_t last_ms_ = 0;
};

// Percent of done in total, 0..100, without overflow on large totals.
int percent_of(std::int64_t done, std::int64_t total);

}  // namespace ziriri
