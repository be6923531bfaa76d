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

  // Shows a list (or none) and selects its last row.
  void Show(std::optional<FileListRef> list);
  int SelectedRow() const;
  void SelectRow(int row);
  // Edit, Delete and the moves follow the selection.
  void UpdateButtons();
  // Delete and the moves off, as while no station is shown.
  void DisableRowButtons();

signals:
  void EditRequested();

private:
  AnnouncementEditing& editing_;
  QToolBar* toolBar_ = nullptr;
  QTreeView* view_ = nullptr;
  AnnouncementListModel* model_ = nullptr;
};

} // namespace kx
