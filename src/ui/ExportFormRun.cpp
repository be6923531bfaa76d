// The export wizard's last page: the export to one disk or several, the
// results of each disk, and their eject.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "export/ExportResult.h"
#include "export/FleetExport.h"
#include "ui/DiskEjectService.h"
#include "ui/DiskProgressRows.h"
#include "ui/ExportForm.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// Only marked for translation; ExportDone translates it through tr(), so the context must stay
// kx::TExportForm.
const char* const kDoneCaption = QT_TRANSLATE_NOOP("kx::TExportForm", "Готово");

} // namespace

void TExportForm::StartExport() {
  ActiveExportThread = std::make_unique<FleetExport>(files_);
  FleetExport& fleet = *ActiveExportThread;
  fleet.TotalBytes = totalSize_;
  fleet.Document = Document;
  fleet.Destinations = destinations_;
  fleet.Verify = cbVerify_->isChecked();
  // Either way Views ends with one entry per destination: the form itself with one disk, shown
  // against the program clock, or each disk's own row with several.
  if (destinations_.size() == 1) {
    fleet.Views = {this};
    fleet.Clock = &ProgramProgressClock();
  } else {
    for (std::size_t disk = 0; disk < destinations_.size(); ++disk)
      fleet.Views.push_back(DiskRows_->View(disk));
  }
  // BlockingQueuedConnection runs the call on the form's thread and holds the caller until it
  // returns; called from that thread itself it would deadlock.
  fleet.Synchronize = [this](const std::function<void()>& call) {
    QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
  };
  // Queued, so ExportDone runs later from the form's event loop, never inside the caller.
  fleet.OnAllDone = [this] {
    QMetaObject::invokeMethod(
        this, [this] { ExportDone(); }, Qt::QueuedConnection);
  };
  fleet.Start();
}

// Does nothing when no export is held, such as on a second call.
void TExportForm::ExportDone() {
  if (!ActiveExportThread)
    return;
  ActiveExportThread->WaitFor();
  const int code = ActiveExportThread->WorstCode();
  btnNext_->setText(tr(kDoneCaption));
  btnNext_->setEnabled(true);
  btnNext_->setFocus(); // Enter closes the finished wizard
  // Must come before the reset, as it reads the export's outcomes; it also fills lastCodes_, which
  // FindEjectableDisks reads.
  ShowDiskResults();
  ActiveExportThread.reset();
  FindEjectableDisks();
  emit ExportFinished(code);
}

void TExportForm::ShowDiskResults() {
  const FleetExport& fleet = *ActiveExportThread;
  const bool several = fleet.DiskCount() > 1;
  lastCodes_.clear();
  // A failure replaces what the scan listed; with several disks each failed
  // one is named before its reason.
  bool cleared = false;
  for (std::size_t disk = 0; disk < fleet.DiskCount(); ++disk) {
    const DiskOutcome& outcome = fleet.Outcome(disk);
    const bool failed = outcome.Code != kExportOk;
    lastCodes_.push_back(outcome.Code);
    QString result;
    if (failed)
      result = CoreText(ExportErrorMessage(outcome.Code));
    else if (outcome.Verified)
      result = tr("Записано и проверено");
    else
      result = tr("Записано");
    if (several)
      DiskRows_->ShowResult(disk, result, failed);
    if (!failed)
      continue;
    // Cleared only at the first failure, so the scan's list stays when all succeed; with three
    // disks where the second and third fail, it is cleared once before the second's message.
    if (!cleared) {
      ClearError();
      cleared = true;
    }
    AddError(several ? ToQ(outcome.Dest) + QStringLiteral(": ") + result : result);
    for (const std::string& line : outcome.Differences)
      AddError(ToQ(line));
  }
  if (several)
    UpdateTotal();
}

void TExportForm::UpdateTotal() {
  ProgressBar_->setValue(DiskRows_->TotalPercent());
  const std::string elapsed = DiskRows_->Elapsed();
  if (!elapsed.empty())
    lblTimeElapsed_->setText(ToQ(elapsed));
  const std::string remained = DiskRows_->Remained();
  if (!remained.empty())
    lblTimeRemained_->setText(ToQ(remained));
  // Rows at 100, 100 and 40 percent give three disks, two written.
  std::size_t done = 0;
  for (std::size_t disk = 0; disk < DiskRows_->Count(); ++disk)
    done += DiskRows_->Percent(disk) >= 100 ? 1 : 0;
  lblCurOperation_->setText(tr("Дисков: %1, записано: %2").arg(DiskRows_->Count()).arg(done));
}

// ejectable_ is emptied first so no earlier disk stays offered; only disks whose code is kExportOk
// are checked.
void TExportForm::FindEjectableDisks() {
  ejectable_.clear();
  if (!ejection_)
    return;
  std::vector<std::string> written;
  for (std::size_t disk = 0; disk < destinations_.size(); ++disk)
    if (lastCodes_.size() > disk && lastCodes_[disk] == kExportOk)
      written.push_back(destinations_[disk]);
  if (written.empty())
    return;
  DiskEjectService& ejection = *ejection_;
  // The disk manager may be slow to answer; the window never waits for it.
  ejectableJob_ = EjectableJob::Start(
      link_,
      [written, &ejection] {
        std::vector<std::string> ejectable;
        for (const std::string& folder : written)
          if (ejection.CanEject(folder))
            ejectable.push_back(folder);
        return ejectable;
      },
      [this](const std::shared_ptr<EjectableJob>& job) { EjectableFound(job); });
}

// Drops the result of a job that is no longer the current one.
void TExportForm::EjectableFound(std::shared_ptr<EjectableJob> job) {
  if (job != ejectableJob_)
    return;
  ejectableJob_.reset();
  ejectable_ = job->Take();
  btnEject_->setVisible(!ejectable_.empty() && pageIndex_ == 2);
}

void TExportForm::btnEjectClick() {
  // Refused with nothing to eject, without a service, while an eject runs or while an export is
  // still held.
  if (ejectable_.empty() || !ejection_ || ejectJob_ || ActiveExportThread)
    return;
  DiskEjectService& ejection = *ejection_;
  const std::vector<std::string> disks = ejectable_;
  btnEject_->setEnabled(false);
  btnNext_->setEnabled(false);
  ShowBusy(kBusyEject);
  ejectJob_ = EjectJob::Start(
      link_,
      [disks, &ejection] {
        std::vector<std::string> reasons;
        for (const std::string& folder : disks)
          reasons.push_back(ejection.Eject(folder));
        return reasons;
      },
      [this](const std::shared_ptr<EjectJob>& job) { EjectDone(job); });
}

void TExportForm::EjectDone(std::shared_ptr<EjectJob> job) {
  if (job != ejectJob_)
    return;
  ejectJob_.reset();
  ShowBusy(nullptr);
  btnNext_->setEnabled(true);
  const std::vector<std::string> reasons = job->Take();
  std::vector<std::string> left;
  // Each reason pairs with ejectable_ by position, up to the shorter list; an empty reason means
  // the disk was ejected.
  for (std::size_t i = 0; i < reasons.size() && i < ejectable_.size(); ++i) {
    const std::string& folder = ejectable_[i];
    const bool ejected = reasons[i].empty();
    if (!ejected) {
      left.push_back(folder);
      AddError(ToQ(reasons[i]));
    }
    const auto at = std::find(destinations_.begin(), destinations_.end(), folder);
    const QString text = ejected ? tr("Диск извлечён") : tr("Диск не извлечён");
    if (destinations_.size() > 1 && at != destinations_.end())
      DiskRows_->ShowResult(static_cast<std::size_t>(at - destinations_.begin()), text, !ejected);
    else if (destinations_.size() == 1)
      lblCurOperation_->setText(text);
  }
  // Only disks still in place are kept, so another click retries just those.
  ejectable_ = left;
  btnEject_->setEnabled(true);
  btnEject_->setVisible(!ejectable_.empty());
  emit EjectFinished();
}

// These setters write straight into the widgets UpdateTotal otherwise fills from the disk rows.
void TExportForm::SetProgressPosition(int percent) {
  ProgressBar_->setValue(percent);
}
void TExportForm::SetCurrentOperation(const std::string& text) {
  lblCurOperation_->setText(ToQ(text));
}
void TExportForm::SetTimeElapsed(const std::string& text) {
  lblTimeElapsed_->setText(ToQ(text));
}
void TExportForm::SetTimeRemained(const std::string& text) {
  lblTimeRemained_->setText(ToQ(text));
}

} // namespace kx
