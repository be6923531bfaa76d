#pragma once

// What the two maps show: the route editor's working route, and every route
// of the project. Stations without a place (no coordinates yet) are left out.

#include <optional>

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

// The id of a station on a map, or none when it is not there.
std::optional<int> MapStationId(const MapContent& content, int route, Direction dir, int row);

} // namespace kx
