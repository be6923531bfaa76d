// The route editor's announcement list (pages "Объявления" and "Общие
// объявления") and its undo: the list shows the records themselves, and
// every command is an edit of the route's history.
#include "ui/StationForm.h"

#include <QLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include "project/ErrorReporter.h"
#include "ui/AnnouncementsPane.h"
#include "ui/ErrorHint.h"
#include "ui/FileEditForm.h"
#include "ui/QtText.h"
#include "ui/StationGrid.h"
#include "ui/StationsPane.h"
#include "ui/UserPrompts.h"

namespace kx {

bool TStationForm::AnnouncementPageShowing() const {
  return shownPage_ == 2 || shownPage_ == 3;
}

std::optional<FileListRef> TStationForm::ListOfPage(int station) const {
  if (shownPage_ == 3)
    return FileListRef::SharedList();
  if (shownPage_ == 2 && station >= 0 && station < stations_.Count())
    return FileListRef::OfStation(stations_.Shown, station);
  return std::nullopt;
}

void TStationForm::PageControlChange(int page) {
  shownPage_ = page;
  if (page == 1) {
    if (const TStation* station = CurrentStation())
      ShowUnshowableNote(*station);
  }
  if (!AnnouncementPageShowing()) {
    filesPane_->Show(std::nullopt);
    return;
  }
  // Above whatever else the page holds (the station's timeline).
  static_cast<QBoxLayout*>(PageControl_->widget(page)->layout())->insertWidget(0, filesPane_, 1);
  filesPane_->show(); // at once, so that the list can take the focus
  FillFilesGrid(CurrentRow());
  FixTabOrder();
  if (filesPane_->SelectedRow() >= 0)
    lvFilesGrid_->setFocus();
}

void TStationForm::FillFilesGrid(int station) {
  filesPane_->Show(ListOfPage(station));
  UpdateTimeline();
}

void TStationForm::AddFileItem(const TSingleFile& record) {
  const int row = files_.Add(record);
  if (row >= 0)
    filesPane_->SelectRow(row);
}

void TStationForm::UpdateFileItem(const TSingleFile& record) {
  const int row = filesPane_->SelectedRow();
  if (row < 0)
    return;
  files_.Update(row, record);
  filesPane_->SelectRow(row);
}

TFileEditForm& TStationForm::Dialog() {
  if (FileEditForm)
    return *FileEditForm;
  if (!ownDialog_)
    ownDialog_ = std::make_unique<TFileEditForm>(prompts_, this);
  return *ownDialog_;
}

bool TStationForm::EditFile(TSingleFile& record, bool add) {
  TFileEditForm& dialog = Dialog();
  const bool shared = shownPage_ == 3;
  if (add)
    dialog.PrepareAdd(work_.SharedFileList, shared);
  else
    dialog.PrepareEdit(record, work_.SharedFileList, shared);
  dialog.ShowFieldError = [this](QWidget* field, const QString& message) {
    if (field->isEnabled())
      field->setFocus();
    hint_->ShowAt(field, message);
  };
  dialog.HideFieldError = [this] { hint_->HideHint(); };
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (accepted && add)
    record = dialog.Result();
  return accepted;
}

void TStationForm::tbAddFileClick() {
  TSingleFile record;
  if (EditFile(record, true))
    AddFileItem(record);
}

void TStationForm::tbEditFileClick() {
  const int row = filesPane_->SelectedRow();
  if (row < 0)
    return;
  TSingleFile record = files_.Files()[static_cast<std::size_t>(row)];
  if (EditFile(record, false))
    UpdateFileItem(record);
}

void TStationForm::tbDeleteFileClick() {
  const int row = filesPane_->SelectedRow();
  if (row < 0)
    return;
  int cleared = 0;
  const int next = files_.Delete(row, &cleared);
  if (next >= 0)
    filesPane_->SelectRow(next);
  else
    filesPane_->UpdateButtons();
  // Station announcements name shared ones by position: those timed from the
  // deleted one now have none, and the user is told.
  if (cleared > 0)
    prompts_.Message(
        this, CoreText(kErrorCaption),
        tr("Ссылок на удалённое общее объявление сброшено: %1").arg(cleared),
        MessageIcon::Information);
}

void TStationForm::MoveFileItem(int delta) {
  const int row = filesPane_->SelectedRow();
  if (row < 0)
    return;
  filesPane_->SelectRow(files_.Move(row, delta));
}

void TStationForm::PerformUndo(bool undo) {
  // A typed name and changed fields become steps of their own first, so that
  // the step undone is never work the user has not seen stored.
  StationGrid_->CloseCellEditor();
  if (!CommitStation())
    return;
  if (undo)
    history_.Undo();
  else
    history_.Redo();
  ShowTouched();
}

void TStationForm::ShowTouched() {
  const EditFocus touched = lists_.Touched;
  ShowRouteType();
  const bool sharedList = touched.HasList && touched.List.Shared;
  if (!touched.RouteOnly && !sharedList && touched.Dir != stations_.Shown) {
    stations_.Shown = touched.Dir;
    stationsPane_->ShowDirection();
    FixTabOrder();
  }
  if (touched.HasList) {
    const int page = sharedList ? 3 : 2;
    if (shownPage_ != page)
      PageControl_->setCurrentIndex(page);
  }
  MakeCurrent(touched.Station >= 0 ? touched.Station : CurrentRow());
  if (touched.HasList && touched.FileRow >= 0)
    filesPane_->SelectRow(touched.FileRow);
}

} // namespace kx
