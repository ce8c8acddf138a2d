#include "scripting/script_operation.h"

#include <QCoreApplication>
#include <QFile>

#include <sqstdio.h>

#include <chrono>
#include <thread>

#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "scripting/natives.h"
#include "scripting/script_host.h"

namespace ziriri {

void (*erase_pause)(int milliseconds) = delay_ms;

namespace {

constexpr int kErasePollInterval = 1000;
constexpr std::int32_t kPrgErasedAddress = 0xE000;
constexpr std::int32_t kChrErasedAddress = 0x0000;
constexpr std::uint8_t kErasedByte = 0xFF;

void phase_line(FamicomThread* worker, const char* text)
{
    emit worker->log(QCoreApplication::translate("QObject", text));
}

// Every job may look at the buses: scripts check bus conflicts, identify
// flash chips and measure sizes before they act.
HSQUIRRELVM open_vm(FamicomThread* worker)
{
    HSQUIRRELVM vm = create_script_vm(worker);
    register_native(vm, _SC("cpu_peek"), native_cpu_peek);
    register_native(vm, _SC("ppu_peek"), native_ppu_peek);
    return vm;
}

HSQUIRRELVM open_for(FamicomThread* worker)
{
    HSQUIRRELVM vm = nullptr;
    switch (worker->operation) {
    case DumpRom:
        vm = open_vm(worker);
        register_native(vm, _SC("cpu_write"), native_cpu_write);
        register_native(vm, _SC("cpu_read"), native_cpu_read);
        register_native(vm, _SC("ppu_read"), native_ppu_read);
        // Boards such as Waixing's FS303 take their CHR setting from a PPU
        // write, and must be seen to have taken it.
        register_native(vm, _SC("ppu_write"), native_ppu_write);
        register_native(vm, _SC("chr_is_ram"), native_chr_is_ram);
        break;
    case FlashRom:
        vm = open_vm(worker);
        register_native(vm, _SC("prg_rewind"), native_prg_rewind);
        register_native(vm, _SC("chr_rewind"), native_chr_rewind);
        register_native(vm, _SC("cpu_write"), native_cpu_write);
        register_native(vm, _SC("ppu_write"), native_ppu_write);
        register_native(vm, _SC("flash_configure"), native_flash_configure);
        register_native(vm, _SC("cpu_write_flash"), native_cpu_write_flash);
        register_native(vm, _SC("prg_flash"), native_prg_flash);
        register_native(vm, _SC("chr_flash"), native_chr_flash);
        break;
    case ReadRam:
        vm = open_vm(worker);
        register_native(vm, _SC("cpu_write"), native_cpu_write);
        register_native(vm, _SC("ram_read_write"), native_ram_read);
        register_native(vm, _SC("ram_store"), native_ram_store);
        break;
    case WriteRam:
        vm = open_vm(worker);
        register_native(vm, _SC("cpu_write"), native_cpu_write);
        register_native(vm, _SC("ram_read_write"), native_ram_write);
        register_native(vm, _SC("ram_fetch"), native_ram_fetch);
        break;
    default:
        break;
    }
    return vm;
}

enum class EraseWait { Erased, Cancelled, DeviceGone };

// Waits until the erased state reads back, reporting the seconds waited as a
// wait of unknown length. It goes on only while the device answers.
EraseWait wait_for_erase(FamicomThread* worker, DeviceOps::ReadFn DeviceOps::*entry, std::int32_t address)
{
    for (int seconds = 0;; ++seconds) {
        emit worker->set_progress(seconds, 0);
        erase_pause(kErasePollInterval);
        std::uint8_t value = 0;
        if ((device_ops.*entry)(address, &value, 1) != 1)
            return EraseWait::DeviceGone;
        if (value == kErasedByte)
            return EraseWait::Erased;
        if (worker->cancel_flag.load(std::memory_order_relaxed) == 1) {
            worker->cancelled = true;
            return EraseWait::Cancelled;
        }
    }
}

bool has_entry_point(HSQUIRRELVM vm, const SQChar* name)
{
    const SQInteger top = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    const bool found = SQ_SUCCEEDED(sq_get(vm, -2));
    sq_settop(vm, top);
    return found;
}

// Starts an erase and waits for it. An erase entry point that raised (no
// flash chip answered, an image too large for the chip) or a device that
// failed a request ends the job before anything is waited for: nothing
// would ever read erased.
// The start line follows the entry point: an erase the script refused
// never started.
bool erase_phase(HSQUIRRELVM vm, FamicomThread* worker, const SQChar* name, std::int32_t size,
                 DeviceOps::ReadFn DeviceOps::*entry, std::int32_t address, const char* start_line)
{
    const bool present = has_entry_point(vm, name);
    if (present)
        worker->flash_stage = FamicomThread::Erasing;
    const int started = call_entry_point(vm, name, worker, {size, size});
    if ((present && started < 0) || worker->device_fault) {
        // The script refused (no chip answered, an image too large): it
        // sent no erase.
        if (!worker->device_fault && !worker->cancelled)
            worker->flash_stage = FamicomThread::Untouched;
        if (!worker->cancelled)
            phase_line(worker, QT_TRANSLATE_NOOP("QObject", "The erase did not start; nothing more was done."));
        return false;
    }
    phase_line(worker, start_line);
    switch (wait_for_erase(worker, entry, address)) {
    case EraseWait::Erased:
        return true;
    case EraseWait::DeviceGone:
        phase_line(worker, QT_TRANSLATE_NOOP("QObject", "The device stopped answering while the chip was erased."));
        return false;
    case EraseWait::Cancelled:
        break;
    }
    return false;
}

// One entry point between its start and finish lines. A phase that raised,
// met a device fault or was cancelled logs no finish line, and no later
// phase starts.
bool phase(HSQUIRRELVM vm, FamicomThread* worker, const char* start_line, const SQChar* entry,
           std::initializer_list<std::int32_t> integers, const char* finish_line)
{
    phase_line(worker, start_line);
    if (call_entry_point(vm, entry, worker, integers) < 0 || worker->device_fault || worker->cancelled)
        return false;
    phase_line(worker, finish_line);
    return true;
}

bool dump_phases(HSQUIRRELVM vm, FamicomThread* worker)
{
    const auto crc = static_cast<std::int32_t>(worker->prg_crc);
    if (!phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start dump PRG..."), _SC("cpu_dump"),
               {worker->prg_size, crc}, QT_TRANSLATE_NOOP("QObject", "Dump PRG finish.")))
        return false;
    if (worker->chr_size == 0)
        return true;
    return phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start dump CHR..."), _SC("ppu_dump"),
                 {worker->chr_size, crc}, QT_TRANSLATE_NOOP("QObject", "Dump CHR finish."));
}

// An erase that starts cleanly is judged by its wait alone.
bool flash_phases(HSQUIRRELVM vm, FamicomThread* worker)
{
    const bool has_chr = worker->chr_size != 0;
    if (!erase_phase(vm, worker, _SC("cpu_erase"), worker->prg_size, &DeviceOps::dev_cpu_read, kPrgErasedAddress,
                     QT_TRANSLATE_NOOP("QObject", "Start erase PRG...")))
        return false;
    phase_line(worker, QT_TRANSLATE_NOOP("QObject", "Erase PRG finish."));

    if (has_chr) {
        if (!erase_phase(vm, worker, _SC("ppu_erase"), worker->chr_size, &DeviceOps::dev_ppu_read,
                         kChrErasedAddress, QT_TRANSLATE_NOOP("QObject", "Start erase CHR...")))
            return false;
        phase_line(worker, QT_TRANSLATE_NOOP("QObject", "Erase CHR finish."));
    }

    worker->flash_stage = FamicomThread::Programming;
    if (!phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start flash PRG..."), _SC("cpu_flash"),
               {worker->prg_size, worker->prg_size}, QT_TRANSLATE_NOOP("QObject", "Flash PRG finish.")))
        return false;
    if (!has_chr)
        return true;
    return phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start flash CHR..."), _SC("ppu_flash"),
                 {worker->chr_size, worker->chr_size}, QT_TRANSLATE_NOOP("QObject", "Flash CHR finish."));
}

}  // namespace

bool run_script_operation(FamicomThread* worker)
{
    HSQUIRRELVM vm = open_for(worker);
    if (vm == nullptr) {
        phase_line(worker, QT_TRANSLATE_NOOP("QObject", "Unknow operate!"));
        return false;
    }
    const bool succeeded = run_script_phases(vm, worker);
    release_script_vm(vm);
    return succeeded;
}

bool run_script_phases(HSQUIRRELVM vm, FamicomThread* worker)
{
    const QByteArray path = QFile::encodeName(worker->script_path);
    if (SQ_FAILED(sqstd_dofile(vm, path.constData(), SQFalse, SQTrue))) {
        phase_line(worker, QT_TRANSLATE_NOOP("QObject", "dump core script error\n"));
        return false;
    }

    switch (worker->operation) {
    case ReadRam:
        return phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start read SRAM..."), _SC("ram_dump"),
                     {worker->prg_size, worker->prg_size}, QT_TRANSLATE_NOOP("QObject", "SRAM read finish."));
    case WriteRam:
        return phase(vm, worker, QT_TRANSLATE_NOOP("QObject", "Start write SRAM..."), _SC("ram_dump"),
                     {worker->prg_size, worker->prg_size}, QT_TRANSLATE_NOOP("QObject", "SRAM write finish."));
    case DumpRom:
        return dump_phases(vm, worker);
    case FlashRom:
        return flash_phases(vm, worker);
    default:
        return false;
    }
}

int call_entry_point(HSQUIRRELVM vm, const SQChar* name, FamicomThread* worker,
                     std::initializer_list<std::int32_t> integers)
{
    const SQInteger top = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    if (SQ_FAILED(sq_get(vm, -2))) {
        sq_settop(vm, top);
        return -1;
    }
    sq_pushroottable(vm);
    sq_pushuserpointer(vm, worker);
    for (const std::int32_t value : integers)
        sq_pushinteger(vm, value);
    const SQRESULT called = sq_call(vm, 2 + static_cast<SQInteger>(integers.size()), SQFalse, SQTrue);
    sq_settop(vm, top);
    return SQ_SUCCEEDED(called) ? 0 : -1;
}

void delay_ms(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace ziriri
