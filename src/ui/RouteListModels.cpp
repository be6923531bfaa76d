/*
 * Keeps the route editor's station and announcement views in step with RouteLists. Each model is
 * an observer for its whole lifetime, and Before and After wrap every change in the matching Qt
 * begin and end calls. Changes to lists that are not shown are ignored. The one exception is the
 * announcement model, which resets when station shifts give its non-shared list of that direction
 * other rows. Station rows come from StationEditing, and renames go back through it. Announcement
 * rows come from AnnouncementEditing, with lengths and marks from an optional AnnouncementSounds.
 */
#include "ui/RouteListModels.h"

#include <algorithm>

#include <QApplication>
#include <QStyle>

#include "project/Announcements.h"
#include "ui/AnnouncementSounds.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// Qt's destination row of a one-row move that ends on `to`.
int MoveDestination(int row, int to) {
  // Example: a row moved from 2 to 5 passes 6; a row moved from 5 to 2 passes 2.
  return to > row ? to + 1 : to;
}

} // namespace

RecordListModel::RecordListModel(RouteLists& lists, QObject* parent)
    : QAbstractTableModel(parent), lists_(lists) {
  // The registration lasts exactly as long as the model: it is added here and removed in the
  // destructor.
  lists_.AddObserver(this);
}

RecordListModel::~RecordListModel() {
  lists_.RemoveObserver(this);
}

void RecordListModel::Before(const ListChange& change) {
  // Set before any filtering, so Changing() is true during every change of the records, including
  // changes to lists that are not shown.
  changing_ = true;
  // A shift gets a full reset instead of row signals, because the shown rows become another
  // list's.
  if (Shifts(change)) {
    beginResetModel();
    return;
  }
  // After repeats these tests, and each begin here is ended there only when both give the same
  // answer, so Shown must not change between the two calls.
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
  // A plain change needs no begin call; After reports it with dataChanged.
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
    // Only column 0 holds the row number, so only that column is refreshed, from `from` to the
    // last row. Nothing is emitted when `from` is past the end, as after removing the last row.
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
    // Example: moving row 6 to 2 renumbers every row from 2 down.
    numbers(std::min(change.Row, change.To));
    break;
  case ListChange::Kind::Reset:
    endResetModel();
    break;
  case ListChange::Kind::Change:
    // A changed record refreshes every column of its one row.
    emit dataChanged(index(change.Row, 0), index(change.Row, columnCount() - 1));
    break;
  }
}

StationListModel::StationListModel(RouteLists& lists, StationEditing& editing, QObject* parent)
    : RecordListModel(lists, parent), editing_(editing) {}

// The rows come from the shown direction, which has already switched, so an empty reset is enough
// to make the views read them again.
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
  return section == 0 ? QStringLiteral("№") : tr("Остановка");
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
  // The new name is stored through StationEditing, and true is returned without comparing it to
  // the old name.
  editing_.Rename(index.row(), FromQ(value.toString()));
  return true;
}

AnnouncementListModel::AnnouncementListModel(RouteLists& lists, AnnouncementEditing& editing,
                                             QObject* parent)
    : RecordListModel(lists, parent), editing_(editing) {}

void AnnouncementListModel::Show(std::optional<FileListRef> list) {
  // Showing the same list again does nothing, so no needless reset reaches the views.
  if (list == editing_.Shown)
    return;
  beginResetModel();
  // Shown is switched between begin and end, so rowCount and data change lists exactly at the
  // reset.
  editing_.Shown = list;
  endResetModel();
}

int AnnouncementListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : editing_.Count();
}

void AnnouncementListModel::SetSounds(AnnouncementSounds* sounds) {
  sounds_ = sounds;
  if (sounds_) {
    // Answers come a few at a time and the list is short: its last two
    // columns are looked at again.
    connect(sounds_, &AnnouncementSounds::Judged, this, [this] {
      // Each answer refreshes columns 1 to 3 of every row; columns 1 and 3 carry the sound's mark,
      // tooltip and length.
      if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, 3));
    });
  }
}

int AnnouncementListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 4;
}

QVariant AnnouncementListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= editing_.Count())
    return {};
  const TSingleFile& file = editing_.Files()[static_cast<std::size_t>(index.row())];
  // The sound is looked up only for columns 1 and 3, the ones that show a problem or a length.
  const Mp3Facts* sound = sounds_ && (index.column() == 1 || index.column() == 3)
                              ? sounds_->Find(file.FileName)
                              : nullptr;
  const std::optional<QString> problem =
      sound ? AnnouncementSounds::Problem(*sound) : std::nullopt;
  if (role == Qt::ToolTipRole && index.column() == 1) {
    // the list shows the name, the tooltip where it is and what is wrong
    return problem ? ToQ(file.FileName) + QLatin1Char('\n') + *problem : ToQ(file.FileName);
  }
  if (role == Qt::ToolTipRole && index.column() == 3 && problem)
    return *problem;
  if (role == Qt::DecorationRole && index.column() == 1 && problem) {
    // A damaged file gets a warning icon, and any other verdict that has a problem gets a critical
    // one.
    const bool damaged = sound->verdict == Mp3Facts::Verdict::Damaged;
    return QApplication::style()->standardIcon(damaged ? QStyle::SP_MessageBoxWarning
                                                        : QStyle::SP_MessageBoxCritical);
  }
  // Any other role, edit included, gives nothing.
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
  case 0:
    return QString::number(index.row() + 1);
  case 1:
    return ToQ(FileNameWithoutFolder(file.FileName));
  case 2:
    return ToQ(PlayDescription(file));
  default:
    // Column 3: the duration text, or an empty text when there are no sounds or no facts for this
    // file.
    return sound ? AnnouncementSounds::DurationText(*sound) : QString();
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
    return tr("Объявление");
  case 2:
    return tr("Воспроизводить");
  default:
    // Any section past 2 gets the length column's title.
    return tr("Длительность");
  }
}

} // namespace kx
