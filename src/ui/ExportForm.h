#pragma once

#include <QDialog>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "export/ExportFileSystem.h"
#include "export/ExportProgress.h"
#include "export/ProjectScan.h"
#include "export/Volumes.h"
#include "ui/BackgroundJob.h"

class QCheckBox;
class QScrollArea;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class AppSettings;
class DiskEjectService;
class DiskProgressRows;
class FleetExport;
class ScanFiles;
class UserPrompts;

inline constexpr const char* kMsgNoDiskChosen =
    QT_TRANSLATE_NOOP("kx::TExportForm", "Не выбран диск для экспорта");
// Shown beside the busy indicator while the wizard waits for its threads.
inline constexpr const char* kBusyScan =
    QT_TRANSLATE_NOOP("kx::TExportForm", "Проверка файлов проекта...");
inline constexpr const char* kBusyDrives = QT_TRANSLATE_NOOP("kx::TExportForm", "Опрос дисков...");
inline constexpr const char* kBusySpace =
    QT_TRANSLATE_NOOP("kx::TExportForm", "Проверка свободного места...");
inline constexpr const char* kBusyEject =
    QT_TRANSLATE_NOOP("kx::TExportForm", "Извлечение дисков...");

// The export wizard: project information with the scan, the choice of the
// destination, and the progress of the export running on its own thread.
// Several disks may be ticked: each gets a worker of its own, a line of
// progress and a result; afterwards each can be read back and ejected.
// The scan, the drive list and the free-space check run on threads of their
// own too (a file or a volume on a dead network share never answers): the
// window shows a busy indicator meanwhile and stays usable, Cancel included.
class TExportForm : public QDialog, private ProgressView {
  Q_OBJECT

public:
  TExportForm(UserPrompts& prompts, VolumeSource& volumes = SystemVolumes(),
              ExportFileSystem& files = SystemFileSystem(), QWidget* parent = nullptr);
  ~TExportForm() override;

  // Binds the document (owned by the main window) and shows the first page.
  void PrepareExport(const pugi::xml_document* document);
  // Where the "read back" choice is kept; none: it starts ticked every time.
  void SetSettings(AppSettings* settings);
  // How written disks are ejected; none: the button never shows.
  void SetDiskEjection(DiskEjectService* ejection) { ejection_ = ejection; }

  void AddError(const QString& text);
  void ClearError();
  void HidePages();

  void btnNextClick();
  void btnBackClick();
  void DiskListClick();
  void cbSubdirectoryClick();
  void btnSubdirectoryClick();

  int PageIndex() const { return pageIndex_; }
  std::uint64_t TotalSize() const { return totalSize_; }
  // The running export, or null. At most one exists at a time.
  bool ExportRunning() const { return ActiveExportThread != nullptr; }
  // Serves the running export until it has ended.
  void WaitForExport();
  // Whether a scan, a drive list, a free-space check or an eject is under way.
  bool Busy() const { return scanJob_ || driveJob_ || spaceJob_ || ejectJob_; }
  // The folders of the export under way or last run.
  const std::vector<std::string>& Destinations() const { return destinations_; }
  // How long a volume is given to tell its free space.
  void SetVolumeProbeTimeout(std::chrono::milliseconds timeout) { probeTimeout_ = timeout; }

  void done(int result) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  // Every disk's worker has ended and ExportDone has run; the worst code.
  void ExportFinished(int resultCode);
  // The eject of the written disks has ended.
  void EjectFinished();
  // The user asked to see the project check's findings; the wizard has closed.
  void FindingsRequested();

private:
  using ScanJob = BackgroundJob<ScanResult>;
  using CheckCountJob = BackgroundJob<std::pair<std::size_t, std::size_t>>; // errors, warnings
  using DriveJob = BackgroundJob<std::vector<std::string>>;
  // The destinations short of space.
  using SpaceJob = BackgroundJob<std::vector<std::string>>;
  // Per destination: empty for done, else why not.
  using EjectJob = BackgroundJob<std::vector<std::string>>;
  using EjectableJob = BackgroundJob<std::vector<std::string>>;

  void BuildPages();
  void RunScan();
  void ScanEnded(std::shared_ptr<ScanJob> job); // by value: the caller may pass scanJob_
  void StartCheck();
  void CheckCounted(std::shared_ptr<CheckCountJob> job);
  void ListDrivesInBackground();
  void DrivesListed(std::shared_ptr<DriveJob> job);
  // The folders the export goes to: the ticked disks and a chosen folder, or
  // else the selected disk's. Empty when nothing is chosen.
  std::vector<std::string> ChosenDestinations() const;
  void CheckSpaceInBackground(std::vector<std::string> destinations);
  void SpaceChecked(std::shared_ptr<SpaceJob> job);
  void ShowProgressPage();
  // Forgets the work under way: its results are dropped when they come.
  void DropBackgroundWork();
  void ShowBusy(const char* text); // null hides the indicator
  void StartExport();
  void ExportDone();
  void ShowDiskResults();
  void UpdateTotal();
  void FindEjectableDisks();
  void EjectableFound(std::shared_ptr<EjectableJob> job);
  void btnEjectClick();
  void EjectDone(std::shared_ptr<EjectJob> job);

  // ProgressView: written by the worker's reports, in this window's thread.
  void SetProgressPosition(int percent) override;
  void SetCurrentOperation(const std::string& text) override;
  void SetTimeElapsed(const std::string& text) override;
  void SetTimeRemained(const std::string& text) override;

  UserPrompts& prompts_;
  VolumeSource& volumes_;
  ExportFileSystem& files_;
  const pugi::xml_document* Document = nullptr;
  int pageIndex_ = 0;
  std::uint64_t totalSize_ = 0;
  std::vector<std::string> driveLines_;
  std::vector<std::string> destinations_;
  std::vector<std::string> pendingDestinations_; // chosen, while their space is checked
  std::vector<int> lastCodes_;                   // per destination, of the last export
  std::vector<std::string> ejectable_;           // written, verified where asked, and removable
  std::unique_ptr<FleetExport> ActiveExportThread;
  AppSettings* settings_ = nullptr;
  DiskEjectService* ejection_ = nullptr;
  // The work under way; a result whose job is no longer the one held here is
  // stale (the wizard was prepared again, went back or closed) and dropped.
  std::shared_ptr<WindowLink> link_;
  std::shared_ptr<ScanJob> scanJob_;
  std::shared_ptr<CheckCountJob> checkJob_; // not waited for: the export does not need it
  std::shared_ptr<DriveJob> driveJob_;
  std::shared_ptr<SpaceJob> spaceJob_;
  std::shared_ptr<EjectableJob> ejectableJob_;
  std::shared_ptr<EjectJob> ejectJob_;
  std::shared_ptr<ScanFiles> scanFiles_;             // what the running scan reads
  std::shared_ptr<pugi::xml_document> scanSnapshot_; // the scan's copy, for the check after it
  std::chrono::milliseconds probeTimeout_ = kVolumeProbeTimeout;

  QGroupBox* gbProjectInfo_ = nullptr;
  QLabel* lblRouteCnt_ = nullptr;
  QLabel* lblStationCnt_ = nullptr;
  QLabel* lblFileCnt_ = nullptr;
  QLabel* lblFileSize_ = nullptr;
  QLabel* lblCheck_ = nullptr;
  QGroupBox* gbSelectDisk_ = nullptr;
  QListWidget* DiskList_ = nullptr;
  QCheckBox* cbSubdirectory_ = nullptr;
  QLineEdit* edSubdirectory_ = nullptr;
  QPushButton* btnSubdirectory_ = nullptr;
  QCheckBox* cbVerify_ = nullptr;
  QGroupBox* gbExportProgress_ = nullptr;
  QLabel* lblTimeElapsed_ = nullptr;
  QLabel* lblTimeRemained_ = nullptr;
  QLabel* lblCurOperation_ = nullptr;
  QProgressBar* ProgressBar_ = nullptr;
  QScrollArea* diskScroll_ = nullptr;
  DiskProgressRows* DiskRows_ = nullptr;
  QGroupBox* gbError_ = nullptr;
  QPlainTextEdit* ErrorMemo_ = nullptr;
  QPushButton* btnEject_ = nullptr;
  QPushButton* btnBack_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QLabel* lblBusy_ = nullptr;
  QProgressBar* BusyIndicator_ = nullptr;
};

} // namespace kx
