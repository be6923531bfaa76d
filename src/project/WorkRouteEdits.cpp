/*
 * Implements the undoable edits of the route editor's station and announcement lists behind the
 * Edit interface; each edit is created by one of the factory functions at the end. Every edit
 * keeps a reference to the RouteLists it was built on and stores rows as indices, so Revert
 * expects the lists exactly as Apply left them, and the lists must outlive the edit. Values needed
 * for undo are captured in the constructor (old station values, the old announcement, shared
 * references to repoint) or during Apply (a deleted station or announcement, a replaced
 * direction). Apply and Revert each finish by setting lists_.Touched to the place the window
 * should show.
 */
#include "project/WorkRouteEdits.h"

#include <optional>
#include <utility>
#include <vector>

#include "project/Announcements.h"
#include "text/Translation.h"

namespace kx {

namespace {

// A step's name with a station's name in it (%1).
std::string Named(const char* text, const std::string& name) {
  // Tr translates the marked text, and Fill then puts the station name in place of %1.
  return Fill(Tr(text), {name});
}

EditFocus AtStation(Direction dir, int row) {
  EditFocus focus;
  focus.Dir = dir;
  focus.Station = row;
  return focus;
}

// A size estimate for the history: the station itself, its name's characters and one TSingleFile
// per announcement; memory owned inside each TSingleFile is not counted.
std::size_t StationBytes(const TStation& station) {
  return sizeof(TStation) + station.Name.size() + station.Files.size() * sizeof(TSingleFile);
}

// Base of the station edits: where they act and what they show afterwards.
class StationEdit : public Edit {
public:
  StationEdit(RouteLists& lists, Direction dir) : lists_(lists), dir_(dir) {}

protected:
  void Touch(int row) { lists_.Touched = AtStation(dir_, row); }
  // After a station is taken out, a row that was the last one moves up. With 3 stations, deleting
  // row 2 leaves 2 and focuses row 1; an emptied list gives -1.
  int FitRow(int row) const {
    const int count = lists_.StationCount(dir_);
    return row >= count ? count - 1 : row;
  }

  RouteLists& lists_;
  Direction dir_;
};

class InsertStation : public StationEdit {
public:
  // The description is fixed here, so renaming the station later does not change the step's name;
  // Clone names the copied station.
  InsertStation(RouteLists& lists, Direction dir, int row, TStation station, StationAdd kind)
      : StationEdit(lists, dir), row_(row), station_(std::move(station)),
        description_(kind == StationAdd::Clone
                         ? Named(KX_TEXT("kx::Core", "Копирование остановки «%1»"), station_.Name)
                         : Tr(KX_TEXT("kx::Core", "Добавление остановки"))) {}
  void Apply() override {
    // Passes a copy, so station_ stays intact for the next redo.
    lists_.InsertStation(dir_, row_, station_);
    Touch(row_);
  }
  void Revert() override {
    lists_.TakeStation(dir_, row_);
    Touch(FitRow(row_));
  }
  std::string Description() const override { return description_; }
  std::size_t Bytes() const override { return sizeof(*this) + StationBytes(station_); }

private:
  int row_;
  TStation station_;
  std::string description_;
};

class DeleteStation : public StationEdit {
public:
  DeleteStation(RouteLists& lists, Direction dir, int row)
      : StationEdit(lists, dir), row_(row), name_(lists.StationAt(dir, row).Name) {}
  void Apply() override {
    // The taken station is held only while the edit is applied. Revert moves it back and empties
    // station_, so Bytes counts it only while it is deleted.
    station_ = lists_.TakeStation(dir_, row_);
    Touch(FitRow(row_));
  }
  void Revert() override {
    lists_.InsertStation(dir_, row_, std::move(station_));
    station_ = {};
    Touch(row_);
  }
  std::string Description() const override {
    return Named(KX_TEXT("kx::Core", "Удаление остановки «%1»"), name_);
  }
  std::size_t Bytes() const override { return sizeof(*this) + StationBytes(station_); }

private:
  int row_;
  std::string name_;
  TStation station_;
};

class MoveStation : public StationEdit {
public:
  MoveStation(RouteLists& lists, Direction dir, int row, int to)
      : StationEdit(lists, dir), row_(row), to_(to), name_(lists.StationAt(dir, row).Name) {}
  void Apply() override {
    // Revert swaps the same pair back, and the focus follows the station to the row where it
    // lands.
    lists_.SwapStations(dir_, row_, to_);
    Touch(to_);
  }
  void Revert() override {
    lists_.SwapStations(dir_, to_, row_);
    Touch(row_);
  }
  std::string Description() const override {
    return Named(KX_TEXT("kx::Core", "Перемещение остановки «%1»"), name_);
  }

private:
  int row_, to_;
  std::string name_;
};

class SetStation : public StationEdit {
public:
  SetStation(RouteLists& lists, Direction dir, int row, StationValues after)
      : StationEdit(lists, dir), row_(row), before_(StationValues(lists.StationAt(dir, row))),
        after_(std::move(after)) {}
  void Apply() override {
    lists_.SetValues(dir_, row_, after_);
    Touch(row_);
  }
  void Revert() override {
    lists_.SetValues(dir_, row_, before_);
    Touch(row_);
  }
  std::string Description() const override {
    return Named(KX_TEXT("kx::Core", "Изменение остановки «%1»"), after_.Name);
  }

private:
  int row_;
  StationValues before_, after_;
};

class CopyDirection : public StationEdit {
public:
  CopyDirection(RouteLists& lists, Direction source)
      : StationEdit(lists, source == Direction::Forward ? Direction::Reverse : Direction::Forward),
        source_(source) {}
  void Apply() override {
    const StationList& from = lists_.Stations(source_);
    // The order is reversed: forward A, B, C becomes reverse C, B, A.
    StationList copy(from.rbegin(), from.rend());
    // ReplaceDirection hands back the list it replaced, which old_ keeps for Revert. The focus
    // goes to the source direction with station -1 instead of a row.
    old_ = lists_.ReplaceDirection(dir_, std::move(copy));
    lists_.Touched = AtStation(source_, -1);
  }
  void Revert() override {
    lists_.ReplaceDirection(dir_, std::move(old_));
    // Emptied once moved back, so Bytes stops counting a list that is in place again.
    old_.clear();
    lists_.Touched = AtStation(source_, -1);
  }
  std::string Description() const override {
    return Tr(KX_TEXT("kx::Core", "Копирование направления"));
  }
  std::size_t Bytes() const override {
    std::size_t bytes = sizeof(*this);
    for (const TStation& station : old_)
      bytes += StationBytes(station);
    return bytes;
  }

private:
  Direction source_;
  StationList old_; // the target direction as it was
};

// Base of the announcement edits.
class FileEdit : public Edit {
public:
  FileEdit(RouteLists& lists, const FileListRef& list) : lists_(lists), list_(list) {}

protected:
  void Touch(int row) {
    // For a shared list the station is given as -1; the row is the announcement's place within the
    // list.
    lists_.Touched = EditFocus{list_.Dir, list_.Shared ? -1 : list_.Station, true, list_, row};
  }
  // The step's name for a station's announcement or for a shared one.
  std::string Name(const char* station, const char* shared) const {
    // Which text is translated depends only on whether the list is shared.
    return Tr(list_.Shared ? shared : station);
  }

  RouteLists& lists_;
  FileListRef list_;
};

class InsertFile : public FileEdit {
public:
  InsertFile(RouteLists& lists, const FileListRef& list, int row, TSingleFile file)
      : FileEdit(lists, list), row_(row), file_(std::move(file)) {}
  void Apply() override {
    // Passes a copy, as InsertStation does, so file_ stays intact for redo.
    lists_.InsertFile(list_, row_, file_);
    Touch(row_);
  }
  void Revert() override {
    lists_.TakeFile(list_, row_);
    const int count = static_cast<int>(lists_.Files(list_)->size());
    // Removing the last row moves the focus up one, and an emptied list gives -1.
    Touch(row_ < count ? row_ : count - 1);
  }
  std::string Description() const override {
    return Name(KX_TEXT("kx::Core", "Добавление объявления"),
                KX_TEXT("kx::Core", "Добавление общего объявления"));
  }

private:
  int row_;
  TSingleFile file_;
};

class SetFile : public FileEdit {
public:
  SetFile(RouteLists& lists, const FileListRef& list, int row, TSingleFile after)
      : FileEdit(lists, list), row_(row),
        before_((*lists.Files(list))[static_cast<std::size_t>(row)]), after_(std::move(after)) {}
  void Apply() override {
    lists_.SetFile(list_, row_, after_);
    Touch(row_);
  }
  void Revert() override {
    lists_.SetFile(list_, row_, before_);
    Touch(row_);
  }
  std::string Description() const override {
    return Name(KX_TEXT("kx::Core", "Изменение объявления"),
                KX_TEXT("kx::Core", "Изменение общего объявления"));
  }

private:
  int row_;
  TSingleFile before_, after_;
};

// Station announcements whose shared position an edit of the shared list
// changes, with their positions before and after.
class SharedReferences {
public:
  // Finds them; gives how many lose their shared announcement.
  int Find(const RouteLists& lists, const SharedListEdit& edit) {
    // Each station's file list in both directions is copied and run through RepointSharedFiles
    // with the same edit. Every announcement whose SharedFileIdx differs afterwards is recorded
    // with both values. The count returned is what RepointSharedFiles reports, summed over all
    // stations. Find appends to changes_, so it is called once per edit.
    int cleared = 0;
    for (Direction dir : {Direction::Forward, Direction::Reverse}) {
      for (int s = 0; s < lists.StationCount(dir); ++s) {
        const FileList& files = lists.StationAt(dir, s).Files;
        FileList after = files;
        cleared += RepointSharedFiles(after, edit);
        for (std::size_t f = 0; f < files.size(); ++f)
          if (after[f].SharedFileIdx != files[f].SharedFileIdx)
            changes_.push_back({FileListRef::OfStation(dir, s), static_cast<int>(f),
                                files[f].SharedFileIdx, after[f].SharedFileIdx});
      }
    }
    return cleared;
  }
  void Set(RouteLists& lists, bool after) const {
    for (const Change& change : changes_) {
      // Only SharedFileIdx is replaced, by the after value for Apply or the before value for
      // Revert; every other field is taken from the list as it is now.
      TSingleFile file = (*lists.Files(change.list))[static_cast<std::size_t>(change.row)];
      file.SharedFileIdx = after ? change.after : change.before;
      lists.SetFile(change.list, change.row, file);
    }
  }
  std::size_t Bytes() const { return changes_.size() * sizeof(Change); }

private:
  struct Change {
    FileListRef list;
    int row;
    std::uint8_t before, after;
  };
  std::vector<Change> changes_;
};

// Deleting (no `to`) or moving one announcement; the station announcements
// timed from a shared one follow it.
class ShiftFile : public FileEdit {
public:
  ShiftFile(RouteLists& lists, const FileListRef& list, int row, std::optional<int> to,
            int* cleared)
      : FileEdit(lists, list), row_(row), to_(to) {
    // Find runs here, while the shared list still has its old order, because the positions before
    // the shift are what RepointSharedFiles maps from. Station lists need no repointing, so
    // references_ stays empty for them.
    const SharedListEdit edit = to ? SharedListEdit::Moved(row, *to) : SharedListEdit::Deleted(row);
    const int lost = list.Shared ? references_.Find(lists, edit) : 0;
    // cleared is filled as soon as the edit is built, before Apply runs; MoveFileEdit passes
    // nullptr.
    if (cleared)
      *cleared = lost;
  }
  void Apply() override {
    if (to_)
      lists_.MoveFile(list_, row_, *to_);
    else
      file_ = lists_.TakeFile(list_, row_);
    // References are repointed after the list changes, and Revert restores them only after the
    // list is put back.
    references_.Set(lists_, true);
    const int count = static_cast<int>(lists_.Files(list_)->size());
    // After a move the focus follows the announcement to `to`. After a delete it stays on the row,
    // or moves up if the row was the last one.
    Touch(to_ ? *to_ : (row_ < count ? row_ : count - 1));
  }
  void Revert() override {
    if (to_)
      lists_.MoveFile(list_, *to_, row_);
    else
      lists_.InsertFile(list_, row_, file_);
    references_.Set(lists_, false);
    Touch(row_);
  }
  std::string Description() const override {
    if (to_)
      return Name(KX_TEXT("kx::Core", "Перемещение объявления"),
                  KX_TEXT("kx::Core", "Перемещение общего объявления"));
    return Name(KX_TEXT("kx::Core", "Удаление объявления"),
                KX_TEXT("kx::Core", "Удаление общего объявления"));
  }
  std::size_t Bytes() const override { return sizeof(*this) + references_.Bytes(); }

private:
  int row_;
  std::optional<int> to_;
  TSingleFile file_;
  SharedReferences references_;
};

class SetRouteType : public Edit {
public:
  SetRouteType(RouteLists& lists, bool ring) : lists_(lists), before_(lists.Ring), ring_(ring) {}
  void Apply() override { Set(ring_); }
  void Revert() override { Set(before_); }
  std::string Description() const override {
    return Tr(KX_TEXT("kx::Core", "Изменение типа маршрута"));
  }

private:
  void Set(bool ring) {
    lists_.Ring = ring;
    // A fresh EditFocus with only RouteOnly set, naming no station or announcement.
    lists_.Touched = EditFocus{};
    lists_.Touched.RouteOnly = true;
  }
  RouteLists& lists_;
  bool before_, ring_;
};

} // namespace

std::unique_ptr<Edit> InsertStationEdit(RouteLists& lists, Direction dir, int row, TStation station,
                                        StationAdd kind) {
  return std::make_unique<InsertStation>(lists, dir, row, std::move(station), kind);
}

std::unique_ptr<Edit> DeleteStationEdit(RouteLists& lists, Direction dir, int row) {
  return std::make_unique<DeleteStation>(lists, dir, row);
}

std::unique_ptr<Edit> MoveStationEdit(RouteLists& lists, Direction dir, int row, int to) {
  return std::make_unique<MoveStation>(lists, dir, row, to);
}

std::unique_ptr<Edit> SetStationEdit(RouteLists& lists, Direction dir, int row,
                                     StationValues after) {
  return std::make_unique<SetStation>(lists, dir, row, std::move(after));
}

std::unique_ptr<Edit> CopyDirectionEdit(RouteLists& lists, Direction source) {
  return std::make_unique<CopyDirection>(lists, source);
}

std::unique_ptr<Edit> InsertFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                     TSingleFile file) {
  return std::make_unique<InsertFile>(lists, list, row, std::move(file));
}

std::unique_ptr<Edit> SetFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                  TSingleFile after) {
  return std::make_unique<SetFile>(lists, list, row, std::move(after));
}

std::unique_ptr<Edit> DeleteFileEdit(RouteLists& lists, const FileListRef& list, int row,
                                     int* cleared) {
  // Deleting and moving share ShiftFile; an empty `to` means delete.
  return std::make_unique<ShiftFile>(lists, list, row, std::nullopt, cleared);
}

std::unique_ptr<Edit> MoveFileEdit(RouteLists& lists, const FileListRef& list, int row, int to) {
  return std::make_unique<ShiftFile>(lists, list, row, to, nullptr);
}

std::unique_ptr<Edit> SetRouteTypeEdit(RouteLists& lists, bool ring) {
  return std::make_unique<SetRouteType>(lists, ring);
}

} // namespace kx
