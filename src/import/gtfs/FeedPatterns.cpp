/*
 * Groups a GTFS feed's trips into stop patterns per route and direction. SortByTrip lays the
 * stop-time rows out as one contiguous stop list per trip, ordered by stop_sequence. BuildPatterns
 * keys a hash map on the route-and-direction group together with a trip's stop list, so trips
 * sharing both collapse into one Found entry. It then writes one Pattern per entry into the
 * route's forward or reverse direction and sorts each direction's patterns.
 */
#include "import/gtfs/FeedPatterns.h"

#include <algorithm>
#include <unordered_map>

namespace kx::gtfs::detail {
namespace {

// The stop indexes of every trip, one trip after another.
struct TripStops {
  std::vector<std::uint32_t> stops;
  std::vector<std::size_t> start; // trip t: stops[start[t], start[t + 1])

  std::size_t Length(std::uint32_t trip) const { return start[trip + 1] - start[trip]; }
  const std::uint32_t* Begin(std::uint32_t trip) const { return stops.data() + start[trip]; }
};

// Sorts the stop times by trip (counting sort) and within a trip by
// stop_sequence, the order the feed states; equal sequences by stop.
TripStops SortByTrip(std::size_t tripCount, StopTimes times) {
  TripStops out;
  out.start.assign(tripCount + 1, 0);
  // Counting sort: each trip's rows are counted into start[trip + 1], then a prefix sum makes
  // start[t] the first slot of trip t. For example, counts 2, 0, 3 give start 0, 2, 2, 5.
  for (const std::uint32_t trip : times.trips)
    ++out.start[trip + 1];
  for (std::size_t t = 0; t < tripCount; ++t)
    out.start[t + 1] += out.start[t];
  std::vector<std::uint64_t> sorted(times.keys.size());
  {
    // next holds each trip's write cursor; filling in file order keeps rows of one trip in their
    // file order.
    std::vector<std::size_t> next(out.start.begin(), out.start.end() - 1);
    for (std::size_t i = 0; i < times.keys.size(); ++i)
      sorted[next[times.trips[i]]++] = times.keys[i];
  }
  // times was taken by value, so this releases its storage once the rows are copied.
  times = StopTimes();
  out.stops.resize(sorted.size());
  for (std::size_t t = 0; t < tripCount; ++t) {
    const auto first = sorted.begin() + static_cast<std::ptrdiff_t>(out.start[t]);
    const auto last = sorted.begin() + static_cast<std::ptrdiff_t>(out.start[t + 1]);
    // The sequence sits in the high 32 bits, so sorting the packed keys orders by stop_sequence,
    // then by stop. Trips already in order skip the sort.
    if (!std::is_sorted(first, last))
      std::sort(first, last);
  }
  for (std::size_t i = 0; i < sorted.size(); ++i)
    out.stops[i] = static_cast<std::uint32_t>(sorted[i] & 0xFFFFFFFFu);
  return out;
}

// A pattern while it is being found: its route and direction, a trip that
// follows it, how many do and the smallest trip_id among them.
struct Found {
  std::uint32_t group = 0; // route * 2 + direction
  std::uint32_t trip = 0;
  std::uint32_t trips = 0;
  std::string_view firstTripId;
};

struct PatternKey {
  std::uint32_t group;
  std::uint32_t trip;
};

struct KeyHash {
  const TripStops* stops;
  std::size_t operator()(const PatternKey& key) const noexcept {
    // The hash mixes the group with every stop of the key's trip, read through the TripStops
    // pointer, so the map may only be used while that TripStops lives.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ key.group;
    const std::uint32_t* begin = stops->Begin(key.trip);
    for (std::size_t i = 0, n = stops->Length(key.trip); i < n; ++i)
      hash = (hash ^ begin[i]) * 0x100000001B3ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

struct KeyEqual {
  const TripStops* stops;
  bool operator()(const PatternKey& a, const PatternKey& b) const noexcept {
    return a.group == b.group && std::equal(stops->Begin(a.trip), stops->Begin(a.trip) + stops->Length(a.trip),
                                            stops->Begin(b.trip), stops->Begin(b.trip) + stops->Length(b.trip));
  }
};

} // namespace

void BuildPatterns(const std::vector<TripInfo>& trips, StopTimes times, Feed& feed) {
  const TripStops stops = SortByTrip(trips.size(), std::move(times));
  std::vector<Found> found;
  std::unordered_map<PatternKey, std::uint32_t, KeyHash, KeyEqual> index(
      1024, KeyHash{&stops}, KeyEqual{&stops});
  for (std::uint32_t t = 0; t < trips.size(); ++t) {
    // A trip without stop times adds no pattern, and its trip is counted in no direction.
    if (stops.Length(t) == 0)
      continue;
    // The key refers to trip t itself; the first trip seen with a sequence is the one its
    // pattern's stops are later copied from.
    const PatternKey key{trips[t].route * 2 + trips[t].direction, t};
    const auto [it, added] = index.emplace(key, static_cast<std::uint32_t>(found.size()));
    if (added) {
      found.push_back(Found{key.group, t, 1, trips[t].id});
      continue;
    }
    Found& pattern = found[it->second];
    ++pattern.trips;
    // string_view comparison is by characters, so "10" counts as smaller than "9".
    pattern.firstTripId = std::min(pattern.firstTripId, trips[t].id);
  }
  for (const Found& pattern : found) {
    // group / 2 gives the route index back and group % 2 the direction, so feed.routes must
    // already hold every route index the trips name.
    Route& route = feed.routes[pattern.group / 2];
    Direction& direction = pattern.group % 2 ? route.reverse : route.forward;
    direction.trips += pattern.trips;
    const std::uint32_t* begin = stops.Begin(pattern.trip);
    direction.patterns.push_back(
        Pattern{std::vector<std::uint32_t>(begin, begin + stops.Length(pattern.trip)), pattern.trips,
                std::string(pattern.firstTripId)});
  }
  // The representative first: most trips, then the longer, then the smallest trip_id.
  const auto before = [](const Pattern& a, const Pattern& b) {
    // For example, patterns with 5, 5 and 3 trips put the two with 5 first, the one with more
    // stops ahead.
    if (a.trips != b.trips)
      return a.trips > b.trips;
    if (a.stops.size() != b.stops.size())
      return a.stops.size() > b.stops.size();
    return a.firstTripId < b.firstTripId;
  };
  for (Route& route : feed.routes)
    for (Direction* direction : {&route.forward, &route.reverse})
      std::sort(direction->patterns.begin(), direction->patterns.end(), before);
}

} // namespace kx::gtfs::detail
