#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "export/ExportFileSystem.h"
#include "export/ExportProgress.h"
#include "export/Volumes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class TExportThread;
class UserPrompts;

inline constexpr const char* kMsgNoDiskChosen = "Не выбран диск для экспорта";
inline constexpr const char* kMsgNoSpace = "Недостаточно места на выбранном диске";

// The export wizard: project information with the scan, the choice of the
// destination, and the progress of the export running on its own thread.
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

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  // The worker has ended and ExportDone has run.
  void ExportFinished(int resultCode);

private:
  void BuildPages();
  void RunScan();
  void ShowPage(int index);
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
};

} // namespace kx
