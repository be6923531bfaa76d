/*
 * Applies every change of the route editor's station and announcement lists to the TWorkRoute it
 * wraps. Each change builds a ListChange naming the list, the kind and the rows, then runs the
 * vector operation inside Tell, which notifies the observers around it. RouteChanges passes an
 * edit to the EditHistory and then runs its Recorded callback.
 */
#include "project/RouteLists.h"

#include <algorithm>
#include <utility>

#include "project/EditHistory.h"

namespace kx {

const StationList& RouteLists::Stations(Direction dir) const {
  // Any direction other than Forward reads the reverse list.
  return dir == Direction::Forward ? work_.ForwardStations : work_.ReverseStations;
}

StationList& RouteLists::Mutable(Direction dir) {
  return dir == Direction::Forward ? work_.ForwardStations : work_.ReverseStations;
}

const TStation& RouteLists::StationAt(Direction dir, int row) const {
  // There is no bounds check, so row must lie within 0..StationCount(dir)-1.
  return Stations(dir)[static_cast<std::size_t>(row)];
}

const FileList* RouteLists::Files(const FileListRef& list) const {
  // The shared list ignores Dir and Station.
  if (list.Shared)
    return &work_.SharedFileList;
  if (list.Station < 0 || list.Station >= StationCount(list.Dir))
    return nullptr;
  return &StationAt(list.Dir, list.Station).Files;
}

FileList& RouteLists::MutableFiles(const FileListRef& list) {
  // Dereferences what Files returns, so the list must exist: a station reference out of range has
  // no list to change.
  return const_cast<FileList&>(*Files(list));
}

void RouteLists::RemoveObserver(ListObserver* observer) {
  // Removes every registration of the observer; an observer that was never added leaves the list
  // unchanged.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Observers hear Before in the order they were added, before any element changes, and hear After
// only once apply has finished.
void RouteLists::Tell(const ListChange& change, const std::function<void()>& apply) {
  for (ListObserver* observer : observers_)
    observer->Before(change);
  apply();
  for (ListObserver* observer : observers_)
    observer->After(change);
}

namespace {

ListChange StationChange(ListChange::Kind kind, Direction dir, int row, int to = 0) {
  ListChange change;
  change.What = kind;
  change.Dir = dir;
  change.Row = row;
  change.To = to;
  return change;
}

ListChange FileChange(ListChange::Kind kind, const FileListRef& list, int row, int to = 0) {
  ListChange change;
  change.What = kind;
  change.Files = true;
  change.Dir = list.Dir;
  change.List = list;
  change.Row = row;
  change.To = to;
  return change;
}

} // namespace

void RouteLists::InsertStation(Direction dir, int row, TStation station) {
  Tell(StationChange(ListChange::Kind::Insert, dir, row), [&] {
    StationList& list = Mutable(dir);
    // row may equal the count, which appends.
    list.insert(list.begin() + row, std::move(station));
  });
}

TStation RouteLists::TakeStation(Direction dir, int row) {
  TStation taken;
  Tell(StationChange(ListChange::Kind::Remove, dir, row), [&] {
    StationList& list = Mutable(dir);
    // Moved out before the erase, so the caller gets the station together with its files.
    taken = std::move(list[static_cast<std::size_t>(row)]);
    list.erase(list.begin() + row);
  });
  return taken;
}

void RouteLists::SwapStations(Direction dir, int row, int to) {
  Tell(StationChange(ListChange::Kind::Move, dir, row, to), [&] {
    StationList& list = Mutable(dir);
    // Exchanges the two rows and reports it as a Move to `to`. For rows 2 and 3 this gives the
    // same order as a move; for rows further apart only those two rows change places.
    std::swap(list[static_cast<std::size_t>(row)], list[static_cast<std::size_t>(to)]);
  });
}

void RouteLists::SetValues(Direction dir, int row, const StationValues& values) {
  // Assigns through the StationValues base only, so the station's Files stay as they were.
  Tell(StationChange(ListChange::Kind::Change, dir, row),
       [&] { static_cast<StationValues&>(Mutable(dir)[static_cast<std::size_t>(row)]) = values; });
}

StationList RouteLists::ReplaceDirection(Direction dir, StationList stations) {
  // After the swap, `stations` holds the old list, which is returned.
  Tell(StationChange(ListChange::Kind::Reset, dir, 0), [&] { std::swap(Mutable(dir), stations); });
  return stations;
}

void RouteLists::InsertFile(const FileListRef& ref, int row, TSingleFile file) {
  Tell(FileChange(ListChange::Kind::Insert, ref, row), [&] {
    FileList& list = MutableFiles(ref);
    list.insert(list.begin() + row, std::move(file));
  });
}

TSingleFile RouteLists::TakeFile(const FileListRef& ref, int row) {
  TSingleFile taken;
  Tell(FileChange(ListChange::Kind::Remove, ref, row), [&] {
    FileList& list = MutableFiles(ref);
    taken = std::move(list[static_cast<std::size_t>(row)]);
    list.erase(list.begin() + row);
  });
  return taken;
}

void RouteLists::MoveFile(const FileListRef& ref, int row, int to) {
  Tell(FileChange(ListChange::Kind::Move, ref, row, to), [&] {
    FileList& list = MutableFiles(ref);
    TSingleFile file = std::move(list[static_cast<std::size_t>(row)]);
    list.erase(list.begin() + row);
    // `to` indexes the list after the removal, which is the row the file ends on: in [a, b, c],
    // moving 0 to 2 gives [b, c] and then [b, c, a].
    list.insert(list.begin() + to, std::move(file));
  });
}

void RouteLists::SetFile(const FileListRef& ref, int row, const TSingleFile& file) {
  Tell(FileChange(ListChange::Kind::Change, ref, row),
       [&] { MutableFiles(ref)[static_cast<std::size_t>(row)] = file; });
}

void RouteChanges::Do(std::unique_ptr<Edit> edit) {
  History.Do(std::move(edit));
  // Recorded may be empty; when set, it runs only after the history has taken the edit.
  if (Recorded)
    Recorded();
}

} // namespace kx
