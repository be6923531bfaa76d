#pragma once

#include <QWidget>

#include "project/AnnouncementEditing.h"

class QToolBar;
class QToolButton;
class QTreeView;

namespace kx {

class AnnouncementListModel;

// The announcement list of pages "Объявления" and "Общие объявления" with
// its tool bar; the window moves it onto whichever of the two is showing.
class AnnouncementsPane : public QWidget {
  Q_OBJECT

public:
  AnnouncementsPane(RouteLists& lists, AnnouncementEditing& editing, QWidget* parent);

  QTreeView* View() const { return view_; }
  QWidget* ToolBar() const;
  AnnouncementListModel* Model() const { return model_; }

  QToolButton* tbAddFile = nullptr;
  QToolButton* tbEditFile = nullptr;
  QToolButton* tbDeleteFile = nullptr;
  QToolButton* tbFileMoveUp = nullptr;
  QToolButton* tbFileMoveDown = nullptr;
  QToolButton* tbPlayFile = nullptr;

  // Shows a list (or none) and selects its last row.
  void Show(std::optional<FileListRef> list);
  int SelectedRow() const;
  void SelectRow(int row);
  // Edit, Delete and the moves follow the selection.
  void UpdateButtons();
  // Delete and the moves off, as while no station is shown.
  void DisableRowButtons();
  // Whether there is a sound output; without one the play button says why
  // it is off.
  void SetPlayAvailable(bool available, const QString& why);
  // While the list plays, its play button stops it.
  void SetPlaying(bool playing);

signals:
  void EditRequested();
  // The play button or Space on a row: play the selected file, or stop.
  void PlayToggled();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  AnnouncementEditing& editing_;
  QToolBar* toolBar_ = nullptr;
  QTreeView* view_ = nullptr;
  AnnouncementListModel* model_ = nullptr;
  bool playAvailable_ = true;
  QString playUnavailable_;
  bool playing_ = false;
};

} // namespace kx
