// What the progress bar says about a running job: the phase in words, the
// share done, the rate and time left over the whole job, and the seconds
// waited while the device erases or the sizes are measured.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ziriri {

struct ProgressView {
    int maximum = 1;  // 0 with value 0: busy, no share known
    int value = 0;
    QString text;
};

class JobProgress {
public:
    // A new job: no phase yet; now_ms is any steadily increasing clock.
    // plan: the bytes each transfer phase of the job will move, in order
    // (empty when unknown), for the time left of the whole job.
    void begin(const QString& phase, std::int64_t now_ms, std::vector<std::int64_t> plan = {});
    // A line of the job's log or details ("Start dump CHR...",
    // "Reading the cartridge a second time..."), translated; true when it
    // started a phase.
    bool phase_line(const QString& line, std::int64_t now_ms);
    // done of total bytes; total 0: a wait of unknown length.
    void update(std::int64_t done, std::int64_t total, std::int64_t now_ms);
    void succeed();

    bool busy() const { return busy_; }
    QString phase() const { return phase_; }
    ProgressView view(std::int64_t now_ms) const;

private:
    enum class Pass { First, Verify, Backup };

    void start_phase(const QString& phase, bool busy, bool transfer, std::int64_t now_ms);
    std::int64_t bytes_after_this_phase() const;

    QString phase_;
    Pass pass_ = Pass::First;
    bool busy_ = false;
    bool finished_ = false;
    std::int64_t job_start_ms_ = 0;
    std::int64_t phase_start_ms_ = 0;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    // First report of the phase, so the rate ignores what came before it.
    std::int64_t first_done_ = -1;
    std::int64_t first_ms_ = 0;
    std::int64_t last_ms_ = 0;
    // Bytes moved and time spent moving them in the job's earlier phases:
    // the rate holds over the whole job, not just the phase.
    std::int64_t earlier_moved_ = 0;
    std::int64_t earlier_span_ms_ = 0;
    std::vector<std::int64_t> plan_;
    int transfer_phases_ = 0;
    // Seconds the job itself says it has waited.
    std::int64_t waited_s_ = 0;
};

// Percent of done in total, 0..100, without overflow on large totals.
int percent_of(std::int64_t done, std::int64_t total);

}  // namespace ziriri
