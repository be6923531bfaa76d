#pragma once

// A feed built in memory for the import tests: five routes over a few stops.

#include "import/gtfs/GtfsFeed.h"

namespace kx::gtfs::test {

// Four stops on a square of about 1.1 km near 55° N 37° E, a parent
// station holding two of them, and one stop south of the equator.
inline Feed SmallFeed() {
  Feed feed;
  feed.stops = {
      {"A", "Вокзал", 55.0, 37.0, ""},
      {"B", "Рынок, центр", 55.01, 37.0, "P"},          // north of A
      {"C", "Парк", 55.01, 37.017, ""},                  // east of B
      {"D", "Школа", 55.0, 37.017, ""},                  // south of C
      {"B2", "Рынок, другая сторона", 55.0101, 37.0, "P"},
      {"S", "Юг", -33.86882, 151.20929, ""},
  };
  const auto direction = [](std::vector<std::uint32_t> stops, std::uint32_t trips) {
    Direction d;
    d.trips = trips;
    d.patterns.push_back({std::move(stops), trips, "t1"});
    return d;
  };
  Route line{"R1", "12а", "Вокзал — Школа", direction({0, 1, 2, 3}, 5), direction({3, 2, 1, 0}, 4)};
  Route ring{"R2", "7", "", direction({1, 2, 3, 0, 4}, 3), {}};
  Route named{"R3", "Red", "Красная линия", direction({0, 1}, 1), {}};
  Route south{"R4", "9", "", direction({0, 5}, 1), {}};
  Route empty{"R5", "10", "", {}, {}};
  feed.routes = {line, ring, named, south, empty};
  return feed;
}

} // namespace kx::gtfs::test
