#include "engine/famicom_thread.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <new>

#include "catalogue/dump_review.h"
#include "catalogue/info_operation.h"
#include "device/device_link.h"
#include "device/device_ops.h"
#include "device/transfer_cipher.h"
#include "engine/rom_files.h"
#include "engine/setting_items.h"
#include "scripting/board_limits.h"
#include "scripting/script_operation.h"
#include "scripting/size_detection.h"

namespace ziriri {

namespace {

constexpr std::uint32_t kTransferKeySize = 16;
constexpr int kPrgUnitsByte = 4;
constexpr int kChrUnitsByte = 5;

constexpr const char* kAllocFailed = QT_TRANSLATE_NOOP("FamicomThread", "Alloc memory failed.");
constexpr const char* kLoadFailed = QT_TRANSLATE_NOOP("FamicomThread", "Load file failed.");

QString worker_text(const char* text)
{
    return QCoreApplication::translate("FamicomThread", text);
}

std::string local_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

FamicomThread::FamicomThread(QObject* parent) : QThread(parent) {}

FamicomThread::~FamicomThread()
{
    wait();
}

void FamicomThread::canceled()
{
    cancel_flag.store(1, std::memory_order_relaxed);
}

void FamicomThread::run()
{
    if (clear_cancel_on_run)
        cancel_flag.store(0, std::memory_order_relaxed);
    prg_pos = 0;
    chr_pos = 0;
    device_fault = false;
    cancelled = false;
    flash_stage = Untouched;
    release_buffer();
    std::vector<std::uint8_t>().swap(kept);

    if (find_device() == 0)
        return end_run(QT_TRANSLATE_NOOP("FamicomThread", "Can not open FC Ziriri."));
    if (device_init(adapter_mode ? 1 : 0) == 0)
        return end_run(QT_TRANSLATE_NOOP("FamicomThread", "Initialize device error."));
    if (operation == DumpRom && !settle_sizes())
        return finish(0);
    if (const char* problem = prepare_buffer())
        return end_run(problem);
    if (operation == DumpRom)
        dump_window_signature = window_signature != 0 ? window_signature : read_window_signature();

    const bool script_ok = run_script_operation(this);
    if (device_fault)
        emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread",
                                               "The device failed a request; the operation is incomplete.")));
    if (!script_ok || device_fault)
        return finish(0);
    finish(save_result(local_path(file_path)));
}

// Sizes left to the driver are read whole: up to the board's largest chips,
// CHR-ROM or none as the script's write test finds. The dump is cut to the
// chips' sizes afterwards, from the data. A CHR size chosen for a cartridge
// whose CHR takes writes would read RAM as if it were the game's: refused.
bool FamicomThread::settle_sizes()
{
    const bool measuring = prg_size == kAutoSize || chr_size == kAutoSize;
    if (!measuring && chr_size == 0)
        return true;
    if (measuring)
        emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread", "Measuring the PRG and CHR sizes on the cartridge...")));
    const BoardLimits limits = read_board_limits(this);
    const ChrKind chr = limits.found ? measure_chr_kind(this, limits.chr_max) : ChrKind{};
    // A Cancel heard during the measurement ends the job here, before any
    // phase starts.
    if (cancel_flag.load(std::memory_order_relaxed) == 1) {
        cancelled = true;
        return false;
    }
    if (!measuring) {
        if (!chr.ok || chr.chr_size != 0)
            return true;
        emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread",
                                               "The cartridge's CHR memory takes writes: it is CHR-RAM, which a dump "
                                               "leaves out. Choose CHR none (or auto) and dump again.")));
        return false;
    }
    if (!chr.ok) {
        emit log(worker_text(QT_TRANSLATE_NOOP(
            "FamicomThread", "The sizes could not be measured: the mapper script cannot measure its board, or the "
                             "device failed. Choose the PRG and CHR sizes instead.")));
        return false;
    }
    if (prg_size == kAutoSize)
        prg_size = limits.prg_max;
    if (chr_size == kAutoSize)
        chr_size = chr.chr_size;
    return true;
}

// The one place a run ends: the buffer goes first, so the thread is done the
// moment the verdict is out.
void FamicomThread::finish(int verdict)
{
    release_buffer();
    emit set_progress(1, 1);
    emit error(verdict);
}

void FamicomThread::end_run(const char* message)
{
    emit log(worker_text(message));
    finish(0);
}

// Returns the message that ends the run, or nullptr when the buffer is ready.
const char* FamicomThread::prepare_buffer()
{
    switch (operation) {
    case DumpRom:
        if (prg_size < 0 || chr_size < 0 || !allocate_buffer(std::int64_t{kInesHeaderSize} + prg_size + chr_size))
            return kAllocFailed;
        prg_pos = static_cast<int>(kInesHeaderSize);
        chr_pos = prg_pos + prg_size;
        return nullptr;
    case FlashRom:
        return load_flash_image(local_path(file_path));
    case ReadRam:
        prg_size = ram_size;
        if (!allocate_buffer(ram_size))
            return kAllocFailed;
        return nullptr;
    case WriteRam:
        prg_size = ram_size;
        if (!allocate_buffer(ram_size))
            return kAllocFailed;
        if (file_read_at(local_path(file_path), buffer.data(), static_cast<std::uint32_t>(buffer_size), 0) !=
            buffer_size) {
            release_buffer();
            return kLoadFailed;
        }
        return nullptr;
    default:
        return QT_TRANSLATE_NOOP("FamicomThread", "Unknow operate.");
    }
}

// The image the header announces, keyed cipher, sizes from the header. Only
// the header's PRG and CHR are read, so a file longer than its header says
// costs no more memory than the image; one that holds less is refused, so the
// programs stay inside the buffer.
const char* FamicomThread::load_flash_image(const std::string& path)
{
    std::uint8_t header[kInesHeaderSize] = {};
    if (file_read_at(path, header, kInesHeaderSize, 0) != static_cast<int>(kInesHeaderSize))
        return kLoadFailed;
    const std::int64_t prg = std::int64_t{header[kPrgUnitsByte]} * kPrgUnit;
    const std::int64_t chr = std::int64_t{header[kChrUnitsByte]} * kChrUnit;
    const std::int64_t image = std::int64_t{kInesHeaderSize} + prg + chr;
    if (file_length(path) < image)
        return kLoadFailed;
    if (!allocate_buffer(image))
        return kAllocFailed;
    if (file_read_at(path, buffer.data(), static_cast<std::uint32_t>(buffer_size), 0) != buffer_size) {
        release_buffer();
        return kLoadFailed;
    }

    std::uint8_t key[kTransferKeySize] = {};
    if (request_transfer_key(key, kTransferKeySize) == 0) {
        release_buffer();
        return QT_TRANSLATE_NOOP("FamicomThread", "Request transfer key failed.");
    }
    set_transfer_key(key);

    prg_size = static_cast<int>(prg);
    chr_size = static_cast<int>(chr);
    prg_pos = static_cast<int>(kInesHeaderSize);
    chr_pos = prg_pos + prg_size;
    return nullptr;
}

bool FamicomThread::allocate_buffer(std::int64_t size)
{
    if (size < 0 || size > INT_MAX)
        return false;
    try {
        buffer.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    buffer_size = static_cast<int>(size);
    return true;
}

void FamicomThread::release_buffer()
{
    std::vector<std::uint8_t>().swap(buffer);
}

// Writes the dump or the save image; returns the verdict.
int FamicomThread::save_result(const std::string& path)
{
    if (operation != DumpRom && operation != ReadRam)
        return 1;
    if (keep_data) {
        kept.swap(buffer);
        return 1;
    }
    if (operation == DumpRom)
        report_dump(buffer);
    if (file_write_new(path, buffer.data(), static_cast<std::uint32_t>(buffer_size)) != buffer_size) {
        emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread", "Save file error.")));
        return 0;
    }
    return 1;
}

void FamicomThread::report_dump(std::vector<std::uint8_t>& image)
{
    if (image.size() < kInesHeaderSize + static_cast<std::size_t>(prg_size) + static_cast<std::size_t>(chr_size))
        return;
    const std::uint8_t* prg = image.data() + kInesHeaderSize;
    const std::uint32_t prg_crc32 = crc32_of(prg, static_cast<std::uint32_t>(prg_size));
    const std::uint32_t chr_crc32 = crc32_of(prg + prg_size, static_cast<std::uint32_t>(chr_size));
    emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread", "PRG CRC: 0x")) + QString::number(prg_crc32, 16));
    emit log(worker_text(QT_TRANSLATE_NOOP("FamicomThread", "CHR CRC: 0x")) + QString::number(chr_crc32, 16));
    for (const QString& line :
         review_dump(image.data(), {mapper, mirroring, prg_size, chr_size, ram_size, dump_window_signature, nes2}))
        emit log(line);
}

}  // namespace ziriri
