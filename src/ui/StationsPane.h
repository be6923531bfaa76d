#pragma once

#include <QWidget>

#include "project/StationEditing.h"

class QTabWidget;
class QToolBar;
class QToolButton;

namespace kx {

class StationGrid;
class StationListModel;

// The route editor's stations: the direction tabs with the station list of
// the shown direction, and the tool bar of the station commands (which the
// window puts on top).
class StationsPane : public QWidget {
  Q_OBJECT

public:
  StationsPane(RouteLists& lists, StationEditing& editing, QWidget* window);

  QToolBar* ToolBar() const { return toolBar_; }
  QTabWidget* DirectionPage() const { return directionPage_; }
  StationGrid* Grid() const { return grid_; }
  StationListModel* Model() const { return model_; }

  QToolButton* tbAddStation = nullptr;
  QToolButton* tbCloneStation = nullptr;
  QToolButton* tbCopyDirection = nullptr;
  QToolButton* tbEditStation = nullptr;
  QToolButton* tbDeleteStation = nullptr;
  QToolButton* tbStationUp = nullptr;
  QToolButton* tbStationDown = nullptr;

  int CurrentRow() const;
  // Closes the cell editor and makes `row` (held within the list) current
  // without asking; the buttons follow.
  void FillAt(int row);
  void UpdateButtons(int row);
  // Puts the list onto the tab of the shown direction and shows its stations.
  void ShowDirection();

private:
  void BuildToolBar(QWidget* window);

  StationEditing& editing_;
  QToolBar* toolBar_ = nullptr;
  QTabWidget* directionPage_ = nullptr;
  QWidget* directionTabs_[2] = {};
  StationGrid* grid_ = nullptr;
  StationListModel* model_ = nullptr;
};

// A tool button with its object name, caption, hint and image, on `bar`.
QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& caption,
                           const QString& hint, int image);

} // namespace kx
