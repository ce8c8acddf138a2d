// The interpreter that runs one mapper script for a cartridge job.
#pragma once

#include <squirrel.h>

#include <cstdint>

namespace ziriri {

class FamicomThread;

// Checks of a script's loop steps and calls (one per 10000) before it is
// stopped as running too long; tests lower it.
extern std::int64_t script_check_limit;

// A fresh interpreter whose output goes to the worker's log; the root table
// stays pushed until release_script_vm.
HSQUIRRELVM create_script_vm(FamicomThread* worker);

// Binds name in the root table to a native closure.
void register_native(HSQUIRRELVM vm, const SQChar* name, SQFUNCTION native);

void release_script_vm(HSQUIRRELVM vm);

// Argument d (stack position 2) of the native being run, or nullptr with an
// error raised when it is not a userpointer.
FamicomThread* fetch_d(HSQUIRRELVM vm);

// Print and error function: one log message per call, cut at 1023 bytes.
void script_print(HSQUIRRELVM vm, const SQChar* format, ...);

}  // namespace ziriri
