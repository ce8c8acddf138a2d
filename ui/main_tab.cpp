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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>
#include <iterator>

#include "catalogue/cartridge_catalogue.h"
#include "catalogue/info_operation.h"
#include "catalogue/mapper_boards.h"
#include "device/device_lock.h"
#include "device/device_link.h"
#include "engine/job_files.h"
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
// Buttons per row when they go under the panel.
constexpr int kCompactColumns = 3;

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

// "16 K", "128 B", "AUTO" for a size left to the driver.
QString size_text(int bytes)
{
    if (bytes == kAutoSize)
        return QCoreApplication::translate("Settings", "AUTO");
    if (bytes == 0)
        return QCoreApplication::translate("Settings", "NONE");
    if (bytes % 1024 == 0)
        return QStringLiteral("%1 K").arg(bytes / 1024);
    return QStringLiteral("%1 B").arg(bytes);
}

// The bytes each transfer phase of the job moves, in order, for the time
// left of the whole job; empty when a size is left to the driver.
std::vector<std::int64_t> transfer_plan(const JobRequest& request)
{
    const JobSettings& s = request.settings;
    if (s.prg_size < 0 || s.chr_size < 0)
        return {};
    std::vector<std::int64_t> image{s.prg_size};
    if (s.chr_size > 0)
        image.push_back(s.chr_size);
    std::vector<std::int64_t> plan;
    const auto add = [&plan](const std::vector<std::int64_t>& phases) {
        plan.insert(plan.end(), phases.begin(), phases.end());
    };
    switch (request.operation) {
    case DumpRom:
    case FlashRom:
        add(image);
        if (request.verify)
            add(image);
        break;
    case ReadRam:
        add({s.ram_size});
        if (request.verify)
            add({s.ram_size});
        break;
    case WriteRam:
        if (request.backup)
            add({s.ram_size, s.ram_size});
        add({s.ram_size});
        if (request.verify)
            add({s.ram_size});
        break;
    }
    return plan;
}

}  // namespace

MainTab::MainTab(QWidget* parent)
    : QWidget(parent), applicationDir(QCoreApplication::applicationDirPath())
{
    settings = new Settings(this);
    console = new Console(this);
    progressBar = new PhaseBar(this);
    cancelButton = new QPushButton(QCoreApplication::translate("MainTab", "Cancel"), this);
    infoButton = new QPushButton(QCoreApplication::translate("MainTab", "&Info"), this);
    dumpButton = new QPushButton(QCoreApplication::translate("MainTab", "&Dump"), this);
    readRamButton = new QPushButton(QCoreApplication::translate("MainTab", "&Read RAM"), this);
    flashButton = new QPushButton(QCoreApplication::translate("MainTab", "&FLASH"), this);
    writeRamButton = new QPushButton(QCoreApplication::translate("MainTab", "&Write RAM"), this);
    // A long translated caption widens its button instead of being cut.
    for (QPushButton* button : {infoButton, dumpButton, readRamButton, flashButton, writeRamButton})
        button->setMinimumWidth(button->sizeHint().width());
    chrPreview = new ChrPreview(this);
    // Its room is kept while it is hidden: the first tiles do not widen the window.
    QSizePolicy previewPolicy = chrPreview->sizePolicy();
    previewPolicy.setRetainSizeWhenHidden(true);
    chrPreview->setSizePolicy(previewPolicy);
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

    buttonLayout = new QGridLayout;
    place_buttons();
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

    // Tab goes through the panel, the buttons top to bottom, then the log.
    setTabOrder(settings, infoButton);
    setTabOrder(infoButton, dumpButton);
    setTabOrder(dumpButton, readRamButton);
    setTabOrder(readRamButton, flashButton);
    setTabOrder(flashButton, writeRamButton);
    setTabOrder(writeRamButton, console);
    setTabOrder(console, detailsButton);
    setTabOrder(detailsButton, cancelButton);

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
    if (!device_ready())
        return;
    const QString filePath = askSaveFileName(QCoreApplication::translate("MainTab", "Read ROM to..."),
                                             QCoreApplication::translate("MainTab", "FC/NES Rom (*.nes)"),
                                             FileRole::Dump);
    if (!prepare_job(filePath))
        return;
    start_job(DumpRom, QCoreApplication::translate("MainTab", "Reading data from ROM to file:"), filePath);
}

void MainTab::push_read_ram()
{
    if (!ram_size_set() || !device_ready())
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
    if (!device_ready())
        return;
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
    if (!ram_size_set() || !device_ready())
        return;
    // A save is usually written back where Read RAM put it.
    dialogStart = folders.folder(folders.knows(FileRole::ReadRam) ? FileRole::ReadRam : FileRole::WriteRam);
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
    // The flash cartridge is erased at once: one click or drop must not do that unasked.
    const QString about =
        QCoreApplication::translate("MainTab", "Board: %1\nPRG %2, CHR %3")
            .arg(mapper_label(settings->getMmcType()), size_text(settings->getPrgSize()),
                 size_text(settings->getChrSize()));
    if (!confirmFlash(filePath, about)) {
        cancelled_before_start(QCoreApplication::translate("MainTab", "FLASH cancelled; the cartridge was not touched."));
        return;
    }
    start_job(FlashRom, QCoreApplication::translate("MainTab", "Writing rom to cartridge from file:"), filePath);
}

void MainTab::write_ram_file(const QString& filePath)
{
    if (!prepare_job(filePath) || !save_size_fits(filePath))
        return;
    QString stamp;
    const QString backup = backup_location(filePath, &stamp);
    // The cartridge's save is replaced: one click must not do that unasked.
    if (!confirmWriteRam(filePath, backup)) {
        cancelled_before_start(
            QCoreApplication::translate("MainTab", "Write RAM cancelled; the cartridge was not touched."));
        return;
    }
    // Named after the cartridge's own save, not the file that replaces it.
    request.backup_as = QFileInfo(backup).absolutePath() + QLatin1Char('/') + suggested_name() + QStringLiteral(".sav");
    request.backup_stamp = stamp;
    start_job(WriteRam, QCoreApplication::translate("MainTab", "Writing save to cartridge from file:"), filePath);
}

void MainTab::info(const QString& text)
{
    console->print(text);
}

void MainTab::worker_line(const QString& text)
{
    info(text);
    runLines << text.trimmed();
    if (progress.phase_line(text, clock.elapsed()))
        show_progress();
}

void MainTab::add_details(const QString& text)
{
    detailsView->print_plain(text);
    detailsButton->setEnabled(true);
    // A second read and a read-back report their phases here.
    if (progress.phase_line(text, clock.elapsed()))
        show_progress();
}

void MainTab::job_done(bool ok, const QString& message)
{
    // The reason closes the log, right above the verdict, even when the
    // lines that led to it came earlier.
    if (!ok && !message.isEmpty() && !runLines.contains(message.trimmed()))
        info(message);
    runLines.clear();
    if (!ok && message == QCoreApplication::translate("FamicomThread", "Can not open FC Ziriri."))
        for (const QString& line : no_device_hint())
            info(line);
    show_verdict(ok ? 1 : 0, ok ? message : QString());
    if (!ok && !message.isEmpty())
        progressBar->show_view({1, 0, QCoreApplication::translate("MainTab", "Failed: %1").arg(message.trimmed())});
    // The tiles beside the log would pass for the result of this run.
    if (!ok)
        chrPreview->clear_image();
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

void MainTab::print_error(int err)
{
    show_verdict(err, QString());
}

void MainTab::show_verdict(int err, const QString& unchecked)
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

bool MainTab::confirmWriteRam(const QString& path, const QString& backup)
{
    return QMessageBox::question(
               this, QCoreApplication::translate("MainTab", "Write RAM"),
               QCoreApplication::translate("MainTab",
                                           "Write the save file\n%1\ninto the cartridge? Its current save is "
                                           "replaced; it is kept first as\n%2")
                   .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool MainTab::confirmFlash(const QString& path, const QString& about)
{
    return QMessageBox::question(
               this, QCoreApplication::translate("MainTab", "FLASH"),
               QCoreApplication::translate("MainTab",
                                           "Erase the flash cartridge and write\n%1\ninto it?\n%2")
                   .arg(QDir::toNativeSeparators(path), about),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool MainTab::deviceAnswers()
{
    return find_device() != 0;
}

void MainTab::fitWidth(int available)
{
    if (!compact)
        wideWidth = minimumSizeHint().width();
    const bool wanted = available < wideWidth;
    if (wanted == compact)
        return;
    compact = wanted;
    settingsLayout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    previewLayout->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    place_buttons();
}

// One column beside the panel; under it, rows of three.
void MainTab::place_buttons()
{
    QPushButton* const order[] = {infoButton, dumpButton, readRamButton, flashButton, writeRamButton};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i) {
        QPushButton* button = order[i];
        buttonLayout->removeWidget(button);
        buttonLayout->addWidget(button, compact ? i / kCompactColumns : i, compact ? i % kCompactColumns : 0);
    }
}

void MainTab::saveState(QSettings& store) const
{
    settings->saveState(store);
}

void MainTab::restoreState(const QSettings& store)
{
    settings->restoreState(store);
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

// Said before any file dialog: without a device the choice of a file is wasted.
// With several attached, none of them answers until the user has picked one.
bool MainTab::device_ready()
{
    if (!choose_device(this))
        return false;
    if (deviceAnswers())
        return true;
    info(QCoreApplication::translate("FamicomThread", "Can not open FC Ziriri."));
    for (const QString& line : no_device_hint())
        info(line);
    info(kSeparator);
    return false;
}

void MainTab::cancelled_before_start(const QString& line)
{
    info(line);
    info(kSeparator);
}

// A save file that does not match the save memory is refused before the
// question: its bytes would land at the wrong places.
bool MainTab::save_size_fits(const QString& filePath)
{
    const qint64 length = QFileInfo(filePath).size();
    const int wanted = settings->getRamSize();
    if (length == wanted)
        return true;
    info(QCoreApplication::translate("MainTab",
                                     "%1 holds %2 bytes, but the save memory chosen holds %3 bytes. Nothing was "
                                     "written.")
             .arg(QDir::toNativeSeparators(filePath))
             .arg(length)
             .arg(wanted));
    info(kSeparator);
    return false;
}

// Where the cartridge's current save is kept before a write: beside the
// file, else where Read RAM saved, else in the program's own data folder;
// the first folder that takes files.
QString MainTab::backup_location(const QString& savePath, QString* stamp) const
{
    QStringList candidates{QFileInfo(savePath).absolutePath()};
    if (folders.knows(FileRole::ReadRam))
        candidates << folders.folder(FileRole::ReadRam);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backups");
    candidates << own;
    QString folder = own;
    for (const QString& candidate : candidates) {
        if (candidate == own)
            QDir().mkpath(own);
        const QFileInfo info(candidate);
        if (info.isDir() && info.isWritable()) {
            folder = candidate;
            break;
        }
    }
    *stamp = backup_stamp_now();
    return backup_candidate(folder + QLatin1Char('/') + suggested_name() + QStringLiteral(".sav"), *stamp, 1);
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
    runLines.clear();
    detailsView->clear();
    detailsButton->setEnabled(false);
    progress.begin(operation_word(operation), clock.elapsed(), transfer_plan(request));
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
