/*
 * Checks the geodesic zone outline, the trigger sector's edges around an azimuth, and the
 * conversion between screen offsets and compass bearings. The outline test measures each vertex
 * back with Distance and Bearing from Geodesy, so the outline and those functions must agree.
 * Bearings are in degrees clockwise from north on a screen whose Y grows downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "geo/Geodesy.h"
#include "geo/ZoneShapes.h"

namespace kx {
namespace {

TEST(ZoneOutline, EveryPointIsTheRadiusAwayClockwiseFromNorth) {
  // Includes a centre at the equator, one far north, and one 0.001° from the antimeridian, so some
  // outlines cross it.
  const GeoPoint centres[] = {{55.75222, 37.61556}, {0, 0}, {69.35, 88.2}, {43.1, 179.999}};
  for (const GeoPoint& centre : centres) {
    for (double radius : {1.0, 50.0, 1000.0, 100000.0}) {
      // Three is the fewest segments tried; 181 does not divide 360 evenly, so the vertex bearings
      // are not whole degrees.
      for (int segments : {3, 4, 64, 181}) {
        SCOPED_TRACE(testing::Message() << centre.Latitude << ", " << centre.Longitude << ": "
                                        << radius << " m in " << segments);
        const std::vector<GeoPoint> outline = ZoneOutline(centre, radius, segments);
        ASSERT_EQ(outline.size(), static_cast<std::size_t>(segments));
        for (std::size_t i = 0; i < outline.size(); ++i) {
          EXPECT_NEAR(Distance(centre, outline[i]), radius, 0.001) << i;
          // Vertex i sits at 360 × i / segments, so vertex 0 is due north; with 4 segments the
          // vertices are at 0, 90, 180 and 270.
          const double bearing = 360.0 * static_cast<double>(i) / segments;
          EXPECT_LT(BearingDifference(Bearing(centre, outline[i]), bearing), 1e-6) << i;
        }
      }
    }
  }
  const GeoPoint centre{55.75, 37.62};
  // A zero, negative or NaN radius gives no outline at all.
  for (double radius : {0.0, -50.0, std::nan("")}) {
    EXPECT_TRUE(ZoneOutline(centre, radius).empty()) << radius;
  }
  // Without a segment count, an outline has 64 vertices.
  EXPECT_EQ(ZoneOutline(centre, 50).size(), 64u);
}

// capture is the half-width of the sector in degrees; an empty edges value means the heading is
// not checked.
struct SectorCase {
  double azimuth, capture;
  std::optional<SectorEdges> edges;
};

// Helpers for the expected value: an arc with its full-circle flag off, or a full circle whose
// From and To are both zero.
SectorEdges Arc(double from, double to) { return {from, to, false}; }
SectorEdges Circle() { return {0, 0, true}; }

TEST(TriggerSector, EdgesAroundTheAzimuth) {
  // The edges are the azimuth minus and plus capture, folded into 0 to 360: 359 ± 30 gives 329 and
  // 389 − 360 = 29. A capture of 180 or more is a full circle, a capture of zero or less disables
  // the check, and an azimuth of 360 acts as 0.
  const SectorCase cases[] = {
      {0, 0, std::nullopt},      // the heading is not checked
      {90, 0, std::nullopt},
      {359, 0, std::nullopt},
      {0, -5, std::nullopt},
      {0, 30, Arc(330, 30)},
      {90, 30, Arc(60, 120)},
      {359, 30, Arc(329, 29)},
      {0, 180, Circle()},
      {90, 180, Circle()},
      {359, 180, Circle()},
      {0, 90, Arc(270, 90)},
      {359, 90, Arc(269, 89)},
      {90, 200, Circle()},
      {360, 30, Arc(330, 30)},   // an azimuth of 360 is north
      {180, 179, Arc(1, 359)},
      {10, 0.5, Arc(9.5, 10.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth << ", capture " << c.capture);
    const std::optional<SectorEdges> edges = TriggerSector(c.azimuth, c.capture);
    ASSERT_EQ(edges.has_value(), c.edges.has_value());
    if (!edges)
      continue;
    EXPECT_EQ(edges->FullCircle, c.edges->FullCircle);
    if (!edges->FullCircle) {
      EXPECT_DOUBLE_EQ(edges->From, c.edges->From);
      EXPECT_DOUBLE_EQ(edges->To, c.edges->To);
      // The azimuth lies halfway along the arc from From clockwise to To.
      EXPECT_NEAR(BearingDifference(edges->From, c.azimuth), c.capture, 1e-9);
      EXPECT_NEAR(BearingDifference(edges->To, c.azimuth), c.capture, 1e-9);
      // The clockwise span from From to To is twice the capture, taken modulo 360; for example,
      // 330 to 30 spans 60.
      EXPECT_NEAR(NormalBearing(edges->To - edges->From), NormalBearing(2 * c.capture), 1e-9);
    }
  }
}

struct OffsetCase {
  double bearing;
  ScreenPoint unit; // the step of one pixel along the bearing
};

TEST(TriggerSector, ScreenOffsetsAndBearingsRoundTrip) {
  const double s = std::sqrt(0.5);
  // North is up and the screen's Y grows downwards, so bearing 0 is 0, −1. The 359° case is
  // sin(−1°), −cos(1°), just left of straight up.
  const OffsetCase cases[] = {
      {0, {0, -1}},    // north is up
      {45, {s, -s}},
      {90, {1, 0}},    // east is right
      {180, {0, 1}},
      {270, {-1, 0}},
      {359, {std::sin(-1 * std::acos(-1.0) / 180), -std::cos(std::acos(-1.0) / 180)}},
  };
  for (const auto& c : cases) {
    for (double length : {1.0, 40.0, 0.001}) {
      SCOPED_TRACE(testing::Message() << c.bearing << " x " << length);
      const ScreenPoint step = BearingOffset(c.bearing, length);
      EXPECT_NEAR(step.X, c.unit.X * length, 1e-12 * length);
      EXPECT_NEAR(step.Y, c.unit.Y * length, 1e-12 * length);
      const double back = OffsetBearing(step.X, step.Y);
      // OffsetBearing always returns a value in the range 0 to 360, never 360 itself.
      EXPECT_GE(back, 0);
      EXPECT_LT(back, 360);
      EXPECT_LT(BearingDifference(back, c.bearing), 1e-9);
    }
  }
  // A zero offset gives 0, and straight up gives exactly 0.
  EXPECT_EQ(OffsetBearing(0, 0), 0);
  EXPECT_EQ(OffsetBearing(0, -5), 0);
  EXPECT_DOUBLE_EQ(OffsetBearing(-5, 0), 270);
  EXPECT_DOUBLE_EQ(OffsetBearing(0, 5), 180);
}

} // namespace
} // namespace kx
