#pragma once

// The stop sequences of a feed's trips, grouped per route and direction.
// Used by ReadFeed only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "import/gtfs/GtfsFeed.h"

namespace kx::gtfs::detail {

struct TripInfo {
  std::string_view id; // stays valid while the patterns are built
  std::uint32_t route = 0;
  std::uint32_t direction = 0; // 0 forward, 1 reverse
};

// The rows of stop_times.txt as small numbers, in file order: per row its
// trip and its stop_sequence and stop packed as (sequence << 32) | stop.
struct StopTimes {
  std::vector<std::uint32_t> trips;
  std::vector<std::uint64_t> keys;
};

// Fills forward and reverse of feed.routes from the trips and their stop
// times (consumed). Trips without stop times are left out.
void BuildPatterns(const std::vector<TripInfo>& trips, StopTimes times, Feed& feed);

} // namespace kx::gtfs::detail
