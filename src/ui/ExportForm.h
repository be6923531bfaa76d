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
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class ScanFiles;
class TExportThread;
class UserPrompts;

inline constexpr const char* kMsgNoDiskChosen = QT_TRANSLATE_NOOP("kx::TExportForm", "Не выбран диск для экспорта");
// Shown beside the busy indicator while the wizard waits for its threads.
inline constexpr const char* kBusyScan = QT_TRANSLATE_NOOP("kx::TExportForm", "Проверка файлов проекта...");
inline constexpr const char* kBusyDrives = QT_TRANSLATE_NOOP("kx::TExportForm", "Опрос дисков...");
inline constexpr const char* kBusySpace = QT_TRANSLATE_NOOP("kx::TExportForm", "Проверка свободного места...");

// The export wizard: project information with the scan, the choice of the
// destination, and the progress of the export running on its own thread.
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
  // The running worker, or null. At most one exists at a time.
  bool ExportRunning() const { return ActiveExportThread != nullptr; }
  // Serves the running export until it has ended.
  void WaitForExport();
  // Whether a scan, a drive list or a free-space check is under way.
  bool Busy() const { return scanJob_ || driveJob_ || spaceJob_; }
  // How long a volume is given to tell its free space.
  void SetVolumeProbeTimeout(std::chrono::milliseconds timeout) { probeTimeout_ = timeout; }

  void done(int result) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  // The worker has ended and ExportDone has run.
  void ExportFinished(int resultCode);

private:
  using ScanJob = BackgroundJob<ScanResult>;
  using DriveJob = BackgroundJob<std::vector<std::string>>;
  using SpaceJob = BackgroundJob<bool>;

  void BuildPages();
  void RunScan();
  void ScanEnded(std::shared_ptr<ScanJob> job); // by value: the caller may pass scanJob_
  void ListDrivesInBackground();
  void DrivesListed(std::shared_ptr<DriveJob> job);
  void CheckSpaceInBackground(const std::string& line);
  void SpaceChecked(std::shared_ptr<SpaceJob> job);
  void ShowProgressPage();
  // Forgets the work under way: its results are dropped when they come.
  void DropBackgroundWork();
  void ShowBusy(const char* text); // null hides the indicator
  void StartExport();
  void ExportDone();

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
  std::unique_ptr<TExportThread> ActiveExportThread;
  // The work under way; a result whose job is no longer the one held here is
  // stale (the wizard was prepared again, went back or closed) and dropped.
  std::shared_ptr<WindowLink> link_;
  std::shared_ptr<ScanJob> scanJob_;
  std::shared_ptr<DriveJob> driveJob_;
  std::shared_ptr<SpaceJob> spaceJob_;
  std::shared_ptr<ScanFiles> scanFiles_; // what the running scan reads
  std::chrono::milliseconds probeTimeout_ = kVolumeProbeTimeout;

  QGroupBox* gbProjectInfo_ = nullptr;
  QLabel* lblRouteCnt_ = nullptr;
  QLabel* lblStationCnt_ = nullptr;
  QLabel* lblFileCnt_ = nullptr;
  QLabel* lblFileSize_ = nullptr;
  QGroupBox* gbSelectDisk_ = nullptr;
  QListWidget* DiskList_ = nullptr;
  QCheckBox* cbSubdirectory_ = nullptr;
  QLineEdit* edSubdirectory_ = nullptr;
  QPushButton* btnSubdirectory_ = nullptr;
  QGroupBox* gbExportProgress_ = nullptr;
  QLabel* lblTimeElapsed_ = nullptr;
  QLabel* lblTimeRemained_ = nullptr;
  QLabel* lblCurOperation_ = nullptr;
  QProgressBar* ProgressBar_ = nullptr;
  QGroupBox* gbError_ = nullptr;
  QPlainTextEdit* ErrorMemo_ = nullptr;
  QPushButton* btnBack_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QLabel* lblBusy_ = nullptr;
  QProgressBar* BusyIndicator_ = nullptr;
};

} // namespace kx
