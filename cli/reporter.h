// Where the command line's output goes: log lines on standard output, a
// progress bar (terminal) or sparse progress lines on standard error, or one
// JSON object per line for everything.
#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>

namespace ziriri {

enum class OutputMode { Plain, Quiet, Json };

// "[#####     ]  50%  128.0 KiB / 256.0 KiB  64.0 KiB/s  0:02 left"; the rate
// is measured over moved bytes since the first report, 0 ms elapsed gives
// no rate and no time left.
QString format_progress_bar(std::int64_t done, std::int64_t total, std::int64_t moved, std::int64_t elapsed_ms,
                            int bar_width);

// "Progress: 50% (131072 of 262144 bytes)"
QString format_progress_line(std::int64_t done, std::int64_t total);

// The console's text as plain lines: CR LF becomes LF, rules become nothing.
QString plain_text(const QString& message);

// {"type":"log","text":...} and the like, compact, without a newline.
QString json_log(const QString& text);
QString json_progress(std::int64_t done, std::int64_t total);
QString json_verdict(bool success, int exit_code, const QString& unchecked = {});

class Reporter {
public:
    Reporter(OutputMode mode, std::FILE* out, std::FILE* err, bool err_is_terminal);

    OutputMode mode() const { return mode_; }

    void log(const QString& message);
    // A record: the object in JSON mode, the text otherwise.
    void record(const QJsonObject& object, const QString& text);
    // total 0: a wait of unknown length, done counts its seconds.
    void progress(int done, int total);
    // The worker's ">Success!" / ">Operation failure." line, then the exit code.
    // unchecked: what a success left unchecked ("read once, not compared"),
    // shown beside it.
    void verdict(bool success, int exit_code, const QString& unchecked = {});
    // For commands without a verdict line: quiet mode still shows the log on failure.
    void finish(bool success, int exit_code);

private:
    void wait_progress(int seconds);
    void clear_bar();
    void emit_line(const QString& line);

    OutputMode mode_;
    std::FILE* out_;
    std::FILE* err_;
    bool err_is_terminal_;
    QStringList held_;  // quiet mode: shown only on failure
    QString unchecked_;
    QElapsedTimer clock_;
    std::int64_t first_done_ = -1;
    std::int64_t last_drawn_ms_ = -1;
    int last_percent_ = -1;
    bool bar_shown_ = false;
};

}  // namespace ziriri
