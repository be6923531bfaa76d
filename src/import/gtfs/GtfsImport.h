#pragma once

// Project routes made from the routes of a GTFS feed: both directions of
// stations, named and placed, each station's zone pointing along the travel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "import/gtfs/GtfsFeed.h"

namespace kx::gtfs {

struct ImportOptions {
  std::int32_t radius = 50;  // every station's zone
  std::int32_t capture = 45; // every station's capture angle
};

struct ImportResult {
  // One document per imported route, its root element the route, in the
  // order the routes were asked for.
  std::vector<std::unique_ptr<pugi::xml_document>> routes;
  // Routes imported with something the user should know (a number that does
  // not fit the device's label).
  std::vector<std::string> warnings;
  // Routes not imported, and why (a stop the device cannot place, no trips).
  std::vector<std::string> refusals;
};

// The feed's routes with the given route_ids, made into project routes.
// A route_id the feed does not hold is refused. Nothing half-made is given:
// a route is either whole or refused.
ImportResult ImportRoutes(const Feed& feed, const std::vector<std::string>& routeIds,
                          const ImportOptions& options = {});

// "Вокзал — Парк": a route's name when the feed gives no long name.
std::string EndsName(const Feed& feed, const std::vector<std::uint32_t>& stops);

// The text a person knows a feed route by: its short name, else its long
// name, else its route_id.
std::string RouteLabel(const Route& route);

} // namespace kx::gtfs
