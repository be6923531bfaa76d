/*
 * Makes the station list's current cell refusable. setModel swaps the view's selection model for
 * one that asks SelectCell before a different valid cell becomes current. When a move is refused,
 * the selection the view sends next is dropped too, so the highlight stays with the old cell. The
 * delegate reports each editor it creates to the grid. In an editor, Tab or Backtab commits the
 * text, closes the editor and moves the focus out of the grid. SetCurrentCellUnchecked switches
 * the check off for a single move made by code.
 */
#include "ui/StationGrid.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace kx {

namespace {

// Consults the grid before the current cell moves; a selection follows only
// the cell that did become current.
class VetoSelectionModel : public QItemSelectionModel {
public:
  VetoSelectionModel(QAbstractItemModel* model, std::function<bool(const QModelIndex&)> allow)
      : QItemSelectionModel(model), allow_(std::move(allow)) {}

  void setCurrentIndex(const QModelIndex& index,
                       QItemSelectionModel::SelectionFlags command) override {
    // Only a move to another valid cell is asked about; an invalid index or the cell already
    // current passes. The refusal is remembered for the select call that follows.
    if (index.isValid() && index != currentIndex() && !allow_(index)) {
      refused_ = true;
      return;
    }
    // Cleared on every accepted move, so one refusal never blocks later selections.
    refused_ = false;
    QItemSelectionModel::setCurrentIndex(index, command);
  }
  void select(const QItemSelection& selection,
              QItemSelectionModel::SelectionFlags command) override {
    if (refused_)
      return;
    QItemSelectionModel::select(selection, command);
  }
  using QItemSelectionModel::select;

private:
  std::function<bool(const QModelIndex&)> allow_;
  bool refused_ = false;
};

} // namespace

class StationCellDelegate : public QStyledItemDelegate {
public:
  explicit StationCellDelegate(StationGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    grid_->EditorCreated(editor);
    return editor;
  }
  // Tab in a name being typed keeps the name and leaves the list, as Tab
  // does outside editing; the view's own way would only end the edit.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Backtab, or Tab with Shift, moves the focus backwards.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // Committing before closing keeps the typed text; closing with NoHint stops the view from
        // moving to another cell itself.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_->LeaveByTab(forward);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

private:
  StationGrid* grid_;
};

StationGrid::StationGrid(QWidget* parent) : EditableView(parent) {
  setItemDelegate(new StationCellDelegate(this));
}

void StationGrid::setModel(QAbstractItemModel* model) {
  EditableView::setModel(model);
  QItemSelectionModel* original = selectionModel();
  // The veto allows every move while checking_ is false or no SelectCell is set.
  setSelectionModel(new VetoSelectionModel(model, [this](const QModelIndex& index) {
    return !checking_ || !SelectCell || SelectCell(index.row(), index.column());
  }));
  // setSelectionModel does not delete the model it replaces, so the one the view created is
  // deleted here.
  delete original;
}

void StationGrid::SetCurrentCellUnchecked(int row, int column) {
  checking_ = false;
  setCurrentIndex(model()->index(row, column));
  // The check is back on right after the move, so only this call skips SelectCell.
  checking_ = true;
}

void StationGrid::EditName(int row) {
  const QModelIndex name = model()->index(row, 1);
  // A row outside the model gives an invalid index, and then no editor opens.
  if (name.isValid())
    edit(name);
}

} // namespace kx
