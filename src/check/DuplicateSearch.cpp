#include "check/DuplicateSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "geo/Geodesy.h"

namespace kx {

namespace {

// Bounds of the WGS 84 ellipsoid's metres per degree: no degree of latitude
// or longitude is longer than the first; no degree of latitude is shorter
// than the second; a degree of longitude at latitude φ is at least the third
// times cos φ.
constexpr double kMaxMetresPerDegree = 111700;
constexpr double kMinMetresPerLatitudeDegree = 110500;
constexpr double kMinMetresPerLongitudeDegree = 111300;
constexpr double kPi = 3.14159265358979323846;

double Cos(double degrees) {
  return std::cos(std::min(std::abs(degrees), 90.0) * kPi / 180);
}

// Ground cells no wider and no taller than half the reach, so that any two
// places of one cell are within reach of each other. Rows follow latitude;
// each row is cut into columns of its own width.
class Cells {
public:
  explicit Cells(double reach)
      : reach_(reach), side_(reach / 2), rowHeight_(side_ / kMaxMetresPerDegree) {}

  std::int64_t Row(double latitude) const {
    return static_cast<std::int64_t>(std::floor(latitude / rowHeight_));
  }
  std::int64_t Column(std::int64_t row, double longitude) const {
    const double width = ColumnWidth(row);
    return width > 0 ? static_cast<std::int64_t>(std::floor(longitude / width)) : 0;
  }
  // How many rows away a place within reach can lie.
  std::int64_t RowReach() const {
    return static_cast<std::int64_t>(
        std::ceil(reach_ / (kMinMetresPerLatitudeDegree * rowHeight_)));
  }
  // The columns of `row` that can hold a place within reach of `p`; all of
  // them near a pole.
  std::pair<std::int64_t, std::int64_t> ColumnRange(std::int64_t row, const GeoPoint& p) const {
    const double farthest = std::abs(p.Latitude) + static_cast<double>(RowReach() + 1) * rowHeight_;
    const double scale = Cos(farthest);
    const double width = ColumnWidth(row);
    if (scale < 1e-6 || width <= 0)
      return {INT64_MIN, INT64_MAX};
    // 1 % to spare for the ellipsoid's curvature over a few metres.
    const double span = reach_ * 1.01 / (kMinMetresPerLongitudeDegree * scale);
    return {static_cast<std::int64_t>(std::floor((p.Longitude - span) / width)),
            static_cast<std::int64_t>(std::floor((p.Longitude + span) / width))};
  }

private:
  // Degrees of longitude per column in a row: measured at the row's edge
  // nearest the equator, where its degrees are longest. 0: a single column.
  double ColumnWidth(std::int64_t row) const {
    const double south = static_cast<double>(row) * rowHeight_;
    const double north = south + rowHeight_;
    const double nearest =
        (south <= 0 && north >= 0) ? 0 : std::min(std::abs(south), std::abs(north));
    const double scale = Cos(nearest);
    return scale < 1e-6 ? 0 : side_ / (kMaxMetresPerDegree * scale);
  }

  double reach_;
  double side_;
  double rowHeight_;
};

struct Entry {
  std::int64_t Row;
  std::int64_t Column;
  std::size_t Index;

  auto Key() const { return std::tie(Row, Column, Index); }
};

} // namespace

std::vector<NearPair> FindNearEarlier(const std::vector<std::optional<GeoPoint>>& places,
                                      double reach) {
  const Cells cells(reach);
  std::vector<Entry> entries;
  entries.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!places[i])
      continue;
    const std::int64_t row = cells.Row(places[i]->Latitude);
    entries.push_back({row, cells.Column(row, places[i]->Longitude), i});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); });

  // Where each place's entry is, and where its cell's entries begin.
  std::vector<std::size_t> entryOf(places.size());
  std::vector<std::size_t> cellStart(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    entryOf[entries[k].Index] = k;
    const bool sameCell =
        k > 0 && entries[k - 1].Row == entries[k].Row && entries[k - 1].Column == entries[k].Column;
    cellStart[k] = sameCell ? cellStart[k - 1] : k;
  }
  const auto distanceTo = [&](std::size_t a, std::size_t b) {
    return Distance(*places[a], *places[b]);
  };

  std::vector<NearPair> pairs;
  for (std::size_t j = 0; j < places.size(); ++j) {
    if (!places[j])
      continue;
    const std::size_t own = entryOf[j];
    const std::size_t start = cellStart[own];
    // A cell is smaller than the reach: its earliest place (or the second,
    // when the first is the neighbour) is the answer. Only the first three
    // places of each cell go on to look around, which keeps a crowded cell
    // from being searched once per place in it.
    std::optional<NearPair> found;
    for (std::size_t k = start; k < start + 2 && k < own; ++k) {
      const std::size_t i = entries[k].Index;
      if (i + 1 == j)
        continue;
      const double metres = distanceTo(i, j);
      if (metres < reach) {
        found = NearPair{j, i, metres};
        break;
      }
    }
    if (!found) {
      const Entry& self = entries[own];
      for (std::int64_t row = self.Row - cells.RowReach(); row <= self.Row + cells.RowReach();
           ++row) {
        const auto [first, last] = cells.ColumnRange(row, *places[j]);
        const Entry low{row, first, 0};
        auto it =
            std::lower_bound(entries.begin(), entries.end(), low,
                             [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); });
        for (; it != entries.end() && it->Row == row && it->Column <= last; ++it) {
          const std::size_t i = it->Index;
          if (i + 1 >= j || (found && i >= found->Earlier))
            continue;
          const double metres = distanceTo(i, j);
          if (metres < reach)
            found = NearPair{j, i, metres};
        }
      }
    }
    if (found)
      pairs.push_back(*found);
  }
  return pairs;
}

} // namespace kx
