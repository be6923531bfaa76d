/*
 * Buckets plane points into a 4096 by 4096 grid over the world square and keeps one array of
 * (cell, id) entries sorted by cell. A rectangle query walks each grid row in range,
 * binary-searching to its first column. Build must run before Query or Nearest, because ids index
 * its copy of the points.
 */
#include "geo/SpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace kx {

int SpatialIndex::CellOf(double v) {
  if (!(v > 0))
    return 0;
  // Compared before the conversion: a huge or infinite edge is no int.
  const double cell = v / kTileSize * kCells;
  // v = 128, the middle of the world, gives cell 2048. Values at or past 256 land in the last
  // cell, and 0, negatives and NaN in cell 0.
  return cell < kCells - 1 ? static_cast<int>(cell) : kCells - 1;
}

void SpatialIndex::Build(const std::vector<PlanePoint>& points) {
  points_ = points;
  entries_.clear();
  entries_.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto cell = static_cast<std::uint32_t>(CellOf(points[i].Y)) * kCells +
                      static_cast<std::uint32_t>(CellOf(points[i].X));
    entries_.push_back({cell, static_cast<int>(i)});
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    // Breaking ties by id makes a query visit the points of one cell in id order.
    return a.Cell != b.Cell ? a.Cell < b.Cell : a.Id < b.Id;
  });
}

std::size_t SpatialIndex::LowerBound(std::uint32_t cell) const {
  return static_cast<std::size_t>(
      std::lower_bound(entries_.begin(), entries_.end(), cell,
                       [](const Entry& e, std::uint32_t c) { return e.Cell < c; }) -
      entries_.begin());
}

std::vector<int> SpatialIndex::Query(const PlaneRect& rect) const {
  std::vector<int> ids;
  Query(rect, [&ids](int id) { ids.push_back(id); });
  return ids;
}

std::optional<int> SpatialIndex::Nearest(const PlanePoint& p, double reach) const {
  std::optional<int> best;
  double bestDistance = reach * reach;
  // The square of half-side reach encloses the circle of reach. Points in its corners fail the
  // test because bestDistance starts at reach squared. A point exactly at reach still passes,
  // through the equality branch while best is empty.
  Query(PlaneRect{p.X - reach, p.Y - reach, p.X + reach, p.Y + reach}, [&](int id) {
    const PlanePoint& q = points_[static_cast<std::size_t>(id)];
    const double d = (q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y);
    if (d < bestDistance || (d == bestDistance && (!best || id < *best))) {
      bestDistance = d;
      best = id;
    }
  });
  return best;
}

} // namespace kx
