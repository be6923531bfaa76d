// The route editor's announcement list (pages "Объявления" and "Общие
// объявления"): its rows are the working copy of the list they show.
#include "ui/StationForm.h"

#include <algorithm>

#include <QLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "project/ErrorReporter.h"
#include "ui/ErrorHint.h"
#include "ui/FileEditForm.h"
#include "ui/QtText.h"
#include "ui/UserPrompts.h"

namespace kx {

bool TStationForm::AnnouncementPageShowing() const {
  return shownPage_ == 2 || shownPage_ == 3;
}

void TStationForm::PageControlChange(int page) {
  // Leaving an announcement page keeps its rows in their records.
  StoreFileList(CurrentRow());
  shownPage_ = page;
  if (page == 1) {
    if (const TStation* station = CurrentStation())
      ShowUnshowableNote(*station);
  }
  if (!AnnouncementPageShowing())
    return;
  QLayout* layout = PageControl_->widget(page)->layout();
  layout->addWidget(lvFilesToolBar_);
  layout->addWidget(lvFilesGrid_);
  lvFilesToolBar_->show(); // at once, so that the list can take the focus
  lvFilesGrid_->show();
  FillFilesGrid(CurrentRow());
  FixTabOrder();
  if (SelectedFileRow() >= 0)
    lvFilesGrid_->setFocus();
}

void TStationForm::FillFilesGrid(int station) {
  const QSignalBlocker blocker(lvFilesGrid_);
  lvFilesGrid_->clear();
  fileRows_.clear();
  if (shownPage_ == 2 && station >= 0 && station < stations_.Count()) {
    for (const TSingleFile& file : stations_.Stations()[static_cast<std::size_t>(station)].Files)
      AddFileItem(file);
  } else if (shownPage_ == 3) {
    for (const TSingleFile& file : work_.SharedFileList)
      AddFileItem(file);
  }
  lvFilesGridSelectItem();
}

void TStationForm::StoreFileList(int station) {
  if (shownPage_ == 2 && station >= 0 && station < stations_.Count())
    stations_.Stations()[static_cast<std::size_t>(station)].Files = fileRows_;
  else if (shownPage_ == 3)
    work_.SharedFileList = fileRows_;
}

void TStationForm::AddFileItem(const TSingleFile& record) {
  InsertFileItem(record, static_cast<int>(fileRows_.size()));
}

void TStationForm::InsertFileItem(const TSingleFile& record, int position) {
  if (position < 0 || position > static_cast<int>(fileRows_.size()))
    return;
  fileRows_.insert(fileRows_.begin() + position, record);
  auto* item = new QTreeWidgetItem({QString::number(position + 1),
                                    ToQ(FileNameWithoutFolder(record.FileName)),
                                    ToQ(PlayDescription(record))});
  item->setToolTip(1, ToQ(record.FileName));
  lvFilesGrid_->insertTopLevelItem(position, item);
  RenumberFileItems();
  SelectFileRow(position);
}

void TStationForm::UpdateFileItem(const TSingleFile& record) {
  const int row = SelectedFileRow();
  if (row < 0)
    return;
  fileRows_[static_cast<std::size_t>(row)] = record;
  QTreeWidgetItem* item = lvFilesGrid_->topLevelItem(row);
  item->setText(1, ToQ(FileNameWithoutFolder(record.FileName)));
  item->setToolTip(1, ToQ(record.FileName));
  item->setText(2, ToQ(PlayDescription(record)));
  SelectFileRow(row);
}

void TStationForm::RenumberFileItems() {
  for (int i = 0; i < lvFilesGrid_->topLevelItemCount(); ++i)
    lvFilesGrid_->topLevelItem(i)->setText(0, QString::number(i + 1));
}

int TStationForm::SelectedFileRow() const {
  const QList<QTreeWidgetItem*> selected = lvFilesGrid_->selectedItems();
  return selected.isEmpty() ? -1 : lvFilesGrid_->indexOfTopLevelItem(selected.first());
}

void TStationForm::SelectFileRow(int row) {
  if (QTreeWidgetItem* item = lvFilesGrid_->topLevelItem(row)) {
    lvFilesGrid_->setCurrentItem(item);
    item->setSelected(true);
  }
  lvFilesGridSelectItem();
}

void TStationForm::lvFilesGridSelectItem() {
  const int row = SelectedFileRow();
  const int count = static_cast<int>(fileRows_.size());
  tbEditFile_->setEnabled(row >= 0);
  tbDeleteFile_->setEnabled(row >= 0);
  tbFileMoveUp_->setEnabled(row > 0);
  tbFileMoveDown_->setEnabled(row >= 0 && row < count - 1);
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
  const int row = SelectedFileRow();
  if (row < 0)
    return;
  TSingleFile record = fileRows_[static_cast<std::size_t>(row)];
  if (EditFile(record, false))
    UpdateFileItem(record);
}

void TStationForm::tbDeleteFileClick() {
  const int row = SelectedFileRow();
  if (row < 0)
    return;
  fileRows_.erase(fileRows_.begin() + row);
  delete lvFilesGrid_->takeTopLevelItem(row);
  RenumberFileItems();
  if (!fileRows_.empty())
    SelectFileRow(std::min(row, static_cast<int>(fileRows_.size()) - 1));
  else
    lvFilesGridSelectItem();
  SharedListChanged(SharedListEdit::Deleted(row));
}

void TStationForm::SharedListChanged(const SharedListEdit& edit) {
  // Station announcements name shared ones by position: they follow the
  // edit now, while the rows on this page are the only copy of the list.
  if (shownPage_ != 3)
    return;
  const int cleared = RepointSharedFiles(work_, edit);
  if (cleared > 0)
    prompts_.Message(
        this, QString::fromUtf8(kErrorCaption),
        QStringLiteral("Ссылок на удалённое общее объявление сброшено: %1").arg(cleared),
        MessageIcon::Information);
}

void TStationForm::MoveFileItem(int delta) {
  const int row = SelectedFileRow();
  const int target = row + delta;
  if (row < 0 || target < 0 || target >= static_cast<int>(fileRows_.size()))
    return;
  const TSingleFile record = fileRows_[static_cast<std::size_t>(row)];
  fileRows_.erase(fileRows_.begin() + row);
  delete lvFilesGrid_->takeTopLevelItem(row);
  InsertFileItem(record, target);
  SharedListChanged(SharedListEdit::Moved(row, target));
}

} // namespace kx
