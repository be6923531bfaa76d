#pragma once

#include <QStyledItemDelegate>
#include "ui/EditableGrid.h"

namespace kx {

// The route list grid: Delete and Insert outside editing become requests,
// and typing into the number column goes through the route number filter.
class RouteGrid : public EditableGrid {
  Q_OBJECT

public:
  explicit RouteGrid(QWidget* parent = nullptr);

signals:
  // Every change of an edited cell, with the cell's whole text.
  void CellTextEdited(int column, int row, const QString& text);
};

// Creates the in-place editors of the route list.
class RouteCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit RouteCellDelegate(RouteGrid* grid);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

private:
  RouteGrid* grid_;
};

} // namespace kx
