#pragma once

#include "ui/EditableView.h"
#include <QStyledItemDelegate>

namespace kx {

// The route list view: Delete and Insert outside editing become requests,
// Enter outside editing asks for the route editor, and typing into the
// number column goes through the route number filter. Its model only shows
// the project: a committed cell is a request to store, not a write.
class RouteGrid : public EditableView {
  Q_OBJECT

public:
  explicit RouteGrid(QWidget* parent = nullptr);

signals:
  // A cell edit was committed with a text other than the one the model
  // shows. Escape ends an edit without this: nothing of it is stored.
  void CellTextCommitted(int column, int row, const QString& text);
  void EditRequested();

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
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

protected:
  bool eventFilter(QObject* object, QEvent* event) override;

private:
  RouteGrid* grid_;
};

} // namespace kx
