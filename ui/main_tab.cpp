#include "ui/main_tab.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>

#include "catalogue/cartridge_catalogue.h"
#include "catalogue/info_operation.h"
#include "catalogue/mapper_boards.h"
#include "device/device_lock.h"
#include "engine/rom_files.h"
#include "engine/verified_job.h"
#include "ui/chr_preview.h"
#include "ui/console.h"
#include "ui/device_hint.h"
#include "ui/phase_bar.h"
#include "ui/settings.h"

namespace ziriri {

namespace {

const QString kSeparator = QStringLiteral("<hr><br>");
// iNES header bytes holding the PRG and CHR sizes in 16 KiB and 8 KiB units.
constexpr int kPrgUnitsByte = 4;
constexpr int kChrUnitsByte = 5;
constexpr unsigned long kWaitSliceMs = 20;
constexpr int kProgressRefreshMs = 500;

// The bar's word for a run before its first phase line.
QString operation_word(OperationKind operation)
{
    switch (operation) {
    case DumpRom:
        return QCoreApplication::translate("MainTab", "Dump");
    case FlashRom:
        return QCoreApplication::translate("MainTab", "FLASH");
    case ReadRam:
        return QCoreApplication::translate("MainTab", "Read RAM");
    case WriteRam:
        return QCoreApplication::translate("MainTab", "Write RAM");
    }
    return QString();
}

}  // namespace

MainTab::MainTab(QWidget* parent)
    : QWidget(parent), applicationDir(QCoreApplication::applicationDirPath())
{
    settings = new Settings(this);
    console = new Console(this);
    progressBar = new PhaseBar(this);
    cancelButton = new QPushButton(QCoreApplication::translate("MainTab", "Cancel"), this);
    infoButton = new QPushButton(QCoreApplication::translate("MainTab", "Info"), this);
    dumpButton = new QPushButton(QCoreApplication::translate("MainTab", "Dump"), this);
    readRamButton = new QPushButton(QCoreApplication::translate("MainTab", "Read RAM"), this);
    flashButton = new QPushButton(QCoreApplication::translate("MainTab", "FLASH"), this);
    writeRamButton = new QPushButton(QCoreApplication::translate("MainTab", "Write RAM"), this);
    chrPreview = new ChrPreview(this);
    detailsView = new Console(this);
    detailsView->setVisible(false);
    detailsButton = new QPushButton(QCoreApplication::translate("MainTab", "Details"), this);
    detailsButton->setCheckable(true);
    detailsButton->setEnabled(false);
    detailsButton->setToolTip(
        QCoreApplication::translate("MainTab", "Show the script messages of the last operation."));
    infoButton->setToolTip(QCoreApplication::translate("MainTab", "Show cartridge information!"));
    dumpButton->setToolTip(QCoreApplication::translate("MainTab", "Dump ROM from cartridge!"));
    readRamButton->setToolTip(QCoreApplication::translate("MainTab", "Read SRAM from cartridge!"));
    flashButton->setToolTip(QCoreApplication::translate("MainTab", "Flash ROM to a writeable cartridge!"));
    writeRamButton->setToolTip(QCoreApplication::translate("MainTab", "Write SRAM to cartridge!"));

    buttonLayout = new QVBoxLayout;
    buttonLayout->addWidget(infoButton);
    buttonLayout->addWidget(dumpButton);
    buttonLayout->addWidget(readRamButton);
    buttonLayout->addWidget(flashButton);
    buttonLayout->addWidget(writeRamButton);
    settingsLayout = new QHBoxLayout;
    settingsLayout->addWidget(settings);
    settingsLayout->addLayout(buttonLayout);
    consoleLayout = new QVBoxLayout;
    consoleLayout->addWidget(console);
    consoleLayout->addWidget(detailsView);
    previewLayout = new QHBoxLayout;
    previewLayout->addLayout(consoleLayout);
    previewLayout->addWidget(chrPreview);
    progressLayout = new QHBoxLayout;
    progressLayout->addWidget(progressBar);
    progressLayout->addWidget(detailsButton);
    progressLayout->addWidget(cancelButton);
    pageLayout = new QVBoxLayout;
    pageLayout->addLayout(settingsLayout);
    pageLayout->addLayout(previewLayout);
    pageLayout->addLayout(progressLayout);
    setLayout(pageLayout);

    connect(infoButton, &QPushButton::clicked, this, &MainTab::push_info);
    connect(dumpButton, &QPushButton::clicked, this, &MainTab::push_read_rom);
    connect(readRamButton, &QPushButton::clicked, this, &MainTab::push_read_ram);
    connect(flashButton, &QPushButton::clicked, this, &MainTab::push_write_flash);
    connect(writeRamButton, &QPushButton::clicked, this, &MainTab::push_write_ram);

    job = std::make_unique<VerifiedJob>();
    connect(job.get(), &VerifiedJob::progress, this, &MainTab::setProgress);
    connect(job.get(), &VerifiedJob::done, this, &MainTab::job_done);
    connect(job.get(), &VerifiedJob::log, this, &MainTab::worker_line);
    connect(job.get(), &VerifiedJob::details, this, &MainTab::add_details);
    connect(cancelButton, &QPushButton::clicked, job.get(), &VerifiedJob::cancel);
    connect(detailsButton, &QPushButton::toggled, detailsView, &QWidget::setVisible);
    setAcceptDrops(true);
    progressTimer = new QTimer(this);
    progressTimer->setInterval(kProgressRefreshMs);
    connect(progressTimer, &QTimer::timeout, this, &MainTab::show_progress);
    clock.start();

    settings->setSupportedMappers(supported_mappers(applicationDir));
    idle_progress();
    setEnabledButtons(true);
    info(QCoreApplication::translate("MainTab", "Vorna Driver Series for FC/NES 3.0 started."));
    info(kSeparator);
}

MainTab::~MainTab() = default;

bool MainTab::busy() const
{
    return running || job->running();
}

void MainTab::cancelAndWait()
{
    job->cancel();
    if (job->running())
        info(QCoreApplication::translate("MainTab", "Waiting for the running operation to end..."));
    while (job->running()) {
        QCoreApplication::processEvents();
        QThread::msleep(kWaitSliceMs);
    }
    // The run's last reports are still queued.
    QCoreApplication::processEvents();
}

const JobRequest& MainTab::jobRequest() const
{
    return request;
}

void MainTab::setAppDir(const QString& dir)
{
    applicationDir = dir;
    settings->setSupportedMappers(supported_mappers(applicationDir));
}

const QString& MainTab::appDir() const
{
    return applicationDir;
}

void MainTab::push_info()
{
    if (!choose_device(this))
        return;
    // Another program's operation on the device keeps Info off it.
    DeviceLock lock;
    QString refusal;
    QString warning;
    const bool held = hold_device_for_info(lock, &refusal, &warning);
    if (!warning.isEmpty())
        info(warning);
    if (!held) {
        info(refusal);
        console->print(kSeparator);
        return;
    }
    if (!device_drive.empty())
        info(device_used_line());
    // The identification blocks the window while it reads the cartridge.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const InfoResult result = run_cartridge_info(settings->getCheckType());
    QApplication::restoreOverrideCursor();

    for (const QString& line : result.lines)
        info(line);
    if (!result.lines.isEmpty() &&
        result.lines.first() == QCoreApplication::translate("MainTab", "Can not open FC Ziriri."))
        for (const QString& line : no_device_hint())
            info(line);
    identifiedTitle.clear();
    identifiedSignature = result.signature;
    if (result.identified) {
        CartridgeInfo found;
        if (lookup_cartridge(result.signature, found) != 0 && found.name)
            identifiedTitle = QString::fromUtf16(found.name);
        const InfoPanelValues& panel = result.panel;
        settings->selectMmcType(panel.mapper);
        settings->selectPrgSize(static_cast<int>(panel.prg_size));
        settings->selectChrSize(static_cast<int>(panel.chr_size));
        settings->selectMirType(panel.mirroring);
        settings->setPrgCRC(static_cast<int>(panel.prg_crc));
        settings->selectRamSize(panel.ram_size);
    }
    if (result.separator)
        console->print(kSeparator);
}

void MainTab::push_read_rom()
{
    const QString filePath = askSaveFileName(QCoreApplication::translate("MainTab", "Read ROM to..."),
                                             QCoreApplication::translate("MainTab", "FC/NES Rom (*.nes)"),
                                             FileRole::Dump);
    if (!prepare_job(filePath))
        return;
    start_job(DumpRom, QCoreApplication::translate("MainTab", "Reading data from ROM to file:"), filePath);
}

void MainTab::push_read_ram()
{
    if (!ram_size_set())
        return;
    const QString filePath = askSaveFileName(QCoreApplication::translate("MainTab", "Read SRAM to..."),
                                             QCoreApplication::translate("MainTab", "FC/NES Save (*.sav)"),
                                             FileRole::ReadRam);
    if (!prepare_job(filePath))
        return;
    start_job(ReadRam, QCoreApplication::translate("MainTab", "Reading save to file:"), filePath);
}

void MainTab::push_write_flash()
{
    dialogStart = folders.folder(FileRole::Flash);
    const QString filePath = askOpenFileName(QCoreApplication::translate("MainTab", "Get ROM File."),
                                             QCoreApplication::translate("MainTab", "FC/NES ROM Files (*.nes)"));
    if (filePath.isEmpty())
        return;
    folders.remember(FileRole::Flash, filePath);
    flash_file(filePath);
}

void MainTab::push_write_ram()
{
    if (!ram_size_set())
        return;
    dialogStart = folders.folder(FileRole::WriteRam);
    const QString filePath = askOpenFileName(QCoreApplication::translate("MainTab", "Get Save File."),
                                             QCoreApplication::translate("MainTab", "FC/NES Save Files (*.sav)"));
    folders.remember(FileRole::WriteRam, filePath);
    write_ram_file(filePath);
}

void MainTab::flash_file(const QString& filePath)
{
    // The header names the mapper, so it decides which script is looked for.
    if (!mapper_from_header(filePath))
        return;
    if (!prepare_job(filePath))
        return;
    start_job(FlashRom, QCoreApplication::translate("MainTab", "Writing rom to cartridge from file:"), filePath);
}

void MainTab::write_ram_file(const QString& filePath)
{
    if (!prepare_job(filePath))
        return;
    // The cartridge's save is replaced: one click must not do that unasked.
    if (!confirmWriteRam(filePath)) {
        info(QCoreApplication::translate("MainTab", "Write RAM cancelled; the cartridge was not touched."));
        info(kSeparator);
        return;
    }
    start_job(WriteRam, QCoreApplication::translate("MainTab", "Writing save to cartridge from file:"), filePath);
}

void MainTab::info(const QString& text)
{
    console->print(text);
}

void MainTab::worker_line(const QString& text)
{
    info(text);
    lastWorkerLine = text;
    if (progress.phase_line(text, clock.elapsed()))
        show_progress();
}

void MainTab::add_details(const QString& text)
{
    detailsView->print(text.toHtmlEscaped());
    detailsButton->setEnabled(true);
}

void MainTab::job_done(bool ok, const QString& message)
{
    // The reason closes the log, right above the verdict, even when the
    // lines that led to it came earlier.
    if (!ok && !message.isEmpty() && message.trimmed() != lastWorkerLine.trimmed())
        info(message);
    if (!ok && message == QCoreApplication::translate("FamicomThread", "Can not open FC Ziriri."))
        for (const QString& line : no_device_hint())
            info(line);
    print_error(ok ? 1 : 0, ok ? message : QString());
    if (!ok && !message.isEmpty())
        progressBar->show_view({1, 0, QCoreApplication::translate("MainTab", "Failed: %1").arg(message.trimmed())});
    if (ok && request.operation == DumpRom)
        show_chr_preview(request.file_path);
}

void MainTab::setProgress(int ile, int max)
{
    progress.update(ile, max, clock.elapsed());
    show_progress();
}

void MainTab::setEnabledButtons(bool stan)
{
    infoButton->setEnabled(stan);
    dumpButton->setEnabled(stan);
    readRamButton->setEnabled(stan);
    flashButton->setEnabled(stan);
    writeRamButton->setEnabled(stan);
    cancelButton->setEnabled(!stan);
}

void MainTab::print_error(int err, const QString& unchecked)
{
    if (err == 0)
        info(QCoreApplication::translate("MainTab", ">Operation failure."));
    else if (err == 1 && unchecked.isEmpty())
        info(QCoreApplication::translate("MainTab", ">Success!"));
    else if (err == 1)
        info(QCoreApplication::translate("MainTab", ">Success! (%1)").arg(unchecked));
    info(kSeparator);
    progressTimer->stop();
    if (err == 1) {
        // A finished run stays visibly complete until the next one starts.
        progress.succeed();
        show_progress();
    } else {
        idle_progress();
    }
    setEnabledButtons(true);
    running = false;
}

QString MainTab::askSaveFileName(const QString& caption, const QString& filter, FileRole role)
{
    const QString extension = role_extension(role);
    dialogStart = folders.folder(role) + QLatin1Char('/') + suggested_name() + QLatin1Char('.') + extension;
    const QString typed = askSaveFileName(caption, filter);
    const QString path = with_extension(typed, extension);
    if (path.isEmpty())
        return path;
    // The dialog asked about the name as typed, not the one with the extension.
    if (path != typed && QFileInfo::exists(path) && !confirmReplace(path))
        return QString();
    folders.remember(role, path);
    return path;
}

QString MainTab::askSaveFileName(const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(this, caption, dialogStart, filter);
}

QString MainTab::askOpenFileName(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(this, caption, dialogStart, filter);
}

bool MainTab::confirmReplace(const QString& path)
{
    return QMessageBox::question(this, QCoreApplication::translate("MainTab", "Replace file?"),
                                 QCoreApplication::translate("MainTab", "%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool MainTab::confirmWriteRam(const QString& path)
{
    return QMessageBox::question(
               this, QCoreApplication::translate("MainTab", "Write RAM"),
               QCoreApplication::translate("MainTab",
                                           "Write the save file\n%1\ninto the cartridge? Its current save is replaced.")
                   .arg(QDir::toNativeSeparators(path)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString MainTab::suggested_name() const
{
    const std::uint32_t crc = settings->getPrgCRC() != 0 ? static_cast<std::uint32_t>(settings->getPrgCRC())
                                                         : identifiedSignature;
    return suggested_base_name(identifiedTitle, settings->getMmcType(), crc);
}

const QString& MainTab::dialogStartPath() const
{
    return dialogStart;
}

void MainTab::dragEnterEvent(QDragEnterEvent* event)
{
    if (!busy() && dropped_role(event->mimeData()))
        event->acceptProposedAction();
}

void MainTab::dropEvent(QDropEvent* event)
{
    const std::optional<FileRole> role = busy() ? std::nullopt : dropped_role(event->mimeData());
    if (!role)
        return;
    event->acceptProposedAction();
    const QString path = event->mimeData()->urls().first().toLocalFile();
    if (*role == FileRole::Flash) {
        folders.remember(FileRole::Flash, path);
        flash_file(path);
        return;
    }
    if (!ram_size_set())
        return;
    folders.remember(FileRole::WriteRam, path);
    write_ram_file(path);
}

// One local file: a .nes image goes to FLASH, a .sav to Write RAM.
std::optional<FileRole> MainTab::dropped_role(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return std::nullopt;
    const QString suffix = QFileInfo(data->urls().first().toLocalFile()).suffix().toLower();
    if (suffix == QLatin1String("nes"))
        return FileRole::Flash;
    if (suffix == QLatin1String("sav"))
        return FileRole::WriteRam;
    return std::nullopt;
}

bool MainTab::ram_size_set()
{
    if (settings->getRamSize() != 0)
        return true;
    info(QCoreApplication::translate("MainTab", "Please set ram size."));
    info(kSeparator);
    return false;
}

bool MainTab::mapper_from_header(const QString& filePath)
{
    std::uint8_t header[kInesHeaderSize] = {};
    const int read = file_read_at(QFile::encodeName(filePath).toStdString(), header, kInesHeaderSize, 0);
    if (read < static_cast<int>(kInesHeaderSize)) {
        info(QCoreApplication::translate("MainTab", "ROM file length error."));
        return false;
    }
    if (!ines_magic_ok(header)) {
        info(QCoreApplication::translate("MainTab", "ROM File format not suppor."));
        return false;
    }
    // The sizes follow the image too, so a later dump of the flashed
    // cartridge reads what was written.
    settings->selectMmcType(ines_mapper(header));
    settings->selectPrgSize(header[kPrgUnitsByte] * static_cast<int>(kPrgUnit));
    settings->selectChrSize(header[kChrUnitsByte] * static_cast<int>(kChrUnit));
    return true;
}

bool MainTab::prepare_job(const QString& filePath)
{
    const QString scriptPath =
        applicationDir + QStringLiteral("/mapper/") + QString::number(settings->getMmcType()) + QStringLiteral(".nut");
    if (!QFileInfo(scriptPath).isFile()) {
        info(QCoreApplication::translate("MainTab", "Not exists script file :"));
        info(scriptPath);
        info(kSeparator);
        return false;
    }
    if (filePath.isEmpty())
        return false;

    JobRequest next;
    next.script_path = scriptPath;
    next.file_path = filePath;
    JobSettings& job_settings = next.settings;
    job_settings.mapper = settings->getMmcType();
    job_settings.prg_size = settings->getPrgSize();
    job_settings.chr_size = settings->getChrSize();
    job_settings.mirroring = settings->getMirType();
    job_settings.adapter_mode = settings->getCheckType();
    job_settings.ram_size = settings->getRamSize();
    job_settings.prg_crc = static_cast<std::uint32_t>(settings->getPrgCRC());
    job_settings.nes2 = settings->getNes2();
    next.keep_chosen_sizes = settings->getKeepSizes();
    request = next;
    return true;
}

void MainTab::start_job(OperationKind operation, const QString& startLine, const QString& filePath)
{
    if (!choose_device(this))
        return;
    request.operation = operation;
    // Only a dump may skip its second read; saves and writes are always checked.
    request.verify = operation != DumpRom || settings->getReadTwice();
    request.backup = true;
    setEnabledButtons(false);
    running = true;
    lastWorkerLine.clear();
    detailsView->clear();
    detailsButton->setEnabled(false);
    progress.begin(operation_word(operation), clock.elapsed());
    show_progress();
    progressTimer->start();
    // The previous run has shown its verdict but may still be returning;
    // a start while it runs would be ignored.
    job->wait();
    job->start(request);
    info(startLine + QLatin1Char('\n') + filePath);
}

void MainTab::idle_progress()
{
    progressBar->clear_view();
}

void MainTab::show_progress()
{
    progressBar->show_view(progress.view(clock.elapsed()));
}

}  // namespace ziriri

namespace ziriri {

void MainTab::show_chr_preview(const QString& dumpPath)
{
    chrPreview->show_image_file(dumpPath);
}

}  // namespace ziriri
