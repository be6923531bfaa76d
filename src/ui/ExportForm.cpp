/*
 * Runs a modal three-page export wizard. A background scan of a private copy of the project fills
 * in the figures and decides whether Next is allowed, and a project check then counts its
 * findings. The disk page lists drives on a thread, and Export checks free space on a thread
 * before the progress page starts the export. Each job is held in a member and reports back
 * through the shared window link; a finished job that no longer matches its member is stale and
 * ignored. Work that ends within the brief wait is handled at once, otherwise a busy indicator
 * shows. pageIndex_ is 0, 1 or 2, one value per page.
 */
#include "ui/ExportForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/AppSettings.h"
#include "check/ProjectCheck.h"
#include "export/FleetExport.h"
#include "export/ProjectScan.h"
#include "project/ErrorReporter.h"
#include "ui/DiskProgressRows.h"
#include "ui/QtText.h"
#include "ui/ScanFiles.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

// Only marked for translation here; tr() translates each where it is set, so PrepareExport,
// btnBackClick and btnNextClick can switch the Next button's caption back and forth.
const char* const kNextCaption = QT_TRANSLATE_NOOP("kx::TExportForm", "Далее >");
const char* const kExportCaption = QT_TRANSLATE_NOOP("kx::TExportForm", "Экспорт");

// Work that ends within this is taken up at once, as if it had run here; a
// longer wait would be felt as a frozen window.
constexpr std::chrono::milliseconds kBriefWait{150};

// Adds a captioned row whose value is an empty label with the given object name; the caller fills
// the label in later.
QLabel* AddRow(QFormLayout* form, const QString& caption, const char* name) {
  auto* value = new QLabel(form->parentWidget());
  value->setObjectName(QString::fromLatin1(name));
  form->addRow(caption, value);
  return value;
}

// One trailing '/' on a folder path; the root stays "/".
QString WithOneTrailingSlash(QString path) {
  // Strips every trailing slash before adding one, so "a//" becomes "a/" and "/" becomes "" and
  // then "/".
  while (path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path + QLatin1Char('/');
}

} // namespace

TExportForm::TExportForm(UserPrompts& prompts, VolumeSource& volumes, ExportFileSystem& files,
                         QWidget* parent)
    : QDialog(parent), prompts_(prompts), volumes_(volumes), files_(files),
      link_(std::make_shared<WindowLink>(this)) {
  setObjectName(QStringLiteral("ExportForm"));
  setWindowTitle(tr("Экспорт маршрутов"));
  setModal(true);
  BuildPages();
  // HidePages then leaves every group hidden until PrepareExport shows the first page.
  setFixedSize(500, 360);
  HidePages();
  // The window judges Enter and Escape before its controls do.
  installEventFilter(this);
  // BuildPages has already made every child, so each one gets the filter; eventFilter needs it for
  // the disk list's keys and for Enter and Escape during an export.
  for (QWidget* child : findChildren<QWidget*>())
    child->installEventFilter(this);
}

TExportForm::~TExportForm() {
  // A scan or a volume probe may still run (or hang) on its thread: its
  // result must never reach a window that is gone.
  link_->Cut();
  // This also drops the running scan's file access and forgets every job's result.
  DropBackgroundWork();
  // The program never ends under a running export (the main window waits and
  // says so); should it happen anyway, keep serving the worker's reports
  // until it has ended, so that it can finish writing.
  while (ActiveExportThread)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void TExportForm::WaitForExport() {
  // Without a running export it returns at once; otherwise a nested event loop serves the worker's
  // reports until ExportFinished quits it.
  if (!ActiveExportThread)
    return;
  QEventLoop loop;
  connect(this, &TExportForm::ExportFinished, &loop, &QEventLoop::quit);
  loop.exec();
}

void TExportForm::BuildPages() {
  // All four groups go into one column, and only the current page's groups are shown. The busy row
  // and the buttons stay below them.
  auto* layout = new QVBoxLayout(this);

  gbProjectInfo_ = new QGroupBox(tr("Информация о проекте"), this);
  gbProjectInfo_->setObjectName(QStringLiteral("gbProjectInfo"));
  auto* info = new QFormLayout(gbProjectInfo_);
  lblRouteCnt_ = AddRow(info, tr("Маршрутов:"), "lblRouteCnt");
  lblStationCnt_ = AddRow(info, tr("Объявлений:"), "lblStationCnt");
  lblFileCnt_ = AddRow(info, tr("Файлов:"), "lblFileCnt");
  lblFileSize_ = AddRow(info, tr("Общий размер файлов:"), "lblFileSize");
  lblCheck_ = new QLabel(gbProjectInfo_);
  lblCheck_->setObjectName(QStringLiteral("lblCheck"));
  lblCheck_->setTextFormat(Qt::RichText);
  lblCheck_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  info->addRow(lblCheck_);
  // The link closes the wizard with reject before asking for the findings, so FindingsRequested
  // arrives with the dialog already closed.
  connect(lblCheck_, &QLabel::linkActivated, this, [this] {
    reject();
    emit FindingsRequested();
  });

  gbSelectDisk_ = new QGroupBox(tr("Выбор диска для экспорта"), this);
  gbSelectDisk_->setObjectName(QStringLiteral("gbSelectDisk"));
  auto* disk = new QVBoxLayout(gbSelectDisk_);
  disk->addWidget(new QLabel(tr("Укажите диск, на который произвести экспорт:"), gbSelectDisk_));
  DiskList_ = new QListWidget(gbSelectDisk_);
  DiskList_->setObjectName(QStringLiteral("DiskList"));
  // Selection picks the single disk; the check boxes that DrivesListed puts on the items allow
  // several.
  DiskList_->setSelectionMode(QAbstractItemView::SingleSelection);
  DiskList_->setToolTip(tr("Отметьте несколько дисков, чтобы записать их за один раз"));
  disk->addWidget(DiskList_);
  auto* folderRow = new QHBoxLayout();
  cbSubdirectory_ = new QCheckBox(tr("Экспорт в папку"), gbSelectDisk_);
  cbSubdirectory_->setObjectName(QStringLiteral("cbSubdirectory"));
  edSubdirectory_ = new QLineEdit(gbSelectDisk_);
  edSubdirectory_->setObjectName(QStringLiteral("edSubdirectory"));
  // Read-only: only a list selection or the folder picker sets the text. Field and button stay
  // disabled until cbSubdirectoryClick sees the box ticked.
  edSubdirectory_->setReadOnly(true);
  edSubdirectory_->setEnabled(false);
  btnSubdirectory_ = new QPushButton(QStringLiteral("..."), gbSelectDisk_);
  btnSubdirectory_->setObjectName(QStringLiteral("btnSubdirectory"));
  btnSubdirectory_->setEnabled(false);
  btnSubdirectory_->setFixedWidth(32);
  folderRow->addWidget(cbSubdirectory_);
  folderRow->addWidget(edSubdirectory_, 1);
  folderRow->addWidget(btnSubdirectory_);
  disk->addLayout(folderRow);
  cbVerify_ = new QCheckBox(tr("Проверить после записи"), gbSelectDisk_);
  cbVerify_->setObjectName(QStringLiteral("cbVerify"));
  // Ticked by default; SetSettings replaces this with the stored choice.
  cbVerify_->setChecked(true);
  disk->addWidget(cbVerify_);
  auto* warning = new QLabel(
      tr("ВНИМАНИЕ: Если на выбраном диске уже есть файлы маршрутов, они будут удалены!"),
      gbSelectDisk_);
  warning->setObjectName(QStringLiteral("Label7"));
  warning->setWordWrap(true);
  disk->addWidget(warning);

  gbExportProgress_ = new QGroupBox(tr("Экспорт проекта"), this);
  gbExportProgress_->setObjectName(QStringLiteral("gbExportProgress"));
  auto* progress = new QFormLayout(gbExportProgress_);
  lblTimeElapsed_ = AddRow(progress, tr("Времени затрачено:"), "lblTimeElapsed");
  lblTimeRemained_ = AddRow(progress, tr("Времени осталось:"), "lblTimeRemained");
  lblCurOperation_ = AddRow(progress, tr("Текущая операция:"), "lblCurOperation");
  ProgressBar_ = new QProgressBar(gbExportProgress_);
  ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar_->setRange(0, 100);
  progress->addRow(ProgressBar_);
  // With several disks: a line of each under the total.
  diskScroll_ = new QScrollArea(gbExportProgress_);
  diskScroll_->setObjectName(QStringLiteral("DiskScroll"));
  diskScroll_->setWidgetResizable(true);
  diskScroll_->setFrameShape(QFrame::NoFrame);
  DiskRows_ = new DiskProgressRows(diskScroll_);
  // Any change in a disk's row recomputes the overall progress.
  DiskRows_->Changed = [this] { UpdateTotal(); };
  diskScroll_->setWidget(DiskRows_);
  // Stays hidden until ShowProgressPage finds more than one destination.
  diskScroll_->hide();
  progress->addRow(diskScroll_);

  gbError_ = new QGroupBox(tr("Ошибки при экспорте:"), this);
  gbError_->setObjectName(QStringLiteral("gbError"));
  auto* errors = new QVBoxLayout(gbError_);
  ErrorMemo_ = new QPlainTextEdit(gbError_);
  ErrorMemo_->setObjectName(QStringLiteral("ErrorMemo"));
  ErrorMemo_->setReadOnly(true);
  ErrorMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ErrorMemo_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: red; font-weight: bold; }"));
  errors->addWidget(ErrorMemo_);

  auto* busy = new QHBoxLayout();
  lblBusy_ = new QLabel(this);
  lblBusy_->setObjectName(QStringLiteral("lblBusy"));
  lblBusy_->hide();
  BusyIndicator_ = new QProgressBar(this);
  BusyIndicator_->setObjectName(QStringLiteral("BusyIndicator"));
  BusyIndicator_->setRange(0, 0); // no known end: the bar runs to and fro
  BusyIndicator_->setTextVisible(false);
  BusyIndicator_->setFixedWidth(90);
  BusyIndicator_->hide();
  busy->addWidget(BusyIndicator_);
  busy->addWidget(lblBusy_, 1);

  auto* buttons = new QHBoxLayout();
  btnEject_ = new QPushButton(tr("Извлечь"), this);
  btnEject_->setObjectName(QStringLiteral("btnEject"));
  btnEject_->hide();
  btnBack_ = new QPushButton(tr("< Назад"), this);
  btnBack_->setObjectName(QStringLiteral("btnBack"));
  btnBack_->setEnabled(false);
  btnNext_ = new QPushButton(tr(kNextCaption), this);
  btnNext_->setObjectName(QStringLiteral("btnNext"));
  btnNext_->setDefault(true);
  btnCancel_ = new QPushButton(tr("Отмена"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnEject_);
  buttons->addStretch(1);
  buttons->addWidget(btnBack_);
  buttons->addWidget(btnNext_);
  buttons->addWidget(btnCancel_);

  layout->addWidget(gbProjectInfo_);
  layout->addWidget(gbSelectDisk_);
  layout->addWidget(gbExportProgress_);
  // Only the error group gets stretch, so it takes the spare height of the fixed-size window.
  layout->addWidget(gbError_, 1);
  layout->addStretch(0);
  layout->addLayout(busy);
  layout->addLayout(buttons);

  connect(btnNext_, &QPushButton::clicked, this, &TExportForm::btnNextClick);
  connect(btnBack_, &QPushButton::clicked, this, &TExportForm::btnBackClick);
  // Reject goes through done, which drops any background work.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(DiskList_, &QListWidget::itemSelectionChanged, this, &TExportForm::DiskListClick);
  connect(cbSubdirectory_, &QCheckBox::toggled, this, &TExportForm::cbSubdirectoryClick);
  connect(btnSubdirectory_, &QPushButton::clicked, this, &TExportForm::btnSubdirectoryClick);
  connect(btnEject_, &QPushButton::clicked, this, &TExportForm::btnEjectClick);
  // Every toggle is stored at once when settings exist; SetSettings blocks this signal while
  // loading, so loading never writes back.
  connect(cbVerify_, &QCheckBox::toggled, this, [this](bool verify) {
    if (settings_)
      settings_->StoreVerifyAfterWrite(verify);
  });
}

void TExportForm::SetSettings(AppSettings* settings) {
  settings_ = settings;
  const QSignalBlocker blocker(cbVerify_);
  // Without settings the box is ticked; with them it shows the stored choice.
  cbVerify_->setChecked(!settings_ || settings_->ReadVerifyAfterWrite());
}

void TExportForm::PrepareExport(const pugi::xml_document* document) {
  // Earlier work is dropped first, so results that belong to the previous document are ignored
  // when they arrive.
  DropBackgroundWork();
  Document = document;
  pageIndex_ = 0;
  ClearError();
  HidePages();
  gbProjectInfo_->show();
  btnNext_->setText(tr(kNextCaption));
  btnBack_->setEnabled(false);
  btnEject_->hide();
  gbSelectDisk_->setEnabled(true);
  RunScan();
}

void TExportForm::RunScan() {
  // The scan reads a private copy: the document may change or go while a
  // scan that waits for a dead share is still under way.
  auto snapshot = std::make_shared<pugi::xml_document>();
  // With no document the snapshot stays an empty document.
  if (Document)
    snapshot->reset(*Document);
  // Held in scanFiles_ as well, so that DropBackgroundWork can call Drop on this scan's file
  // access.
  auto files = std::make_shared<ScanFiles>(files_);
  // Next stays disabled until ScanEnded applies the scan's ExportAllowed.
  btnNext_->setEnabled(false);
  for (QLabel* label : {lblRouteCnt_, lblStationCnt_, lblFileCnt_, lblFileSize_})
    label->clear(); // no figures of an earlier project while this one is scanned
  scanJob_ = ScanJob::Start(
      link_, [snapshot, files] { return ScanProject(*snapshot, *files); },
      [this](const std::shared_ptr<ScanJob>& job) { ScanEnded(job); });
  // The job's lambda also captures both shared pointers, so they live as long as the thread needs
  // them.
  scanFiles_ = files;
  scanSnapshot_ = snapshot;
  lblCheck_->clear();
  // A scan that ends within 150 ms is handled right here. ScanEnded resets scanJob_, so the later
  // callback for the same job finds no match and does nothing.
  if (scanJob_->WaitBriefly(kBriefWait))
    ScanEnded(scanJob_);
  else
    ShowBusy(kBusyScan);
}

void TExportForm::CheckCounted(std::shared_ptr<CheckCountJob> job) {
  // A job that was dropped or replaced no longer matches checkJob_, and its counts are thrown
  // away.
  if (job != checkJob_)
    return;
  checkJob_.reset();
  const auto [errors, warnings] = job->Take();
  QString text = tr("Проверка: ошибок %1, предупреждений %2").arg(errors).arg(warnings);
  // When there are findings the text is HTML-escaped and a link is appended; lblCheck_ shows rich
  // text, so a click on the link fires linkActivated.
  if (errors + warnings > 0)
    text = text.toHtmlEscaped() + QStringLiteral(" <a href=\"findings\">") + tr("Показать") +
           QStringLiteral("</a>");
  lblCheck_->setText(text);
}

void TExportForm::ScanEnded(std::shared_ptr<ScanJob> job) {
  // The same stale-job rule applies: only the current scanJob_ is taken.
  if (job != scanJob_)
    return;
  scanJob_.reset();
  ShowBusy(nullptr);
  const ScanResult scan = job->Take();
  // Scan errors go to the error group, which becomes visible with the first one.
  for (const std::string& line : scan.Errors)
    AddError(ToQ(line));
  lblRouteCnt_->setText(QString::number(scan.RouteCount));
  lblStationCnt_->setText(QString::number(scan.StationCount));
  lblFileCnt_->setText(QString::number(scan.FileCount));
  lblFileSize_->setText(ToQ(FormatTotalSize(scan.TotalSize)));
  totalSize_ = scan.TotalSize;
  btnNext_->setEnabled(scan.ExportAllowed);
  // The check always starts after the scan, never alongside it.
  StartCheck();
}

void TExportForm::StartCheck() {
  // What fails on the road, after the scan (which has warmed the files up):
  // it tells, and never holds the export back.
  auto snapshot = std::move(scanSnapshot_);
  // Copied rather than moved: scanFiles_ stays set for DropBackgroundWork.
  auto files = scanFiles_;
  // Either pointer is null once DropBackgroundWork has run.
  if (!snapshot || !files)
    return;
  lblCheck_->setText(tr("Проверка проекта..."));
  checkJob_ = CheckCountJob::Start(
      link_,
      [snapshot, files] {
        const CheckReport report = CheckProject(*snapshot, *files);
        return std::pair{report.Errors, report.Warnings};
      },
      [this](const std::shared_ptr<CheckCountJob>& job) { CheckCounted(job); });
}

void TExportForm::AddError(const QString& text) {
  ErrorMemo_->appendPlainText(text);
  gbError_->show();
}

void TExportForm::ClearError() {
  ErrorMemo_->clear();
  gbError_->hide();
}

void TExportForm::HidePages() {
  gbProjectInfo_->hide();
  gbSelectDisk_->hide();
  gbError_->hide();
  gbExportProgress_->hide();
}

void TExportForm::btnNextClick() {
  // Ignored while any job counted by Busy runs. Page 0 goes to the disk page, page 2 closes with
  // accept, and page 1 checks the chosen destinations' space.
  if (Busy())
    return;
  if (pageIndex_ == 0) {
    pageIndex_ = 1;
    gbProjectInfo_->hide();
    gbSelectDisk_->show();
    btnBack_->setEnabled(true);
    btnNext_->setText(tr(kExportCaption));
    DiskList_->setFocus(); // arrows or Space pick a drive, Enter exports
    // The drive list is rebuilt each time the disk page is entered.
    ListDrivesInBackground();
    return;
  }
  if (pageIndex_ == 2) {
    accept();
    return;
  }
  std::vector<std::string> destinations = ChosenDestinations();
  if (destinations.empty()) {
    prompts_.Message(this, CoreText(kErrorCaption), tr(kMsgNoDiskChosen), MessageIcon::Error);
    return;
  }
  CheckSpaceInBackground(std::move(destinations));
}

std::vector<std::string> TExportForm::ChosenDestinations() const {
  std::vector<std::string> chosen;
  // Rows match driveLines_ one to one, because DrivesListed makes one item for each line.
  for (int row = 0; row < DiskList_->count(); ++row)
    if (DiskList_->item(row)->checkState() == Qt::Checked)
      chosen.push_back(DriveLinePath(driveLines_[static_cast<std::size_t>(row)]));
  const std::string folder = PathFromQ(edSubdirectory_->text());
  if (chosen.empty()) {
    // One disk, chosen as ever: its line selected, or a folder on it.
    if (DiskList_->currentRow() < 0 || DiskList_->selectedItems().isEmpty())
      return {};
    // This folder field holds the selected drive's path, as filled by DiskListClick, unless the
    // folder picker replaced it.
    return {folder};
  }
  // Two workers must never write one folder: compared as written, without
  // asking the file system (a dead share would hold the window).
  const auto same = [](const std::string& a, const std::string& b) {
    // For example, "/media/a/./" normalizes to "/media/a/" and then loses its slash, so it matches
    // "/media/a"; "/" is kept as it is.
    const auto normal = [](const std::string& path) {
      std::string text = std::filesystem::path(path).lexically_normal().string();
      while (text.size() > 1 && text.back() == '/')
        text.pop_back();
      return text;
    };
    return normal(a) == normal(b);
  };
  // The folder becomes an extra destination only when the box is ticked, the folder is not empty,
  // and it differs from every ticked disk.
  if (cbSubdirectory_->isChecked() && !folder.empty() &&
      std::none_of(chosen.begin(), chosen.end(),
                   [&](const std::string& disk) { return same(disk, folder); }))
    chosen.push_back(folder);
  return chosen;
}

void TExportForm::ListDrivesInBackground() {
  // Blocked so that clearing the list does not run DiskListClick.
  const QSignalBlocker blocker(DiskList_);
  DiskList_->clear();
  driveLines_.clear();
  // The thread captures the volume source by reference and a copy of the timeout, never the window
  // itself.
  VolumeSource& volumes = volumes_;
  const std::chrono::milliseconds timeout = probeTimeout_;
  btnNext_->setEnabled(false); // nothing to choose yet
  driveJob_ = DriveJob::Start(
      link_, [&volumes, timeout] { return ListDrives(volumes, timeout); },
      [this](const std::shared_ptr<DriveJob>& job) { DrivesListed(job); });
  // The same brief-wait pattern as RunScan; DrivesListed resets driveJob_, so a second report for
  // the job is ignored.
  if (driveJob_->WaitBriefly(kBriefWait))
    DrivesListed(driveJob_);
  else
    ShowBusy(kBusyDrives);
}

void TExportForm::DrivesListed(std::shared_ptr<DriveJob> job) {
  if (job != driveJob_)
    return;
  driveJob_.reset();
  ShowBusy(nullptr);
  btnNext_->setEnabled(true);
  driveLines_ = job->Take();
  // Blocked so that adding items and clearing the current row do not run DiskListClick and
  // overwrite the folder field.
  const QSignalBlocker blocker(DiskList_);
  for (const std::string& line : driveLines_) {
    auto* item = new QListWidgetItem(ToQ(line), DiskList_);
    // Every drive starts unticked and can be ticked by mouse or by Space.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  DiskList_->setCurrentRow(-1);
  // The list took the focus while it was empty: give it the first line as
  // its place for the keyboard (none selected), as focus on a full list does.
  if (DiskList_->hasFocus() && DiskList_->count() > 0)
    DiskList_->selectionModel()->setCurrentIndex(DiskList_->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
}

void TExportForm::CheckSpaceInBackground(std::vector<std::string> destinations) {
  VolumeSource& volumes = volumes_;
  // The total comes from the last scan; each destination must hold all of it.
  const std::uint64_t total = totalSize_;
  const std::chrono::milliseconds timeout = probeTimeout_;
  // Kept for SpaceChecked's message and for ShowProgressPage, which turns it into destinations_.
  pendingDestinations_ = destinations;
  spaceJob_ = SpaceJob::Start(
      link_,
      [destinations, total, &volumes, timeout] {
        std::vector<std::string> lacking;
        for (const std::string& folder : destinations)
          if (!CheckFreeSpace(folder, total, volumes, timeout))
            lacking.push_back(folder);
        return lacking;
      },
      [this](const std::shared_ptr<SpaceJob>& job) { SpaceChecked(job); });
  // An answer within 150 ms goes straight on, and the controls are never disabled.
  if (spaceJob_->WaitBriefly(kBriefWait)) {
    SpaceChecked(spaceJob_);
    return;
  }
  // The choice stays as it was checked until the answer is in.
  btnNext_->setEnabled(false);
  btnBack_->setEnabled(false);
  gbSelectDisk_->setEnabled(false);
  ShowBusy(kBusySpace);
}

void TExportForm::SpaceChecked(std::shared_ptr<SpaceJob> job) {
  // A check that was dropped by done or by PrepareExport never starts an export.
  if (job != spaceJob_)
    return;
  spaceJob_.reset();
  ShowBusy(nullptr);
  btnNext_->setEnabled(true);
  btnBack_->setEnabled(true);
  gbSelectDisk_->setEnabled(true);
  const std::vector<std::string> shortOfSpace = job->Take();
  // Any destination short of space keeps the wizard on page 1 with a message. With two
  // destinations and one short, that one is listed under the message; with a single destination
  // the message stands alone.
  if (!shortOfSpace.empty()) {
    QString text = CoreText(kMsgNoSpace);
    if (pendingDestinations_.size() > 1) // which of the disks
      for (const std::string& folder : shortOfSpace)
        text += QLatin1Char('\n') + ToQ(folder);
    prompts_.Message(this, CoreText(kErrorCaption), text, MessageIcon::Error);
    return;
  }
  ShowProgressPage();
}

void TExportForm::ShowProgressPage() {
  pageIndex_ = 2;
  btnNext_->setEnabled(false);
  btnBack_->setEnabled(false);
  gbSelectDisk_->hide();
  gbExportProgress_->show();
  lblTimeElapsed_->setText(tr("0 мин, 0 сек"));
  lblTimeRemained_->setText(QStringLiteral("---"));
  lblCurOperation_->clear();
  ProgressBar_->setValue(0);
  // With an export already running, the page shows again with its labels reset, but no second
  // export starts.
  if (ActiveExportThread)
    return;
  btnEject_->hide();
  // From here on the export's destinations are fixed, even if the list changes later.
  destinations_ = pendingDestinations_;
  const bool several = destinations_.size() > 1;
  // With a single destination no per-disk rows are made, and the scroll area stays hidden.
  DiskRows_->Reset(several ? destinations_ : std::vector<std::string>{});
  diskScroll_->setVisible(several);
  StartExport();
}

void TExportForm::btnBackClick() {
  // Works only on page 1 and not during the space check, which has disabled the disk page.
  if (pageIndex_ != 1 || spaceJob_)
    return;
  DropBackgroundWork(); // a drive list still under way
  pageIndex_ = 0;
  btnBack_->setEnabled(false);
  gbSelectDisk_->hide();
  gbProjectInfo_->show();
  btnNext_->setText(tr(kNextCaption));
  ClearError();
  // Going back always rescans, so the figures reflect the document as it is now.
  RunScan();
}

void TExportForm::DiskListClick() {
  const int row = DiskList_->currentRow();
  // Guards against an empty list and against rows that have no drive line.
  if (row < 0 || static_cast<std::size_t>(row) >= driveLines_.size())
    return;
  // The folder field follows the selected drive, and ChosenDestinations uses it for the single
  // disk.
  edSubdirectory_->setText(ToQ(DriveLinePath(driveLines_[static_cast<std::size_t>(row)])));
}

void TExportForm::cbSubdirectoryClick() {
  const bool ticked = cbSubdirectory_->isChecked();
  edSubdirectory_->setEnabled(ticked);
  btnSubdirectory_->setEnabled(ticked);
}

void TExportForm::btnSubdirectoryClick() {
  const QString chosen =
      prompts_.ExistingFolder(this, tr("Выберите папку для экспорта:"), edSubdirectory_->text());
  // An empty answer means the picker was cancelled, and nothing changes.
  if (chosen.isEmpty())
    return;
  const QString path = WithOneTrailingSlash(chosen);
  // A folder on a listed drive selects that drive's line. The block keeps DiskListClick from
  // writing the drive's path over the chosen folder.
  const int line = DriveLineForFolder(driveLines_, PathFromQ(path), volumes_);
  if (line >= 0) {
    const QSignalBlocker blocker(DiskList_);
    DiskList_->setCurrentRow(line);
  }
  edSubdirectory_->setText(path);
}

void TExportForm::done(int result) {
  // Closed while a scan or a probe runs: its result, when it comes, is
  // dropped, and a free-space check never starts an export behind a closed
  // window.
  DropBackgroundWork();
  QDialog::done(result);
}

void TExportForm::DropBackgroundWork() {
  // Drop is called on the scan's file access before it is let go.
  if (scanFiles_)
    scanFiles_->Drop();
  scanFiles_.reset();
  scanJob_.reset();
  checkJob_.reset();
  driveJob_.reset();
  ejectableJob_.reset();
  // Dropping a running eject re-enables Next; dropping a running space check re-enables the disk
  // page that it had disabled.
  if (ejectJob_) {
    ejectJob_.reset();
    btnNext_->setEnabled(true);
  }
  if (spaceJob_) {
    spaceJob_.reset();
    gbSelectDisk_->setEnabled(true);
  }
  ShowBusy(nullptr);
}

void TExportForm::ShowBusy(const char* text) {
  // The text is a translation key, translated here; null clears the label and hides the label and
  // the bar together.
  lblBusy_->setText(text ? tr(text) : QString());
  lblBusy_->setVisible(text != nullptr);
  BusyIndicator_->setVisible(text != nullptr);
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && ActiveExportThread && pageIndex_ == 2) {
    // While the export runs the progress stays in sight: a repeated Enter or
    // a habitual Escape never hides it (the worker would go on unseen and its
    // result be lost). Cancel by mouse or Space and the close box still close.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
      return true;
  }
  if (event->type() == QEvent::KeyPress && watched == DiskList_) {
    // Space ticks the line and picks it, as a click on it does: one line
    // ticked is the one disk, several are several.
    const int key = static_cast<QKeyEvent*>(event)->key();
    QListWidgetItem* item = DiskList_->currentItem();
    // Only with a current line: an empty list or no keyboard place lets Space through.
    if ((key == Qt::Key_Space || key == Qt::Key_Select) && item) {
      item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      // ClearAndSelect fires itemSelectionChanged, so DiskListClick fills the folder field just as
      // a click would.
      DiskList_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  // Every other event goes on to its usual handling.
  return QDialog::eventFilter(watched, event);
}

} // namespace kx
