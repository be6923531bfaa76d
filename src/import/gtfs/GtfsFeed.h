#pragma once

// A GTFS feed (a zip of CSV files, or a folder of them) read into what an
// import of its routes needs: the stops, the routes, and per route and
// direction the stop sequences its trips follow, with how many trips follow
// each. Stop times are streamed: no file is ever held whole as text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::gtfs {

struct Stop {
  std::string id;
  std::string name;
  double latitude = 0.0;  // degrees, as the feed states them (may be negative)
  double longitude = 0.0;
  std::string parentStation; // stop_id of its parent station, or empty
};

// One stop sequence of a direction and the trips that follow it.
struct Pattern {
  std::vector<std::uint32_t> stops; // indexes into Feed::stops, in stop_sequence order
  std::uint32_t trips = 0;
  std::string firstTripId; // the smallest trip_id following it (byte order)
};

struct Direction {
  std::uint32_t trips = 0;       // trips of the route in this direction (with stop times)
  std::vector<Pattern> patterns; // the representative one first, then by trips, most first
  // The representative stop sequence: the one most trips follow; ties: the
  // longer, then the one with the smallest trip_id. Empty without trips.
  const std::vector<std::uint32_t>& Representative() const;
};

struct Route {
  std::string id;
  std::string shortName;
  std::string longName;
  // direction_id 0, or every trip when the feed has no direction_id column.
  Direction forward;
  Direction reverse; // direction_id 1; never filled without the column
};

struct Feed {
  // Every stop of stops.txt in its order, but generic nodes and boarding
  // areas given without coordinates (no trip stops at them).
  std::vector<Stop> stops;
  std::vector<Route> routes; // in the order of routes.txt
  bool hasDirectionIds = false;
};

// What went wrong, in the session's language, naming the file and line:
// "stop_times.txt:1234: stop_id «X» не найден в stops.txt".
struct FeedError {
  std::string message;
};

struct FeedRead {
  std::optional<Feed> feed; // none on any error
  FeedError error;
};

// Reads the feed at `path`: a .zip file (any name) or a folder holding
// stops.txt, routes.txt, trips.txt and stop_times.txt.
FeedRead ReadFeed(const std::string& path);

} // namespace kx::gtfs
