// Runs one worker job or one blocking call to its end while the event loop
// keeps turning, so progress and Ctrl-C are seen as they happen.
#pragma once

#include <functional>

class QString;

namespace ziriri {

class FamicomThread;
class InterruptWatch;
class Reporter;

using LogSink = std::function<void(const QString&)>;

// Starts the thread and returns its verdict (1 success, 0 failure) once it
// has finished. Log lines go to the sink, progress to the reporter.
int run_worker_job(FamicomThread& thread, const LogSink& sink, Reporter& reporter, InterruptWatch* interrupts);

// Runs work on a thread of its own and waits for it with the event loop turning.
void run_blocking(const std::function<void()>& work);

}  // namespace ziriri
