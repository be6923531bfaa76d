#pragma once

// Points of the projected plane found by area or by nearness, so that a map
// of tens of thousands of stations draws and hit-tests only what is near.

#include <cstdint>
#include <optional>
#include <vector>

#include "geo/WebMercator.h"

namespace kx {

class SpatialIndex {
public:
  // Replaces the contents: point i has the id i.
  void Build(const std::vector<PlanePoint>& points);
  std::size_t Size() const { return points_.size(); }
  const PlanePoint& Point(int id) const { return points_[static_cast<std::size_t>(id)]; }

  // Calls `visit(id)` for every point inside `rect` (edges included), row by
  // row of the index's cells.
  template <typename Visit> void Query(const PlaneRect& rect, Visit&& visit) const;
  std::vector<int> Query(const PlaneRect& rect) const;

  // The point nearest to `p` no farther than `reach` (plane units); ties go
  // to the lower id.
  std::optional<int> Nearest(const PlanePoint& p, double reach) const;

private:
  struct Entry {
    std::uint32_t Cell; // row * kCells + column
    int Id;
  };
  static constexpr int kCells = 4096; // per side of the world
  static int CellOf(double v);
  // The first entry of a row at or after a column.
  std::size_t LowerBound(std::uint32_t cell) const;

  std::vector<PlanePoint> points_;
  std::vector<Entry> entries_; // sorted by cell, then id
};

template <typename Visit> void SpatialIndex::Query(const PlaneRect& rect, Visit&& visit) const {
  if (entries_.empty() || rect.Right < rect.Left || rect.Bottom < rect.Top)
    return;
  const int c0 = CellOf(rect.Left), c1 = CellOf(rect.Right);
  const int r0 = CellOf(rect.Top), r1 = CellOf(rect.Bottom);
  for (int row = r0; row <= r1; ++row) {
    const auto first = static_cast<std::uint32_t>(row) * kCells;
    std::size_t i = LowerBound(first + static_cast<std::uint32_t>(c0));
    const std::uint32_t last = first + static_cast<std::uint32_t>(c1);
    for (; i < entries_.size() && entries_[i].Cell <= last; ++i) {
      const int id = entries_[i].Id;
      if (rect.Contains(points_[static_cast<std::size_t>(id)]))
        visit(id);
    }
  }
}

} // namespace kx
