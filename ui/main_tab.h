// The operations page: settings panel, operation buttons, log console and
// progress, and the launch of the cartridge worker.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/famicom_thread.h"
#include "engine/verified_job.h"
#include "ui/file_choice.h"
#include "ui/job_progress.h"

class QBoxLayout;
class QDragEnterEvent;
class QGridLayout;
class QDropEvent;
class QHBoxLayout;
class QMimeData;
class QPushButton;
class QSettings;
class QTimer;
class QVBoxLayout;

namespace ziriri {

class ChrPreview;
class Console;
class PhaseBar;
class Settings;

class MainTab : public QWidget {
    Q_OBJECT

public:
    explicit MainTab(QWidget* parent = nullptr);
    ~MainTab() override;

    // From the start of a worker run until its verdict is shown or its thread ends.
    bool busy() const;
    // Asks the worker to stop and returns once its thread has ended, serving
    // events meanwhile so the page keeps painting and logging.
    void cancelAndWait();

    // Where the mapper folder is looked for; the executable's folder by default.
    void setAppDir(const QString& dir);
    const QString& appDir() const;
    // The request of the run started last.
    const JobRequest& jobRequest() const;

    // Where the last file dialog opened: a folder, or for a save dialog the
    // suggested file in it.
    const QString& dialogStartPath() const;

    // The width the page is shown in: below its own width the buttons go
    // under the panel in rows and the tiles under the log, so a small
    // screen shows them without scrolling sideways.
    void fitWidth(int available);
    bool compactLayout() const { return compact; }

    // The panel's choices between two runs of the program.
    void saveState(QSettings& store) const;
    void restoreState(const QSettings& store);

public slots:
    void push_info();
    void push_read_rom();
    void push_read_ram();
    void push_write_flash();
    void push_write_ram();
    void info(const QString& text);
    void setProgress(int ile, int max);
    void setEnabledButtons(bool stan);
    void print_error(int err);

protected:
    // The dialogs open at dialogStartPath(); tests answer them instead.
    virtual QString askSaveFileName(const QString& caption, const QString& filter);
    virtual QString askOpenFileName(const QString& caption, const QString& filter);
    virtual bool confirmReplace(const QString& path);
    // backup: where the cartridge's current save is kept first.
    virtual bool confirmWriteRam(const QString& path, const QString& backup);
    // about: the board and the sizes the image is written as.
    virtual bool confirmFlash(const QString& path, const QString& about);
    // Whether a device answers, asked before a file dialog.
    virtual bool deviceAnswers();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    Settings* settings;
    Console* console;
    PhaseBar* progressBar;
    QPushButton* cancelButton;
    QPushButton* infoButton;
    QPushButton* dumpButton;
    QPushButton* readRamButton;
    QPushButton* flashButton;
    QPushButton* writeRamButton;
    ChrPreview* chrPreview;
    // Script traces and other detail kept out of the log.
    Console* detailsView;
    QPushButton* detailsButton;
    QGridLayout* buttonLayout;
    QBoxLayout* settingsLayout;
    QVBoxLayout* consoleLayout;
    QBoxLayout* previewLayout;
    QHBoxLayout* progressLayout;
    QVBoxLayout* pageLayout;
    std::unique_ptr<VerifiedJob> job;

    // What the job reports, as its signals deliver it.
    void worker_line(const QString& text);
    void add_details(const QString& text);
    void job_done(bool ok, const QString& message);

private:
    QString askSaveFileName(const QString& caption, const QString& filter, FileRole role);
    QString suggested_name() const;
    static std::optional<FileRole> dropped_role(const QMimeData* data);
    void flash_file(const QString& filePath);
    bool device_ready();
    void cancelled_before_start(const QString& line);
    bool save_size_fits(const QString& filePath);
    QString backup_location(const QString& savePath, QString* stamp) const;
    void show_chr_preview(const QString& dumpPath);
    void write_ram_file(const QString& filePath);
    bool ram_size_set();
    bool mapper_from_header(const QString& filePath);
    bool prepare_job(const QString& filePath);
    void start_job(OperationKind operation, const QString& startLine, const QString& filePath);
    // unchecked: what a success left unchecked, shown in its verdict line.
    void show_verdict(int err, const QString& unchecked);
    void place_buttons();
    void idle_progress();
    void show_progress();

    JobProgress progress;
    QElapsedTimer clock;
    // Refreshes the seconds waited and the time left between reports.
    QTimer* progressTimer;

    QString applicationDir;
    bool running = false;
    bool compact = false;
    // The page's least width with the buttons beside the panel.
    int wideWidth = 0;
    JobRequest request;
    // The lines the running job logged, so its reason is said once.
    QStringList runLines;
    FolderMemory folders;
    QString dialogStart;
    // What the last Info found, for the names offered to a dump.
    QString identifiedTitle;
    std::uint32_t identifiedSignature = 0;
};

}  // namespace ziriri
