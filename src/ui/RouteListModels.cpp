#include "ui/RouteListModels.h"

#include <algorithm>

#include "project/Announcements.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// Qt's destination row of a one-row move that ends on `to`.
int MoveDestination(int row, int to) {
  return to > row ? to + 1 : to;
}

} // namespace

RecordListModel::RecordListModel(RouteLists& lists, QObject* parent)
    : QAbstractTableModel(parent), lists_(lists) {
  lists_.AddObserver(this);
}

RecordListModel::~RecordListModel() {
  lists_.RemoveObserver(this);
}

void RecordListModel::Before(const ListChange& change) {
  changing_ = true;
  if (Shifts(change)) {
    beginResetModel();
    return;
  }
  if (!Concerns(change))
    return;
  switch (change.What) {
  case ListChange::Kind::Insert:
    beginInsertRows({}, change.Row, change.Row);
    break;
  case ListChange::Kind::Remove:
    beginRemoveRows({}, change.Row, change.Row);
    break;
  case ListChange::Kind::Move:
    beginMoveRows({}, change.Row, change.Row, {}, MoveDestination(change.Row, change.To));
    break;
  case ListChange::Kind::Reset:
    beginResetModel();
    break;
  case ListChange::Kind::Change:
    break;
  }
}

void RecordListModel::After(const ListChange& change) {
  changing_ = false;
  if (Shifts(change)) {
    endResetModel();
    return;
  }
  if (!Concerns(change))
    return;
  // Rows below an inserted, removed or moved one change their numbers.
  const auto numbers = [this](int from) {
    if (from < rowCount())
      emit dataChanged(index(from, 0), index(rowCount() - 1, 0));
  };
  switch (change.What) {
  case ListChange::Kind::Insert:
    endInsertRows();
    numbers(change.Row);
    break;
  case ListChange::Kind::Remove:
    endRemoveRows();
    numbers(change.Row);
    break;
  case ListChange::Kind::Move:
    endMoveRows();
    numbers(std::min(change.Row, change.To));
    break;
  case ListChange::Kind::Reset:
    endResetModel();
    break;
  case ListChange::Kind::Change:
    emit dataChanged(index(change.Row, 0), index(change.Row, columnCount() - 1));
    break;
  }
}

StationListModel::StationListModel(RouteLists& lists, StationEditing& editing, QObject* parent)
    : RecordListModel(lists, parent), editing_(editing) {}

void StationListModel::DirectionSwitched() {
  beginResetModel();
  endResetModel();
}

int StationListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : editing_.Count();
}

int StationListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant StationListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= editing_.Count() ||
      (role != Qt::DisplayRole && role != Qt::EditRole))
    return {};
  if (index.column() == 0)
    return QString::number(index.row() + 1);
  return ToQ(editing_.Stations()[static_cast<std::size_t>(index.row())].Name);
}

QVariant StationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  return section == 0 ? QStringLiteral("№") : QStringLiteral("Остановка");
}

Qt::ItemFlags StationListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.column() == 1)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool StationListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != 1)
    return false;
  editing_.Rename(index.row(), FromQ(value.toString()));
  return true;
}

AnnouncementListModel::AnnouncementListModel(RouteLists& lists, AnnouncementEditing& editing,
                                             QObject* parent)
    : RecordListModel(lists, parent), editing_(editing) {}

void AnnouncementListModel::Show(std::optional<FileListRef> list) {
  if (list == editing_.Shown)
    return;
  beginResetModel();
  editing_.Shown = list;
  endResetModel();
}

int AnnouncementListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : editing_.Count();
}

int AnnouncementListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant AnnouncementListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= editing_.Count())
    return {};
  const TSingleFile& file = editing_.Files()[static_cast<std::size_t>(index.row())];
  if (role == Qt::ToolTipRole && index.column() == 1)
    return ToQ(file.FileName); // the list shows the name, the tooltip where it is
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
  case 0:
    return QString::number(index.row() + 1);
  case 1:
    return ToQ(FileNameWithoutFolder(file.FileName));
  default:
    return ToQ(PlayDescription(file));
  }
}

QVariant AnnouncementListModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  switch (section) {
  case 0:
    return QStringLiteral("№");
  case 1:
    return QStringLiteral("Объявление");
  default:
    return QStringLiteral("Воспроизводить");
  }
}

} // namespace kx
