#include "project/StationEditing.h"

#include <utility>

namespace kx {

int StationEditing::InsertStation(int row, TStation station) {
  StationList& list = Stations();
  const int count = Count();
  if (row < 0 || row >= count - 1) {
    list.push_back(std::move(station));
    return count;
  }
  list.insert(list.begin() + row, std::move(station));
  return row;
}

int StationEditing::DeleteStation(int row) {
  StationList& list = Stations();
  if (list.size() <= 1 || row < 0 || row >= Count())
    return FitRow(row, Count());
  list.erase(list.begin() + row);
  return FitRow(row, Count());
}

int StationEditing::MoveStation(int row, int delta) {
  const int target = row + delta;
  if (Count() < 2 || row < 0 || row >= Count() || target < 0 || target >= Count())
    return row;
  std::swap(Stations()[static_cast<std::size_t>(row)], Stations()[static_cast<std::size_t>(target)]);
  return target;
}

void StationEditing::CopyDirection() {
  const StationList& source = Stations();
  StationList copy;
  copy.reserve(source.size());
  for (auto it = source.rbegin(); it != source.rend(); ++it)
    copy.push_back(*it);
  Of(Other()) = std::move(copy);
}

StationButtons StationEditing::Buttons(int row) const {
  const int count = Count();
  if (count < 2)
    return {};
  return {true, row != 0, row != count - 1};
}

} // namespace kx
