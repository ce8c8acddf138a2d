#include "cli/interrupts.h"

#include "cli/abort_hook.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ziriri {

namespace {

constexpr int kExitInterrupted = 130;

int wake_pipe[2] = {-1, -1};
std::atomic<int> interrupt_count{0};

void on_signal(int number)
{
    // SIGTERM weighs as much as two Ctrl-C: stop, but between command batches.
    const int weight = number == SIGTERM ? 2 : 1;
    const int count = interrupt_count.fetch_add(weight) + weight;
    if (count >= 3)
        _exit(kExitInterrupted);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
}

}  // namespace

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent)
{
    // Without the pipe Ctrl-C keeps its default effect.
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatch::signalArrived);
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void InterruptWatch::signalArrived()
{
    char bytes[16];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
    const int count = interrupt_count.load();
    if (count >= 2 && seen_ < 2) {
        request_device_abort();
        emit abortRequested();
    } else if (count == 1 && seen_ < 1) {
        emit cancelRequested();
    }
    seen_ = count;
}

}  // namespace ziriri
