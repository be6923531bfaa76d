/*
 * Shows the project's route rows to the views as a three-column table, reading each cell from the
 * project when asked. The observer calls come after the project has already changed, so the model
 * keeps its own row count and changes it only between Qt's begin and end calls. rowCount answers
 * from that count, while data reads the project's rows directly.
 */
#include "ui/RouteListModel.h"

#include "project/ProjectOperations.h"
#include "ui/QtText.h"

namespace kx {

namespace {

constexpr int kColumns = 3;

} // namespace

RouteListModel::RouteListModel(const ProjectOperations& project, QObject* parent)
    : QAbstractTableModel(parent), project_(project),
      shownRows_(static_cast<int>(project.Rows().size())) {}

int RouteListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int RouteListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant RouteListModel::data(const QModelIndex& index, int role) const {
  const std::vector<RouteRow>& rows = project_.Rows();
  // During a reported removal the project already has fewer rows than shownRows_, so a cell past
  // its end gives an empty value instead of indexing out of range.
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size()) ||
      (role != Qt::DisplayRole && role != Qt::EditRole))
    return {};
  const RouteRow& row = rows[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
  case 0:
    return ToQ(row.Number);
  case 1:
    return ToQ(row.Name);
  case 2:
    return ToQ(row.Stations);
  default:
    return {};
  }
}

QVariant RouteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kTitles[kColumns] = {QT_TR_NOOP("Номер"), QT_TR_NOOP("Маршрут"),
                                                 QT_TR_NOOP("Остановок")};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns)
    return QAbstractTableModel::headerData(section, orientation, role);
  // The titles are only marked by QT_TR_NOOP in the static array; they are translated here on
  // every request, so the header follows the installed language.
  return tr(kTitles[section]);
}

Qt::ItemFlags RouteListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Number and name can be edited in place; column 2, the station count, stays read-only.
  if (index.isValid() && index.column() != 2)
    flags |= Qt::ItemIsEditable;
  return flags;
}

void RouteListModel::RowsInserted(int first, int count) {
  // Example: two rows inserted at 5 are announced as rows 5 to 6 (first + count - 1).
  beginInsertRows({}, first, first + count - 1);
  shownRows_ += count;
  endInsertRows();
}

void RouteListModel::RowsRemoved(int first, int count) {
  beginRemoveRows({}, first, first + count - 1);
  shownRows_ -= count;
  endRemoveRows();
}

void RouteListModel::RowMoved(int from, int to) {
  // Qt names the row before which the moved one lands.
  beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
  endMoveRows();
}

void RouteListModel::RowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void RouteListModel::Reset() {
  beginResetModel();
  // The count is read again inside the reset, so the views see the new project's rows at
  // endResetModel.
  shownRows_ = static_cast<int>(project_.Rows().size());
  endResetModel();
}

} // namespace kx
