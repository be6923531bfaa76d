/*
 * Turns route stations into map content. RouteContent lays out the working route's two directions
 * for the route editor's map. OverviewStations keeps the project map's stations in one vector per
 * route and, on each list change, rebuilds only the routes it touched. Each per-route vector is
 * built with route index 0 and colour 0, and Content stamps the real index, colour and group when
 * it flattens the vectors, so a move or removal costs no rebuild of the other routes. Every update
 * first checks its arguments against the project's route count and falls back to Reset when they
 * disagree.
 */
#include "ui/MapContents.h"

#include <algorithm>

#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"

namespace kx {

namespace {

// Stations for which StationPoint gives no place are dropped, so a station's id in the content is
// not its row. Group is route * 2 + direction value; for example, route 3 with direction value 1
// gives group 7. The map joins lines only between consecutive stations of the same group.
void AddStation(MapContent& content, const StationValues& values, int route, int dir, int row,
                int colour, bool numbered) {
  const std::optional<GeoPoint> place = StationPoint(values.Latitude, values.Longitude);
  if (!place)
    return;
  MapStation& s = content.Stations.emplace_back();
  s.Place = *place;
  s.Colour = colour;
  s.Group = route * 2 + dir;
  s.Route = route;
  s.Direction = dir;
  s.Row = row;
  // A numbered station shows row + 1, so the first row shows 1; 0 means the marker carries no
  // number.
  s.Number = numbered ? row + 1 : 0;
  // A StationType of 1 gives a small marker, which PaintMarker draws without a number.
  s.Small = values.StationType == 1;
  s.Radius = values.Radius;
  s.Azimuth = values.Azimut;
  s.Capture = values.DeltaAzimut;
}

} // namespace

// The other direction is added first and `onTop` second, so `onTop` is painted later and over it.
// Both directions use route 0, and each takes its direction value as its colour.
MapContent RouteContent(const RouteLists& lists, Direction onTop) {
  MapContent content;
  content.ShowZones = true;
  const Direction under = onTop == Direction::Forward ? Direction::Reverse : Direction::Forward;
  for (const Direction dir : {under, onTop}) {
    const StationList& stations = lists.Stations(dir);
    const int d = static_cast<int>(dir);
    for (std::size_t row = 0; row < stations.size(); ++row)
      AddStation(content, stations[row], 0, d, static_cast<int>(row), d, true);
  }
  return content;
}

namespace {

// One route's stations as the project map shows them (route index 0; the
// content sets the real one).
std::vector<MapStation> OverviewRoute(pugi::xml_node route) {
  MapContent one;
  for (const Direction dir : {Direction::Forward, Direction::Reverse}) {
    const int d = static_cast<int>(dir);
    const std::vector<StationValues> values =
        DirectionValues(route, dir == Direction::Forward ? tag::StationsForward : tag::StationsReverse);
    // Colour 0 and no numbers here. Content sets the route's real colour when it flattens.
    for (std::size_t row = 0; row < values.size(); ++row)
      AddStation(one, values[row], 0, d, static_cast<int>(row), 0, false);
  }
  return std::move(one.Stations);
}

} // namespace

// Builds the project map's content in one pass, without keeping the per-route cache.
MapContent OverviewContent(const ProjectOperations& project) {
  OverviewStations stations;
  stations.Reset(project);
  return stations.Content();
}

void OverviewStations::Reset(const ProjectOperations& project) {
  routes_.clear();
  routes_.reserve(project.RouteCount());
  for (std::size_t index = 0; index < project.RouteCount(); ++index)
    routes_.push_back(OverviewRoute(project.RouteAt(index)));
}

// The insertion point must lie in [0, size], and size plus count must equal the project's new
// count. For example, with 5 routes cached, inserting 2 at 5 requires the project to hold 7.
void OverviewStations::Inserted(const ProjectOperations& project, int first, int count) {
  if (first < 0 || count < 0 || static_cast<std::size_t>(first) > routes_.size() ||
      routes_.size() + static_cast<std::size_t>(count) != project.RouteCount())
    return Reset(project);
  for (int i = 0; i < count; ++i)
    routes_.insert(routes_.begin() + first + i,
                   OverviewRoute(project.RouteAt(static_cast<std::size_t>(first + i))));
}

// The removed range must lie inside the cache, and what remains must match the project's count.
void OverviewStations::Removed(const ProjectOperations& project, int first, int count) {
  if (first < 0 || count < 0 || static_cast<std::size_t>(first + count) > routes_.size() ||
      routes_.size() - static_cast<std::size_t>(count) != project.RouteCount())
    return Reset(project);
  routes_.erase(routes_.begin() + first, routes_.begin() + first + count);
}

// `to` is the route's final index after its removal, not Qt's destination row; the caller converts
// it. The route's vector is moved out, erased, then inserted, so no route is reread.
void OverviewStations::Moved(const ProjectOperations& project, int from, int to) {
  const int size = static_cast<int>(routes_.size());
  if (from < 0 || to < 0 || from >= size || to >= size || routes_.size() != project.RouteCount())
    return Reset(project);
  std::vector<MapStation> moving = std::move(routes_[static_cast<std::size_t>(from)]);
  routes_.erase(routes_.begin() + from);
  routes_.insert(routes_.begin() + to, std::move(moving));
}

// `first` is clamped to 0 and the loop stops at the cache's end. Only the rows in range are
// reread.
void OverviewStations::Changed(const ProjectOperations& project, int first, int last) {
  if (routes_.size() != project.RouteCount())
    return Reset(project);
  for (int i = std::max(first, 0); i <= last && static_cast<std::size_t>(i) < routes_.size(); ++i)
    routes_[static_cast<std::size_t>(i)] = OverviewRoute(project.RouteAt(static_cast<std::size_t>(i)));
}

// Reserves the total once, then copies each station and sets its Route, Colour and Group from the
// route's current position, so these follow inserts and moves.
MapContent OverviewStations::Content() const {
  MapContent content;
  std::size_t total = 0;
  for (const std::vector<MapStation>& route : routes_)
    total += route.size();
  content.Stations.reserve(total);
  for (std::size_t r = 0; r < routes_.size(); ++r) {
    const int index = static_cast<int>(r);
    for (MapStation s : routes_[r]) {
      s.Route = index;
      s.Colour = index;
      s.Group = index * 2 + s.Direction;
      content.Stations.push_back(s);
    }
  }
  return content;
}

// Returns the first id matching route, direction and row, by a linear scan.
std::optional<int> MapStationId(const MapContent& content, int route, Direction dir, int row) {
  for (std::size_t id = 0; id < content.Stations.size(); ++id) {
    const MapStation& s = content.Stations[id];
    if (s.Route == route && s.Direction == static_cast<int>(dir) && s.Row == row)
      return static_cast<int>(id);
  }
  return std::nullopt;
}

} // namespace kx
