// The command line's commands, each returning the process exit code.
#pragma once

#include "cli/cli_options.h"

namespace ziriri {

class InterruptWatch;
class Reporter;

int run_command(const CliOptions& options, Reporter& reporter, InterruptWatch* interrupts);

// Every mounted volume in scan order, whether it qualifies as the device and
// why not; with --device, that path alone.
int list_devices(const CliOptions& options, Reporter& reporter);

}  // namespace ziriri
