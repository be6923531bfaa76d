#pragma once

#include <functional>

#include "ui/EditableView.h"

namespace kx {

// The station list of the route editor: a two-column view (number, name)
// whose current cell can be refused, with Delete and Insert outside editing.
class StationGrid : public EditableView {
  Q_OBJECT

public:
  explicit StationGrid(QWidget* parent = nullptr);

  // The veto goes with the model's selection: set the model through here.
  void setModel(QAbstractItemModel* model) override;

  // Asked before a cell becomes current by the user; false refuses it.
  std::function<bool(int row, int column)> SelectCell;

  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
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
