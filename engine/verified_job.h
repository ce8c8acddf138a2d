// One cartridge operation that never calls a bad result good: reads are
// taken twice and compared, writes are read back, the old save is kept
// before it is overwritten, and the device is locked against other programs
// for the whole operation. The window and the command line both run their
// operations through it.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/famicom_thread.h"

namespace ziriri {

class DeviceLock;
struct VolumeReport;

// Finds the device and takes its lock, for an operation outside a verified
// job (Info, or Info and then a job of the same command). False with the
// reason in *message when no device answers or another program holds it.
// A lock that cannot be made at all is no refusal: *warning then says so.
bool lock_device(DeviceLock& lock, QString* message, QString* warning);

// Takes the lock for Info. False, with the reason in *refusal, when another
// program holds the device, several devices are attached or a volume was
// refused; a plain missing device is Info's own report.
bool hold_device_for_info(DeviceLock& lock, QString* refusal, QString* warning);

// A mount point as the user may see it: control characters become '?'.
QString volume_name(const std::string& mount_point);
// Why a volume is not the device, naming it; empty when it is.
QString refusal_of(const VolumeReport& report);
// "Device: /media/user/ZIRIRI", the line that names the volume a job uses.
QString device_used_line();

// The values of the settings panel (or the command line's options) for one job.
struct JobSettings {
    int mapper = 0;
    int mirroring = 3;
    int prg_size = 0;
    int chr_size = 0;
    int ram_size = 0;
    bool adapter_mode = false;
    // PRG CRC-32 of the identified cartridge, handed to the dump entry points.
    std::uint32_t prg_crc = 0;
    // Power-on window signature as Info read it; 0: the dump reads it first.
    std::uint32_t window_signature = 0;
    // Write a NES 2.0 header instead of the plain iNES one.
    bool nes2 = false;
};

struct JobRequest {
    OperationKind operation = DumpRom;
    JobSettings settings;
    // Dump, Read RAM: the file written; FLASH, Write RAM: the file read.
    QString file_path;
    // The mapper script (application dir + "/mapper/N.nut").
    QString script_path;
    // Dump and Read RAM read twice and compare; FLASH and Write RAM read the
    // cartridge back afterwards. Off: one read, no read-back.
    bool verify = true;
    // Write RAM: keep the cartridge's save beside the file before writing.
    bool backup = true;
    // Dump and Read RAM accept a bus that reads nothing but 0xFF (a dump:
    // a PRG or CHR that reads one value, 0xFF or 0x00, throughout).
    bool allow_blank = false;
    // Dump: chosen sizes stay even where the data repeats at a smaller size.
    bool keep_chosen_sizes = false;
};

class VerifiedJob : public QObject {
    Q_OBJECT

public:
    explicit VerifiedJob(QObject* parent = nullptr);
    // Waits for a started job to end.
    ~VerifiedJob() override;

    // Runs the job on a thread of its own; the signals arrive queued in the
    // receiver's thread, done() last. Ignored while a job is running.
    void start(const JobRequest& request);
    // Runs the job on the calling thread and returns its verdict; the signals
    // are emitted on the calling thread.
    bool execute(const JobRequest& request);
    // True from start() until the verdict is emitted; a receiver of done()
    // may start the next job at once.
    bool running() const;
    // Blocks until the thread of a started job has ended.
    void wait();

    // Where the last Write RAM kept the cartridge's earlier save; empty when
    // it kept none.
    QString backup_path() const;
    // The window signature the last dump went by (given or read), for a
    // later dump of the same cartridge.
    std::uint32_t dump_window_signature() const;

public slots:
    // Stops the job between two command batches (never inside one) and at
    // an erase wait; the job then ends with done(false, ...).
    void cancel();

signals:
    // One line for the log console.
    void log(const QString& text);
    // done out of total bytes; total 0 means a wait whose length is unknown,
    // done then counts the seconds waited.
    void progress(int done, int total);
    // Script call stacks and other detail that would drown the log.
    void details(const QString& text);
    // The board the mapper script serves, with its largest sizes in bytes.
    void identified(const QString& board, int prg_max, int chr_max, int ram_max);
    // The verdict, emitted once and last. message: on failure the reason
    // (already logged); on success empty, or what was left unchecked ("read
    // once, not compared", "not read back") when the job's verify is off.
    void done(bool ok, const QString& message);

private:
    bool run(const JobRequest& request);

    std::unique_ptr<std::thread> thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_requested_{false};
    // Never started as a thread: its run is called on the job's thread.
    std::unique_ptr<FamicomThread> worker_;
    QString backup_path_;
    std::uint32_t dump_window_signature_ = 0;
};

}  // namespace ziriri
