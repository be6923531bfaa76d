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
  // Degrees of longitude per column in a row: measured at the row's edge
  // nearest the equator, where its degrees are longest. 0: a single column.
  double Width(std::int64_t row) const {
    const double south = static_cast<double>(row) * rowHeight_;
    const double north = south + rowHeight_;
    const double nearest =
        (south <= 0 && north >= 0) ? 0 : std::min(std::abs(south), std::abs(north));
    const double scale = Cos(nearest);
    return scale < 1e-6 ? 0 : side_ / (kMaxMetresPerDegree * scale);
  }
  static std::int64_t Column(double width, double longitude) {
    return width > 0 ? static_cast<std::int64_t>(std::floor(longitude / width)) : 0;
  }
  // How many rows away a place within reach can lie.
  std::int64_t RowReach() const {
    return static_cast<std::int64_t>(
        std::ceil(reach_ / (kMinMetresPerLatitudeDegree * rowHeight_)));
  }
  // Degrees of longitude within reach of a place at `latitude`, in any row
  // within reach; 0 near a pole, where every column is.
  double Span(double latitude) const {
    const double farthest = std::abs(latitude) + static_cast<double>(RowReach() + 1) * rowHeight_;
    const double scale = Cos(farthest);
    // 1 % to spare for the ellipsoid's curvature over a few metres.
    return scale < 1e-6 ? 0 : reach_ * 1.01 / (kMinMetresPerLongitudeDegree * scale);
  }
  // The columns of a row of `width` within `span` of `longitude`.
  static std::pair<std::int64_t, std::int64_t> ColumnRange(double width, double span,
                                                           double longitude) {
    if (span <= 0 || width <= 0)
      return {INT64_MIN, INT64_MAX};
    return {Column(width, longitude - span), Column(width, longitude + span)};
  }

private:
  double reach_;
  double side_;
  double rowHeight_;
};

// A place in the list sorted by cell, carrying what the tests of nearness
// read, so that walking a neighbourhood reads memory in order.
struct Entry {
  std::int64_t Row;
  std::int64_t Column;
  std::size_t Index;
  GeoPoint Point;
  double Cos; // of the latitude

  auto Key() const { return std::tie(Row, Column, Index); }
  bool operator<(const Entry& other) const { return Key() < other.Key(); }
};

// The entries of one row.
struct RowSpan {
  std::int64_t Row;
  double Width;
  std::size_t Begin;
  std::size_t End;
};

// The places sorted by cell, visited in that order so that every look
// around a place reads what the one before read.
class Search {
public:
  Search(const std::vector<std::optional<GeoPoint>>& places, double reach)
      : reach_(reach), cells_(reach) {
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (!places[i])
        continue;
      const std::int64_t row = cells_.Row(places[i]->Latitude);
      entries_.push_back({row, Cells::Column(cells_.Width(row), places[i]->Longitude), i,
                          *places[i], Cos(places[i]->Latitude)});
    }
    std::sort(entries_.begin(), entries_.end());
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      if (k == 0 || entries_[k - 1].Row != entries_[k].Row)
        rows_.push_back({entries_[k].Row, cells_.Width(entries_[k].Row), k, k});
      rows_.back().End = k + 1;
    }
  }

  std::vector<NearPair> Pairs() const {
    std::vector<NearPair> pairs;
    std::size_t cell = 0; // where the current entry's cell begins
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (std::size_t k = rows_[r].Begin; k < rows_[r].End; ++k) {
        if (entries_[k].Column != entries_[cell].Column || k == rows_[r].Begin)
          cell = k;
        if (const std::optional<std::size_t> i = Earlier(k, cell, r))
          pairs.push_back({entries_[k].Index, *i, 0});
      }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const NearPair& a, const NearPair& b) { return a.Later < b.Later; });
    return pairs;
  }

private:
  // The earliest place within reach of entry k but its neighbour in the
  // list; `cell` is where k's cell begins, `row` its row.
  std::optional<std::size_t> Earlier(std::size_t k, std::size_t cell, std::size_t row) const {
    const Entry& self = entries_[k];
    const std::size_t j = self.Index;
    // A cell is smaller than the reach: its earliest place (or the second,
    // when the first is the neighbour) is the answer. Only the first three
    // places of each cell go on to look around, which keeps a crowded cell
    // from being searched once per place in it.
    for (std::size_t c = cell; c < cell + 2 && c < k; ++c) {
      if (entries_[c].Index + 1 != j && Within(entries_[c], self))
        return entries_[c].Index;
    }
    // The rows within reach are the few distinct rows next to this one.
    std::size_t first = row;
    while (first > 0 && rows_[first - 1].Row >= self.Row - cells_.RowReach())
      --first;
    const double span = cells_.Span(self.Point.Latitude);
    std::optional<std::size_t> found;
    for (std::size_t r = first; r < rows_.size() && rows_[r].Row <= self.Row + cells_.RowReach();
         ++r) {
      const auto [low, high] = Cells::ColumnRange(rows_[r].Width, span, self.Point.Longitude);
      const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(rows_[r].End);
      auto it =
          std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(rows_[r].Begin), end, low,
                           [](const Entry& e, std::int64_t column) { return e.Column < column; });
      for (; it != end && it->Column <= high; ++it) {
        if (it->Index + 1 < j && (!found || it->Index < *found) && Within(*it, self))
          found = it->Index;
      }
    }
    return found;
  }

  // Flat measures that bound the geodesic distance from below and from above
  // (1 % spared) decide most pairs; only a pair near the reach asks the
  // ellipsoid. A crowded neighbourhood is passed over at the cost of a few
  // multiplications per place.
  bool Within(const Entry& a, const Entry& b) const {
    const double north = a.Point.Latitude - b.Point.Latitude;
    const double east = a.Point.Longitude - b.Point.Longitude;
    const auto squared = [&](double northScale, double eastScale) {
      return north * north * northScale * northScale + east * east * eastScale * eastScale;
    };
    const double low =
        squared(kMinMetresPerLatitudeDegree, kMinMetresPerLongitudeDegree * std::min(a.Cos, b.Cos));
    if (low * 0.98 >= reach2_)
      return false;
    const double high = squared(kMaxMetresPerDegree, kMaxMetresPerDegree * std::max(a.Cos, b.Cos));
    return high * 1.02 < reach2_ || Distance(a.Point, b.Point) < reach_;
  }

  double reach_;
  double reach2_ = reach_ * reach_;
  Cells cells_;
  std::vector<Entry> entries_;
  std::vector<RowSpan> rows_;
};

} // namespace

std::vector<NearPair> FindNearEarlier(const std::vector<std::optional<GeoPoint>>& places,
                                      double reach) {
  std::vector<NearPair> pairs = Search(places, reach).Pairs();
  for (NearPair& pair : pairs)
    pair.Metres = Distance(*places[pair.Earlier], *places[pair.Later]);
  return pairs;
}

} // namespace kx
