#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

namespace kx {

// The route list grid: Delete and Insert outside editing become requests,
// and typing into the number column goes through the route number filter.
class RouteGrid : public QTableWidget {
  Q_OBJECT

public:
  explicit RouteGrid(QWidget* parent = nullptr);

  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
  void DeleteRequested();
  void InsertRequested();
  // Every change of an edited cell, with the cell's whole text.
  void CellTextEdited(int column, int row, const QString& text);

protected:
  void keyPressEvent(QKeyEvent* event) override;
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
