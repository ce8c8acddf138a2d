// One cartridge job carried out by its mapper script: load, entry points in
// the order the job fixes, erase waits for a flash.
#pragma once

#include <squirrel.h>

#include <cstdint>
#include <initializer_list>

namespace ziriri {

class FamicomThread;

// Opens an interpreter with the natives of the worker's operation, runs the
// phases and closes it. True when the phases succeeded.
bool run_script_operation(FamicomThread* worker);

bool run_script_phases(HSQUIRRELVM vm, FamicomThread* worker);

// Calls the global function name with d and the integers. 0 or more when it
// returned normally, negative when it is missing or raised an error.
int call_entry_point(HSQUIRRELVM vm, const SQChar* name, FamicomThread* worker,
                     std::initializer_list<std::int32_t> integers);

void delay_ms(int milliseconds);

// The pause between erase polls; delay_ms unless a test installs its own clock.
extern void (*erase_pause)(int milliseconds);

}  // namespace ziriri
