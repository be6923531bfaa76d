#pragma once

// The route editor's station lists without the window: the two directions,
// which one is shown, and the operations on its stations. Every operation
// takes and gives row indexes; the window fills its grid from them.

#include "project/RouteRecords.h"

namespace kx {

enum class Direction { Forward = 0, Reverse = 1 };

struct StationButtons {
  bool Delete = false;
  bool Up = false;
  bool Down = false;

  bool operator==(const StationButtons&) const = default;
};

class StationEditing {
public:
  explicit StationEditing(TWorkRoute& work) : work_(work) {}

  Direction Shown = Direction::Forward;
  StationList& Stations() { return Of(Shown); }
  const StationList& Stations() const { return const_cast<StationEditing*>(this)->Of(Shown); }
  StationList& Of(Direction direction) {
    return direction == Direction::Forward ? work_.ForwardStations : work_.ReverseStations;
  }
  int Count() const { return static_cast<int>(Stations().size()); }

  // The row that stays current when a list of `count` rows is shown.
  static int FitRow(int row, int count) { return row >= count ? count - 1 : (row < 0 ? 0 : row); }

  // Appends after the last row, otherwise inserts before `row`; gives the new row.
  int InsertStation(int row, TStation station);
  // Removes the station unless it is the only one; gives the row now current.
  int DeleteStation(int row);
  // Swaps with the neighbour above (-1) or below (+1); gives the new row, or
  // `row` when there is nothing to swap with.
  int MoveStation(int row, int delta);
  // The shown direction, in reverse order, in place of the other one.
  void CopyDirection();
  // Whether copying the shown direction would replace more than one station.
  bool CopyNeedsQuestion() { return Of(Other()).size() > 1; }
  Direction Other() const {
    return Shown == Direction::Forward ? Direction::Reverse : Direction::Forward;
  }

  StationButtons Buttons(int row) const;

private:
  TWorkRoute& work_;
};

} // namespace kx
