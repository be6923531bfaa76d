#pragma once

// Item models over the route editor's lists. They hear of every change of the
// records (RouteLists) and pass it on row by row; a reset only when the list
// shown is switched for another.

#include <QAbstractTableModel>

#include "project/AnnouncementEditing.h"
#include "project/StationEditing.h"

namespace kx {

// Passes the changes of one list of records on to the views, row by row.
class RecordListModel : public QAbstractTableModel, public ListObserver {
  Q_OBJECT

public:
  RecordListModel(RouteLists& lists, QObject* parent);
  ~RecordListModel() override;

  void Before(const ListChange& change) override;
  void After(const ListChange& change) override;
  // Whether the records are changing under the view at this moment.
  bool Changing() const { return changing_; }

protected:
  // Whether the change is one of the shown list's rows.
  virtual bool Concerns(const ListChange& change) const = 0;
  // Whether the change makes the shown rows another list's.
  virtual bool Shifts(const ListChange&) const { return false; }

  RouteLists& lists_;
  bool changing_ = false;
};

// The stations of the shown direction: number and name. A name typed into
// the name cell is stored as one edit.
class StationListModel : public RecordListModel {
  Q_OBJECT

public:
  StationListModel(RouteLists& lists, StationEditing& editing, QObject* parent = nullptr);

  // The shown direction has been switched.
  void DirectionSwitched();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  bool Concerns(const ListChange& change) const override {
    return !change.Files && change.Dir == editing_.Shown;
  }

  StationEditing& editing_;
};

class AnnouncementSounds;

// The shown announcement list: number, file name, when it plays, how long.
// A file that is missing, not sound or damaged is marked on its name.
class AnnouncementListModel : public RecordListModel {
  Q_OBJECT

public:
  AnnouncementListModel(RouteLists& lists, AnnouncementEditing& editing, QObject* parent = nullptr);
  // Where lengths and marks come from; none: the columns stay empty.
  void SetSounds(AnnouncementSounds* sounds);

  // Shows another list (or none).
  void Show(std::optional<FileListRef> list);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  bool Concerns(const ListChange& change) const override {
    return change.Files && editing_.Shown && change.List == *editing_.Shown;
  }
  // A station list shown whose stations shift: its rows are another list's.
  bool Shifts(const ListChange& change) const override {
    return !change.Files && change.What != ListChange::Kind::Change && editing_.Shown &&
           !editing_.Shown->Shared && editing_.Shown->Dir == change.Dir;
  }

  AnnouncementEditing& editing_;
  AnnouncementSounds* sounds_ = nullptr;
};

} // namespace kx
