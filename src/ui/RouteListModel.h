#pragma once

#include <QAbstractTableModel>

#include "project/RouteTable.h"

namespace kx {

class ProjectOperations;

// The route list as an item model over the project's rows. The project tells
// which rows changed and the model passes exactly that on to the views: only
// another project resets it.
class RouteListModel : public QAbstractTableModel, public RouteRowObserver {
  Q_OBJECT

public:
  explicit RouteListModel(const ProjectOperations& project, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The station count is never typed over.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void RowsInserted(int first, int count) override;
  void RowsRemoved(int first, int count) override;
  void RowMoved(int from, int to) override;
  void RowChanged(int row) override;
  void Reset() override;

private:
  const ProjectOperations& project_;
  // The row count the views know. The project reports a change after making
  // it, so between the model's begin and end signals the views still count
  // the old rows.
  int shownRows_ = 0;
};

} // namespace kx
