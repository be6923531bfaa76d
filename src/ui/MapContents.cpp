#include "ui/MapContents.h"

#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"

namespace kx {

namespace {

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
  s.Number = numbered ? row + 1 : 0;
  s.Small = values.StationType == 1;
  s.Radius = values.Radius;
  s.Azimuth = values.Azimut;
  s.Capture = values.DeltaAzimut;
}

} // namespace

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

MapContent OverviewContent(const ProjectOperations& project) {
  MapContent content;
  for (std::size_t index = 0; index < project.RouteCount(); ++index) {
    const pugi::xml_node route = project.RouteAt(index);
    const int r = static_cast<int>(index);
    for (const Direction dir : {Direction::Forward, Direction::Reverse}) {
      const int d = static_cast<int>(dir);
      const std::vector<StationValues> values =
          DirectionValues(route, dir == Direction::Forward ? tag::StationsForward : tag::StationsReverse);
      for (std::size_t row = 0; row < values.size(); ++row)
        AddStation(content, values[row], r, d, static_cast<int>(row), r, false);
    }
  }
  return content;
}

std::optional<int> MapStationId(const MapContent& content, int route, Direction dir, int row) {
  for (std::size_t id = 0; id < content.Stations.size(); ++id) {
    const MapStation& s = content.Stations[id];
    if (s.Route == route && s.Direction == static_cast<int>(dir) && s.Row == row)
      return static_cast<int>(id);
  }
  return std::nullopt;
}

} // namespace kx
