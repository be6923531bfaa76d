#pragma once

// The route editor's lists as one place that changes them. Every change of a
// station or announcement list goes through here, so that whoever shows the
// lists hears of it before and after, as item models need.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/RouteRecords.h"

namespace kx {

class Edit;
class EditHistory;

enum class Direction { Forward = 0, Reverse = 1 };

// Which announcement list: a station's, or the route's shared one.
struct FileListRef {
  bool Shared = false;
  Direction Dir = Direction::Forward;
  int Station = 0;

  bool operator==(const FileListRef&) const = default;
  static FileListRef OfStation(Direction dir, int station) { return {false, dir, station}; }
  static FileListRef SharedList() { return {true, Direction::Forward, 0}; }
};

// One change of one list, told to the observers before and after it.
struct ListChange {
  enum class Kind { Insert, Remove, Move, Change, Reset };
  Kind What = Kind::Change;
  bool Files = false;                 // an announcement list; otherwise stations
  Direction Dir = Direction::Forward; // the stations' direction
  FileListRef List;                   // the announcements' list
  int Row = 0;
  int To = 0; // Move: the row it ends on
};

class ListObserver {
public:
  virtual ~ListObserver() = default;
  virtual void Before(const ListChange&) {}
  virtual void After(const ListChange&) {}
};

// What an edit done or undone last touched: the window shows it.
struct EditFocus {
  Direction Dir = Direction::Forward;
  int Station = -1; // -1: no station in particular
  bool HasList = false;
  FileListRef List;
  int FileRow = -1;
  bool RouteOnly = false; // a route setting: no station to show
};

class RouteLists {
public:
  explicit RouteLists(TWorkRoute& work) : work_(work) {}

  TWorkRoute& Work() { return work_; }
  const StationList& Stations(Direction dir) const;
  int StationCount(Direction dir) const { return static_cast<int>(Stations(dir).size()); }
  const TStation& StationAt(Direction dir, int row) const;
  // The list, or nullptr when it names a station that is not there.
  const FileList* Files(const FileListRef& list) const;

  bool Ring = false;
  bool RouteControl = false;
  EditFocus Touched;

  void AddObserver(ListObserver* observer) { observers_.push_back(observer); }
  void RemoveObserver(ListObserver* observer);

  void InsertStation(Direction dir, int row, TStation station);
  TStation TakeStation(Direction dir, int row);
  void SwapStations(Direction dir, int row, int to);
  void SetValues(Direction dir, int row, const StationValues& values);
  // Puts `stations` in place of the direction's; gives the old ones.
  StationList ReplaceDirection(Direction dir, StationList stations);
  void InsertFile(const FileListRef& list, int row, TSingleFile file);
  TSingleFile TakeFile(const FileListRef& list, int row);
  void MoveFile(const FileListRef& list, int row, int to);
  void SetFile(const FileListRef& list, int row, const TSingleFile& file);

private:
  StationList& Mutable(Direction dir);
  FileList& MutableFiles(const FileListRef& list);
  void Tell(const ListChange& change, const std::function<void()>& apply);

  TWorkRoute& work_;
  std::vector<ListObserver*> observers_;
};

// Where the route editor's edits are done and recorded.
class RouteChanges {
public:
  RouteChanges(RouteLists& lists, EditHistory& history) : Lists(lists), History(history) {}

  RouteLists& Lists;
  EditHistory& History;
  // Runs after every edit recorded (the window refreshes its undo commands).
  std::function<void()> Recorded;

  void Do(std::unique_ptr<Edit> edit);
};

} // namespace kx
