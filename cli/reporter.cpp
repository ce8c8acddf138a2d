#include "cli/reporter.h"

#include "app/file_names.h"

#include "cli/translate.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ziriri {

namespace {

constexpr int kBarWidth = 24;
constexpr std::int64_t kRedrawIntervalMs = 100;
constexpr std::int64_t kJsonIntervalMs = 250;
constexpr int kLineStepPercent = 10;
constexpr int kWaitLineSeconds = 10;

QString kibibytes(std::int64_t bytes)
{
    return QStringLiteral("%1 KiB").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
}

QString minutes_seconds(std::int64_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int percent_of(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    const std::int64_t bounded = std::clamp<std::int64_t>(done, 0, total);
    return static_cast<int>(bounded * 100 / total);
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

QString format_progress_bar(std::int64_t done, std::int64_t total, std::int64_t moved, std::int64_t elapsed_ms,
                            int bar_width)
{
    const int percent = percent_of(done, total);
    const int filled = bar_width * percent / 100;
    QString text = QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
                   QString(bar_width - filled, QLatin1Char(' ')) + QLatin1Char(']');
    text += QStringLiteral(" %1%  %2 / %3").arg(percent, 3).arg(kibibytes(done), kibibytes(total));
    if (elapsed_ms <= 0 || moved <= 0)
        return text;
    const double rate = static_cast<double>(moved) * 1000.0 / static_cast<double>(elapsed_ms);
    const std::int64_t left =
        static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(total - done, 0)) / rate + 0.5);
    text += QStringLiteral("  %1/s  ").arg(kibibytes(static_cast<std::int64_t>(rate)));
    text += CommandLine::tr("%1 left").arg(minutes_seconds(left));
    return text;
}

QString format_progress_line(std::int64_t done, std::int64_t total)
{
    return CommandLine::tr("Progress: %1% (%2 of %3 bytes)").arg(percent_of(done, total)).arg(done).arg(total);
}

QString plain_text(const QString& message)
{
    if (message == QLatin1String("<hr><br>"))
        return {};
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString json_log(const QString& text)
{
    return compact({{QStringLiteral("type"), QStringLiteral("log")}, {QStringLiteral("text"), text}});
}

QString json_progress(std::int64_t done, std::int64_t total)
{
    return compact({{QStringLiteral("type"), QStringLiteral("progress")},
                    {QStringLiteral("done"), static_cast<double>(done)},
                    {QStringLiteral("total"), static_cast<double>(total)}});
}

QString json_verdict(bool success, int exit_code, const QString& unchecked)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("verdict")},
                       {QStringLiteral("success"), success},
                       {QStringLiteral("exit_code"), exit_code}};
    if (!unchecked.isEmpty())
        object.insert(QStringLiteral("unchecked"), unchecked);
    return compact(object);
}

Reporter::Reporter(OutputMode mode, std::FILE* out, std::FILE* err, bool err_is_terminal)
    : mode_(mode), out_(out), err_(err), err_is_terminal_(err_is_terminal)
{
    clock_.start();
}

void Reporter::emit_line(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void Reporter::log(const QString& line)
{
    // A file name's bytes that are not UTF-8 are shown as \xNN.
    const QString message = readable_name(line);
    if (mode_ == OutputMode::Json) {
        emit_line(json_log(message));
        return;
    }
    const QString text = plain_text(message);
    if (text.isEmpty() && !message.isEmpty())
        return;
    if (mode_ == OutputMode::Quiet) {
        held_ << text;
        return;
    }
    clear_bar();
    emit_line(text);
}

void Reporter::record(const QJsonObject& object, const QString& text)
{
    if (mode_ == OutputMode::Json) {
        emit_line(compact(object));
        return;
    }
    log(text);
}

void Reporter::progress(int done, int total)
{
    if (mode_ == OutputMode::Quiet)
        return;
    if (total == 0)
        return wait_progress(done);
    const std::int64_t now = clock_.elapsed();
    if (mode_ == OutputMode::Json) {
        const int percent = percent_of(done, total);
        if (percent == last_percent_ || (last_drawn_ms_ >= 0 && now - last_drawn_ms_ < kJsonIntervalMs && done < total))
            return;
        last_percent_ = percent;
        last_drawn_ms_ = now;
        emit_line(json_progress(done, total));
        return;
    }
    // The worker's closing (1, 1) report ends the bar.
    if (total <= 1) {
        clear_bar();
        first_done_ = -1;
        last_percent_ = -1;
        return;
    }
    if (first_done_ < 0) {
        first_done_ = done;
        clock_.restart();
        last_drawn_ms_ = -1;
    }
    const std::int64_t elapsed = clock_.elapsed();
    if (err_is_terminal_) {
        if (last_drawn_ms_ >= 0 && elapsed - last_drawn_ms_ < kRedrawIntervalMs && done < total)
            return;
        last_drawn_ms_ = elapsed;
        const QString bar = format_progress_bar(done, total, done - first_done_, elapsed, kBarWidth);
        std::fprintf(err_, "\r%s\x1b[K", bar.toLocal8Bit().constData());
        std::fflush(err_);
        bar_shown_ = true;
        return;
    }
    const int step = percent_of(done, total) / kLineStepPercent * kLineStepPercent;
    if (step <= last_percent_)
        return;
    last_percent_ = step;
    std::fprintf(err_, "%s\n", format_progress_line(done, total).toLocal8Bit().constData());
    std::fflush(err_);
}

// A wait of unknown length (an erase): the seconds waited, once a second on a
// terminal, every ten seconds otherwise.
void Reporter::wait_progress(int seconds)
{
    if (mode_ == OutputMode::Json) {
        emit_line(json_progress(seconds, 0));
        return;
    }
    const QString text = CommandLine::tr("Waiting for the device: %1 s").arg(seconds);
    if (err_is_terminal_) {
        std::fprintf(err_, "\r%s\x1b[K", text.toLocal8Bit().constData());
        std::fflush(err_);
        bar_shown_ = true;
        return;
    }
    if (seconds % kWaitLineSeconds != 0 || seconds == 0)
        return;
    std::fprintf(err_, "%s\n", text.toLocal8Bit().constData());
    std::fflush(err_);
}

void Reporter::clear_bar()
{
    if (!bar_shown_)
        return;
    std::fputs("\r\x1b[K", err_);
    std::fflush(err_);
    bar_shown_ = false;
}

void Reporter::verdict(bool success, int exit_code, const QString& unchecked)
{
    if (!success)
        log(QCoreApplication::translate("MainTab", ">Operation failure."));
    else if (unchecked.isEmpty())
        log(QCoreApplication::translate("MainTab", ">Success!"));
    else
        log(QCoreApplication::translate("MainTab", ">Success! (%1)").arg(unchecked));
    unchecked_ = success ? unchecked : QString();
    finish(success, exit_code);
}

void Reporter::finish(bool success, int exit_code)
{
    clear_bar();
    if (mode_ == OutputMode::Json) {
        emit_line(json_verdict(success, exit_code, unchecked_));
        return;
    }
    if (mode_ == OutputMode::Quiet && !success) {
        for (const QString& line : held_) {
            std::fputs(line.toLocal8Bit().constData(), err_);
            std::fputc('\n', err_);
        }
        std::fflush(err_);
    }
    held_.clear();
}

}  // namespace ziriri
