#pragma once

#include <functional>

#include "ui/EditableGrid.h"

namespace kx {

// The station list of the route editor: a two-column grid (number, name)
// whose current cell can be refused, with Delete and Insert outside editing.
class StationGrid : public EditableGrid {
  Q_OBJECT

public:
  explicit StationGrid(QWidget* parent = nullptr);

  // Asked before a cell becomes current by the user; false refuses it.
  std::function<bool(int row, int column)> SelectCell;

  // Makes a cell current without asking.
  void SetCurrentCellUnchecked(int row, int column);
  // Opens the cell editor on the name of `row`.
  void EditName(int row);
  // Moves the focus to the next (or previous) control of the window.
  void LeaveByTab(bool forward) { focusNextPrevChild(forward); }

private:
  bool checking_ = true;
};

} // namespace kx
