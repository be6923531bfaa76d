#pragma once

// The route editor's station lists without the window: the two directions,
// which one is shown, and the operations on its stations, each done as one
// edit that can be undone. Every operation takes and gives row indexes; the
// window shows the rows from them.

#include "project/WorkRouteEdits.h"
#include "project/RouteLists.h"

namespace kx {

struct StationButtons {
  bool Delete = false;
  bool Up = false;
  bool Down = false;

  bool operator==(const StationButtons&) const = default;
};

class StationEditing {
public:
  explicit StationEditing(RouteChanges& changes) : changes_(changes) {}

  Direction Shown = Direction::Forward;
  const StationList& Stations() const { return Of(Shown); }
  const StationList& Of(Direction direction) const { return changes_.Lists.Stations(direction); }
  int Count() const { return static_cast<int>(Stations().size()); }

  // The row that stays current when a list of `count` rows is shown.
  static int FitRow(int row, int count) { return row >= count ? count - 1 : (row < 0 ? 0 : row); }

  // Appends after the last row, otherwise inserts before `row`; gives the new row.
  int InsertStation(int row, TStation station, StationAdd kind = StationAdd::New);
  // Removes the station unless it is the only one; gives the row now current.
  int DeleteStation(int row);
  // Swaps with the neighbour above (-1) or below (+1); gives the new row, or
  // `row` when there is nothing to swap with.
  int MoveStation(int row, int delta);
  // Stores the values into station `row` as one edit; nothing when they are
  // what it holds. Gives whether anything changed.
  bool SetValues(int row, const StationValues& values);
  bool Rename(int row, const std::string& name);
  // The shown direction, in reverse order, in place of the other one.
  void CopyDirection();
  // Whether copying the shown direction would replace more than one station.
  bool CopyNeedsQuestion() const { return Of(Other()).size() > 1; }
  Direction Other() const {
    return Shown == Direction::Forward ? Direction::Reverse : Direction::Forward;
  }
  void SetRouteType(bool ring);

  StationButtons Buttons(int row) const;

private:
  bool Valid(int row) const { return row >= 0 && row < Count(); }

  RouteChanges& changes_;
};

} // namespace kx
