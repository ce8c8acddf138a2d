// The cartridge worker: one job record, one run at a time.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ziriri {

enum OperationKind : int {
    DumpRom = 0,
    FlashRom = 1,
    ReadRam = 2,
    WriteRam = 3,
};

class FamicomThread : public QThread {
    Q_OBJECT

public:
    explicit FamicomThread(QObject* parent = nullptr);
    ~FamicomThread() override;

    // Job record, filled by the launcher before start(); the run and the
    // script natives advance the cursors.
    std::atomic<int> cancel_flag{0};
    QString file_path;
    QString script_path;
    int operation = DumpRom;
    int mapper = 0;
    int prg_size = 0;
    int chr_size = 0;
    int ram_size = 0;
    int mirroring = 3;
    bool adapter_mode = false;
    int buffer_size = 0;
    int prg_pos = 0;
    int chr_pos = 0;
    std::uint32_t prg_crc = 0;
    // Power-on window signature of the cartridge as Info read it, or 0 to
    // have a dump read the window before its script.
    std::uint32_t window_signature = 0;
    // The signature the last dump went by, given or read.
    std::uint32_t dump_window_signature = 0;
    // Write a NES 2.0 header instead of the plain iNES one.
    bool nes2 = false;
    std::vector<std::uint8_t> buffer;
    // Set when the device failed a request during the script; such a run
    // never ends as a success.
    bool device_fault = false;
    // Set when a native refused to go on because Cancel was pressed.
    bool cancelled = false;
    // How far a flash got with changing the cartridge, for a run that ends
    // early: the user must learn what the cartridge now holds.
    enum FlashStage { Untouched, Erasing, Programming };
    FlashStage flash_stage = Untouched;
    // Checks of a script's loops and calls left before it is stopped as
    // running too long (set up with each interpreter), and whether it was.
    std::int64_t script_checks_left = 0;
    bool script_too_long = false;
    // A verified job runs the worker several times and judges the reads
    // itself: a dump or save-memory read then writes no file and logs no
    // CRC; the data stays in `kept` (a dump with its header bytes zero).
    bool keep_data = false;
    std::vector<std::uint8_t> kept;
    // A verified job clears cancel_flag once for all its runs, so a Cancel
    // between two runs is not lost.
    bool clear_cancel_on_run = true;

    // run() on the calling thread.
    void run_here() { run(); }
    // The CRC lines and the review of a dump image (header written here);
    // what a successful dump logs before its file is written.
    void report_dump(std::vector<std::uint8_t>& image);

signals:
    void log(const QString& text);
    void set_progress(int ile, int max);
    void error(int err);

public slots:
    void canceled();

protected:
    void run() override;

private:
    bool settle_sizes();
    void finish(int verdict);
    void end_run(const char* message);
    const char* prepare_buffer();
    const char* load_flash_image(const std::string& path);
    bool allocate_buffer(std::int64_t size);
    void release_buffer();
    int save_result(const std::string& path);
};

}  // namespace ziriri
