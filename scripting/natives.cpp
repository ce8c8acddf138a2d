#include "scripting/natives.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/device_ops.h"
#include "engine/famicom_thread.h"
#include "engine/rom_files.h"
#include "scripting/script_host.h"

namespace ziriri {

namespace {

// Stack positions: 1 is this, 2 is d, the script's own arguments follow.
constexpr SQInteger kFirstArgument = 3;
constexpr SQInteger kTransferStackSize = 4;
constexpr SQInteger kPairStackSize = 4;
constexpr SQInteger kConfigureStackSize = 6;
constexpr int kConfigureValues = 4;
constexpr int kMaxPairs = 8;
constexpr SQInteger kRewindStackSize = 3;
constexpr std::uint32_t kMaxPeek = 0x8000;
constexpr SQInteger kRamTestStackSize = 3;
// One write batch holds 8 pairs, so the test bytes go in one batch each way.
constexpr std::uint32_t kRamTestBytes = kMaxPairs;

constexpr std::uint32_t kBusMask = 0xFFFF;
constexpr std::uint32_t kPpuMask = 0x3FFF;
constexpr std::uint32_t kWholeValue = 0xFFFFFFFF;
// A save is read in pieces of this size (the least a window read moves), so
// its progress moves and Cancel is heard within it; a dump's bank reads are
// pieces enough.
constexpr std::uint32_t kSaveReadSlice = 0x400;

using Cursor = int FamicomThread::*;

FamicomThread* job_of(HSQUIRRELVM vm)
{
    return static_cast<FamicomThread*>(sq_getforeignptr(vm));
}

// A failed device request is not the script's business, but the job must not
// end as a success.
void note_device_failure(HSQUIRRELVM vm)
{
    job_of(vm)->device_fault = true;
}

// Cancel takes effect between command batches, never inside one: every
// native is one batch or one window read, a save read a few window reads.
bool cancel_requested(HSQUIRRELVM vm)
{
    FamicomThread* worker = job_of(vm);
    if (worker->cancel_flag.load(std::memory_order_relaxed) != 1)
        return false;
    worker->cancelled = true;
    sq_throwerror(vm, _SC("Cancelled."));
    return true;
}

bool has_arguments(HSQUIRRELVM vm, SQInteger stack_size)
{
    if (sq_gettop(vm) >= stack_size)
        return true;
    sq_throwerror(vm, _SC("argument number error"));
    return false;
}

bool read_integer(HSQUIRRELVM vm, SQInteger position, std::int32_t* value)
{
    if (sq_gettype(vm, position) != OT_INTEGER) {
        sq_throwerror(vm, _SC("argument type error"));
        return false;
    }
    SQInteger read = 0;
    sq_getinteger(vm, position, &read);
    *value = static_cast<std::int32_t>(read);
    return true;
}

struct Transfer {
    FamicomThread* worker = nullptr;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
};

// d, address, length; the integers are tested before d.
bool take_transfer(HSQUIRRELVM vm, std::uint32_t address_mask, std::uint32_t length_mask, Transfer* transfer)
{
    std::int32_t address = 0;
    std::int32_t length = 0;
    if (cancel_requested(vm) || !has_arguments(vm, kTransferStackSize) || !read_integer(vm, kFirstArgument, &address) ||
        !read_integer(vm, kFirstArgument + 1, &length))
        return false;
    transfer->worker = fetch_d(vm);
    transfer->address = static_cast<std::uint32_t>(address) & address_mask;
    transfer->length = static_cast<std::uint32_t>(length) & length_mask;
    return transfer->worker != nullptr;
}

// A script may ask for more than the job's data holds; nothing moves then.
bool fits_buffer(HSQUIRRELVM vm, const FamicomThread& worker, int position, std::uint32_t length)
{
    const auto size = std::min<std::int64_t>(worker.buffer_size, static_cast<std::int64_t>(worker.buffer.size()));
    if (position >= 0 && position <= size && length <= static_cast<std::uint64_t>(size - position))
        return true;
    sq_throwerror(vm, _SC("transfer passes the end of the buffer"));
    return false;
}

// slice: 0 reads the whole length at once; otherwise the read goes in pieces
// that end on multiples of slice, each reported, with Cancel heard between them.
SQInteger read_into_buffer(HSQUIRRELVM vm, DeviceOps::ReadFn DeviceOps::*entry, std::uint32_t address_mask,
                           Cursor cursor, std::uint32_t slice = 0)
{
    Transfer transfer;
    if (!take_transfer(vm, address_mask, kBusMask, &transfer))
        return SQ_ERROR;
    FamicomThread& worker = *transfer.worker;
    int& position = worker.*cursor;
    if (!fits_buffer(vm, worker, position, transfer.length))
        return SQ_ERROR;

    std::uint32_t done = 0;
    do {
        if (done > 0 && cancel_requested(vm))
            return SQ_ERROR;
        const std::uint32_t address = transfer.address + done;
        const std::uint32_t piece =
            slice == 0 ? transfer.length : std::min(transfer.length - done, slice - address % slice);
        const std::uint32_t delivered = std::min(
            (device_ops.*entry)(static_cast<std::int32_t>(address), worker.buffer.data() + position, piece), piece);
        position += static_cast<int>(delivered);
        emit worker.set_progress(position, worker.buffer_size);
        if (delivered < piece) {
            note_device_failure(vm);
            break;
        }
        done += piece;
    } while (done < transfer.length);
    return 0;
}

SQInteger write_from_buffer(HSQUIRRELVM vm, DeviceOps::BlockWriteFn DeviceOps::*entry, std::uint32_t mask,
                            Cursor cursor)
{
    Transfer transfer;
    if (!take_transfer(vm, mask, mask, &transfer))
        return SQ_ERROR;
    FamicomThread& worker = *transfer.worker;
    int& position = worker.*cursor;
    if (!fits_buffer(vm, worker, position, transfer.length))
        return SQ_ERROR;

    const std::uint32_t sent = (device_ops.*entry)(static_cast<std::int32_t>(transfer.address),
                                                   worker.buffer.data() + position, transfer.length);
    if (sent == 0 && transfer.length != 0)
        note_device_failure(vm);
    position += static_cast<int>(transfer.length);
    emit worker.set_progress(position, worker.buffer_size);
    return 0;
}

// Pairs of address and value from position 3 on; a lone trailing address and
// anything past the 8th pair are ignored.
SQInteger write_pairs(HSQUIRRELVM vm, DeviceOps::PairWriteFn DeviceOps::*entry)
{
    if (cancel_requested(vm) || !has_arguments(vm, kPairStackSize))
        return SQ_ERROR;
    const SQInteger top = sq_gettop(vm);
    std::int32_t addresses[kMaxPairs];
    std::int32_t values[kMaxPairs];
    std::uint32_t count = 0;
    for (SQInteger position = kFirstArgument; position < top && count < kMaxPairs; position += 2, ++count) {
        if (!read_integer(vm, position, &addresses[count]) || !read_integer(vm, position + 1, &values[count]))
            return SQ_ERROR;
    }
    if ((device_ops.*entry)(addresses, values, count) == 0) {
        note_device_failure(vm);
        return SQ_ERROR;
    }
    return 0;
}

// Bus bytes handed to the script as an array of integers; the job's data and
// cursors stay as they are.
SQInteger peek_into_array(HSQUIRRELVM vm, DeviceOps::ReadFn DeviceOps::*entry, std::uint32_t address_mask)
{
    Transfer transfer;
    if (!take_transfer(vm, address_mask, kBusMask, &transfer))
        return SQ_ERROR;
    if (transfer.length > kMaxPeek)
        return sq_throwerror(vm, _SC("peek is limited to 32768 bytes"));
    std::vector<std::uint8_t> bytes(transfer.length);
    const std::uint32_t delivered =
        (device_ops.*entry)(static_cast<std::int32_t>(transfer.address), bytes.data(), transfer.length);
    if (delivered < transfer.length) {
        note_device_failure(vm);
        return sq_throwerror(vm, _SC("the device did not answer a read"));
    }
    sq_newarray(vm, 0);
    for (const std::uint8_t byte : bytes) {
        sq_pushinteger(vm, byte);
        sq_arrayappend(vm, -2);
    }
    return 1;
}

// Where the PRG and CHR stretches of the job's data begin.
int prg_start(const FamicomThread& worker)
{
    return worker.operation == ReadRam || worker.operation == WriteRam ? 0 : static_cast<int>(kInesHeaderSize);
}

int chr_start(const FamicomThread& worker)
{
    return prg_start(worker) + worker.prg_size;
}

SQInteger rewind_cursor(HSQUIRRELVM vm, Cursor cursor, int (*first)(const FamicomThread&))
{
    std::int32_t length = 0;
    if (!has_arguments(vm, kRewindStackSize) || !read_integer(vm, kFirstArgument, &length))
        return SQ_ERROR;
    FamicomThread* worker = fetch_d(vm);
    if (worker == nullptr)
        return SQ_ERROR;
    int& position = worker->*cursor;
    if (length < 0 || length > position - first(*worker))
        return sq_throwerror(vm, _SC("rewind passes the start of the data"));
    position -= length;
    return 0;
}

}  // namespace

SQInteger native_cpu_peek(HSQUIRRELVM vm)
{
    return peek_into_array(vm, &DeviceOps::dev_cpu_read, kBusMask);
}

SQInteger native_ppu_peek(HSQUIRRELVM vm)
{
    return peek_into_array(vm, &DeviceOps::dev_ppu_read, kPpuMask);
}

SQInteger native_prg_rewind(HSQUIRRELVM vm)
{
    return rewind_cursor(vm, &FamicomThread::prg_pos, prg_start);
}

SQInteger native_chr_rewind(HSQUIRRELVM vm)
{
    return rewind_cursor(vm, &FamicomThread::chr_pos, chr_start);
}

SQInteger native_cpu_read(HSQUIRRELVM vm)
{
    return read_into_buffer(vm, &DeviceOps::dev_cpu_read, kBusMask, &FamicomThread::prg_pos);
}

SQInteger native_ram_read(HSQUIRRELVM vm)
{
    return read_into_buffer(vm, &DeviceOps::dev_cpu_read, kBusMask, &FamicomThread::prg_pos, kSaveReadSlice);
}

SQInteger native_ppu_read(HSQUIRRELVM vm)
{
    return read_into_buffer(vm, &DeviceOps::dev_ppu_read, kPpuMask, &FamicomThread::chr_pos);
}

SQInteger native_prg_flash(HSQUIRRELVM vm)
{
    return write_from_buffer(vm, &DeviceOps::dev_prg_flash, kBusMask, &FamicomThread::prg_pos);
}

SQInteger native_chr_flash(HSQUIRRELVM vm)
{
    return write_from_buffer(vm, &DeviceOps::dev_chr_flash, kBusMask, &FamicomThread::chr_pos);
}

SQInteger native_ram_write(HSQUIRRELVM vm)
{
    return write_from_buffer(vm, &DeviceOps::dev_ram_write, kWholeValue, &FamicomThread::prg_pos);
}

SQInteger native_ram_store(HSQUIRRELVM vm)
{
    std::int32_t value = 0;
    if (cancel_requested(vm) || !has_arguments(vm, kRewindStackSize) || !read_integer(vm, kFirstArgument, &value))
        return SQ_ERROR;
    FamicomThread* worker = fetch_d(vm);
    if (worker == nullptr || !fits_buffer(vm, *worker, worker->prg_pos, 1))
        return SQ_ERROR;
    worker->buffer[static_cast<std::size_t>(worker->prg_pos)] = static_cast<std::uint8_t>(value);
    ++worker->prg_pos;
    emit worker->set_progress(worker->prg_pos, worker->buffer_size);
    return 0;
}

SQInteger native_ram_fetch(HSQUIRRELVM vm)
{
    if (cancel_requested(vm))
        return SQ_ERROR;
    FamicomThread* worker = fetch_d(vm);
    if (worker == nullptr || !fits_buffer(vm, *worker, worker->prg_pos, 1))
        return SQ_ERROR;
    const std::uint8_t value = worker->buffer[static_cast<std::size_t>(worker->prg_pos)];
    ++worker->prg_pos;
    emit worker->set_progress(worker->prg_pos, worker->buffer_size);
    sq_pushinteger(vm, value);
    return 1;
}

SQInteger native_cpu_write(HSQUIRRELVM vm)
{
    return write_pairs(vm, &DeviceOps::dev_cpu_write);
}

SQInteger native_ppu_write(HSQUIRRELVM vm)
{
    return write_pairs(vm, &DeviceOps::dev_ppu_write);
}

namespace {

bool ppu_bytes(HSQUIRRELVM vm, std::uint32_t address, std::uint8_t* bytes)
{
    if (device_ops.dev_ppu_read(static_cast<std::int32_t>(address), bytes, kRamTestBytes) >= kRamTestBytes)
        return true;
    note_device_failure(vm);
    sq_throwerror(vm, _SC("the device did not answer a read"));
    return false;
}

bool ppu_store(HSQUIRRELVM vm, std::uint32_t address, const std::uint8_t* bytes)
{
    std::int32_t addresses[kRamTestBytes];
    std::int32_t values[kRamTestBytes];
    for (std::uint32_t i = 0; i < kRamTestBytes; ++i) {
        addresses[i] = static_cast<std::int32_t>(address + i);
        values[i] = bytes[i];
    }
    if (device_ops.dev_ppu_write(addresses, values, kRamTestBytes) != 0)
        return true;
    note_device_failure(vm);
    sq_throwerror(vm, _SC("the device did not answer a write"));
    return false;
}

}  // namespace

SQInteger native_chr_is_ram(HSQUIRRELVM vm)
{
    std::int32_t requested = 0;
    if (cancel_requested(vm) || !has_arguments(vm, kRamTestStackSize) || !read_integer(vm, kFirstArgument, &requested))
        return SQ_ERROR;
    if (fetch_d(vm) == nullptr)
        return SQ_ERROR;
    const std::uint32_t address = static_cast<std::uint32_t>(requested) & kPpuMask;
    std::uint8_t before[kRamTestBytes];
    std::uint8_t pattern[kRamTestBytes];
    std::uint8_t after[kRamTestBytes];
    if (!ppu_bytes(vm, address, before))
        return SQ_ERROR;
    // The complement differs from every byte there, whatever the memory holds.
    std::transform(before, before + kRamTestBytes, pattern, [](std::uint8_t byte) { return byte ^ 0xFF; });
    if (!ppu_store(vm, address, pattern) || !ppu_bytes(vm, address, after) || !ppu_store(vm, address, before))
        return SQ_ERROR;
    const auto took = std::mismatch(after, after + kRamTestBytes, pattern).first == after + kRamTestBytes;
    const auto kept = std::mismatch(after, after + kRamTestBytes, before).first == after + kRamTestBytes;
    if (!took && !kept)
        return sq_throwerror(vm, _SC("the CHR memory took part of a test write: check the cartridge's contacts"));
    sq_pushbool(vm, took ? SQTrue : SQFalse);
    return 1;
}

SQInteger native_cpu_write_flash(HSQUIRRELVM vm)
{
    return write_pairs(vm, &DeviceOps::dev_cpu_write_flash);
}

SQInteger native_flash_configure(HSQUIRRELVM vm)
{
    if (cancel_requested(vm) || !has_arguments(vm, kConfigureStackSize))
        return SQ_ERROR;
    std::int32_t values[kConfigureValues];
    for (int i = 0; i < kConfigureValues; ++i) {
        if (!read_integer(vm, kFirstArgument + i, &values[i]))
            return SQ_ERROR;
    }
    if (device_flash_configure(values) == 0) {
        note_device_failure(vm);
        return SQ_ERROR;
    }
    return 0;
}

}  // namespace ziriri
