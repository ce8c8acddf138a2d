// Drives the operations page as a user would, with the file dialogs answered
// by the test and the device emulator mounted as the device.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/devsim_mount.h"
#include "ui/chr_preview.h"
#include "ui/console.h"
#include "ui/main_tab.h"
#include "ui/phase_bar.h"
#include "ui/settings.h"

namespace ziriri::test {

class DrivenTab : public MainTab {
public:
    DrivenTab();

    // The answer of the next file dialog.
    QString chosen;
    // Everything the worker logged in the current run, in order.
    QStringList worker_log;
    // What the job kept out of the log (script traces, held lines).
    QStringList details_log;
    // Called with each worker line as it arrives.
    std::function<void(const QString&)> on_worker_line;

    Settings& panel() { return *settings; }
    VerifiedJob& worker() { return *job; }
    const JobRequest& request() const { return jobRequest(); }
    QString console_text() const;
    QStringList console_lines() const;
    QString bar_text() const;
    const ChrPreview& preview() const { return *chrPreview; }
    Console& details_view() { return *detailsView; }
    // The last verdict line the page showed (">Success!" or ">Operation failure.").
    QString last_verdict() const;

    // Presses the button behind slot; returns the verdict, or -1 when no run
    // started (the page logged why) or it did not end in time.
    int press(void (MainTab::*slot)(), const QString& file, int timeout_ms = 60000);

    void set_cartridge(int mapper, int prg_size, int chr_size, int ram_size);

protected:
    QString askSaveFileName(const QString& caption, const QString& filter) override;
    QString askOpenFileName(const QString& caption, const QString& filter) override;
    bool confirmWriteRam(const QString&, const QString&) override { return true; }
    bool confirmFlash(const QString&, const QString&) override { return true; }
};

std::vector<std::uint8_t> read_file(const QString& path);
void write_file(const QString& path, const std::vector<std::uint8_t>& bytes);

struct ImageLayout {
    int mapper = 0;
    int prg_size = 0;
    int chr_size = 0;
    bool battery = false;
};
ImageLayout layout_of(const std::vector<std::uint8_t>& image);

// Mounts the emulator with the options and points the driver at it.
class Device {
public:
    explicit Device(const testing::DevsimOptions& options);
    ~Device();
    bool ok() const { return mount_.ok(); }
    std::string why() const { return mount_.error() + "\n" + mount_.log(); }
    testing::DevsimMount& mount() { return mount_; }

private:
    testing::DevsimMount mount_;
};

}  // namespace ziriri::test
