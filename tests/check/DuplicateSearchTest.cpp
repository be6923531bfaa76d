/*
 * Checks FindNearEarlier. For each place it reports one earlier place that is strictly closer than
 * the reach and is not the immediately preceding place. The first test pins edge cases with
 * hand-built lists. The second compares the search with a brute all-pairs scan over random points
 * at several latitudes, up to near the pole. The third floods one spot to confirm that each
 * station yields exactly one pair. Places without coordinates are std::nullopt and never take part
 * in a pair.
 */
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "check/DuplicateSearch.h"
#include "geo/Geodesy.h"

namespace kx {
namespace {

using Places = std::vector<std::optional<GeoPoint>>;

// Keeps only the later index of each pair, so each expectation is the list of stations that got a
// finding, in the order the search returns them.
std::vector<std::size_t> Later(const std::vector<NearPair>& pairs) {
  std::vector<std::size_t> out;
  for (const NearPair& p : pairs)
    out.push_back(p.Later);
  return out;
}

// Most cases put the candidate at index 2 and a point 500 m east at index 1, so only the
// comparison with the place two back can match.
TEST(DuplicateSearch, ReachIsStrictAndNeighboursDoNotCount) {
  const GeoPoint a{55.75, 37.6};
  const GeoPoint far = Destination(a, 90, 500);
  struct Case {
    const char* name;
    Places places;
    std::vector<std::size_t> later;
  };
  // The 9.999 m and 10.001 m cases bracket a reach of 10 m, showing that the comparison is
  // strictly below it. The pole case puts two points 90° of longitude apart that are still within
  // reach.
  const std::vector<Case> cases = {
      {"9.999 m two back", {a, far, Destination(a, 10, 9.999)}, {2}},
      {"10.001 m two back", {a, far, Destination(a, 10, 10.001)}, {}},
      {"the station right before", {a, Destination(a, 0, 1)}, {}},
      {"a place without coordinates between", {a, std::nullopt, a}, {2}},
      {"south-west at 60° north", {GeoPoint{60, 30}, far, Destination({60, 30}, 225, 9)}, {2}},
      {"near the pole", {GeoPoint{89.99999, 10}, far, GeoPoint{89.99999, 100}}, {2}},
  };
  for (const Case& c : cases) {
    const std::vector<NearPair> pairs = FindNearEarlier(c.places, 10);
    EXPECT_EQ(Later(pairs), c.later) << c.name;
    for (const NearPair& p : pairs)
      EXPECT_LT(p.Metres, 10) << c.name;
  }
}

// The cells find exactly the places an all-pairs search finds, at every
// latitude, with a pair of each that is really within reach.
TEST(DuplicateSearch, FindsWhatComparingAllPairsFinds) {
  // The fixed seed makes every run draw the same places, so a failure reproduces.
  std::mt19937 rng(7);
  for (double latitude : {0.0, 45.0, 55.75, 70.0, 85.0, 89.9995}) {
    std::uniform_real_distribution<double> bearing(0, 360), metres(0, 80);
    const GeoPoint centre{latitude, 37.6};
    Places places;
    // Every 50th place (indices 7, 57, …) has no coordinates. The rest lie within 80 m of the
    // centre, so many fall within 10 m of each other.
    for (int i = 0; i < 600; ++i)
      places.push_back(i % 50 == 7 ? std::nullopt
                                   : std::optional(Destination(centre, bearing(rng), metres(rng))));
    std::vector<std::size_t> expected;
    for (std::size_t j = 0; j < places.size(); ++j) {
      // The reference scan checks indices 0 to j-2 for each place that has coordinates, and
      // records j once, at the first earlier place under 10 m.
      for (std::size_t i = 0; places[j] && i + 1 < j; ++i) {
        if (places[i] && Distance(*places[i], *places[j]) < 10) {
          expected.push_back(j);
          break;
        }
      }
    }
    const std::vector<NearPair> pairs = FindNearEarlier(places, 10);
    EXPECT_EQ(Later(pairs), expected) << latitude;
    // Rules out a vacuous pass: with 600 points in an 80 m disc, more than 50 stations must have a
    // near earlier one.
    EXPECT_GT(expected.size(), 50u) << latitude;
    for (const NearPair& p : pairs) {
      // The immediately preceding station must never be the one named.
      EXPECT_LT(p.Earlier + 1, p.Later);
      EXPECT_NEAR(p.Metres, Distance(*places[p.Earlier], *places[p.Later]), 1e-9);
      EXPECT_LT(p.Metres, 10);
    }
  }
}

// Many stations on one spot (a depot entered again and again) each get one
// finding, naming the first of them.
TEST(DuplicateSearch, ACrowdOnOneSpotGivesOnePairPerStation) {
  const GeoPoint depot{55.75, 37.6};
  // 5000 copies of one point: every index from 2 on has a match, giving 4998 pairs. The last pair
  // names index 0 as its earlier place.
  const Places places(5000, depot);
  const std::vector<NearPair> pairs = FindNearEarlier(places, 10);
  ASSERT_EQ(pairs.size(), places.size() - 2);
  EXPECT_EQ(pairs.front().Later, 2u);
  EXPECT_EQ(pairs.back().Earlier, 0u);
}

} // namespace
} // namespace kx
