#pragma once

// What the two maps show: the route editor's working route, and every route
// of the project. Stations without a place (no coordinates yet) are left out.

#include <optional>
#include <vector>

#include "project/RouteLists.h"
#include "ui/MapView.h"

namespace kx {

class ProjectOperations;

// Both directions of the working route: forward in colour 0, reverse in
// colour 1, each direction joined in order, zones and sectors shown. The
// stations of `onTop` come last, so that they are drawn over the others.
MapContent RouteContent(const RouteLists& lists, Direction onTop = Direction::Forward);

// Every route's stations, a colour per route, markers only.
MapContent OverviewContent(const ProjectOperations& project);

// The project map's stations route by route, kept in step with the route
// list one route at a time, so that a change of one route costs that route.
class OverviewStations {
public:
  // Every route anew.
  void Reset(const ProjectOperations& project);
  // Routes [first, first + count) were added, removed or changed; one moved
  // from `from` to `to`. Anything that leaves the count unlike the project's
  // reads everything anew.
  void Inserted(const ProjectOperations& project, int first, int count);
  void Removed(const ProjectOperations& project, int first, int count);
  void Moved(const ProjectOperations& project, int from, int to);
  void Changed(const ProjectOperations& project, int first, int last);
  // The map's content: route indexes, groups and colours as the routes stand now.
  MapContent Content() const;

private:
  std::vector<std::vector<MapStation>> routes_;
};

// The id of a station on a map, or none when it is not there.
std::optional<int> MapStationId(const MapContent& content, int route, Direction dir, int row);

} // namespace kx
