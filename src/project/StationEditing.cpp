/*
 * Implements the station operations by turning each accepted request into one edit passed to
 * changes_.Do on the shown direction of changes_.Lists; a request that is invalid or would change
 * nothing makes no edit and just returns the row to keep current.
 */
#include "project/StationEditing.h"

#include <utility>

namespace kx {

int StationEditing::InsertStation(int row, TStation station, StationAdd kind) {
  const int count = Count();
  // With 3 rows, row 1 inserts before row 1, while row 2 (the last) or -1 appends at 3.
  const int at = row < 0 || row >= count - 1 ? count : row;
  changes_.Do(InsertStationEdit(changes_.Lists, Shown, at, std::move(station), kind));
  return at;
}

int StationEditing::DeleteStation(int row) {
  if (Count() <= 1 || !Valid(row))
    return FitRow(row, Count());
  changes_.Do(DeleteStationEdit(changes_.Lists, Shown, row));
  // Deleting row 2 of 3 leaves 2 rows, so FitRow gives 1.
  return FitRow(row, Count());
}

int StationEditing::MoveStation(int row, int delta) {
  const int target = row + delta;
  if (Count() < 2 || !Valid(row) || !Valid(target) || delta == 0)
    return row;
  changes_.Do(MoveStationEdit(changes_.Lists, Shown, row, target));
  return target;
}

bool StationEditing::SetValues(int row, const StationValues& values) {
  if (!Valid(row) || StationValues(Stations()[static_cast<std::size_t>(row)]) == values)
    return false;
  changes_.Do(SetStationEdit(changes_.Lists, Shown, row, values));
  return true;
}

bool StationEditing::Rename(int row, const std::string& name) {
  if (!Valid(row))
    return false;
  StationValues values = StationValues(Stations()[static_cast<std::size_t>(row)]);
  values.Name = name;
  return SetValues(row, values);
}

void StationEditing::CopyDirection() {
  changes_.Do(CopyDirectionEdit(changes_.Lists, Shown));
}

void StationEditing::SetRouteType(bool ring) {
  if (changes_.Lists.Ring != ring)
    changes_.Do(SetRouteTypeEdit(changes_.Lists, ring));
}

StationButtons StationEditing::Buttons(int row) const {
  const int count = Count();
  if (count < 2)
    return {};
  // Delete whenever there are at least two stations; Up everywhere but the first row, Down
  // everywhere but the last.
  return {true, row != 0, row != count - 1};
}

} // namespace kx
