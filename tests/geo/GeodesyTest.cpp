/*
 * Checks distance, initial bearing and destination on the ellipsoid, the wrapping of bearings, and
 * the packed coordinate form, in which an int32 holds degrees times 100000 plus thousandths of a
 * minute, so 5545349 is 55° 45.349'. Destination is tested as the inverse of Distance and Bearing,
 * and PackedCoordinate as the inverse of PackedDegrees over valid values. StationPoint turns a
 * stored pair into a place only when both halves are valid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "geo/Geodesy.h"
#include "geo/GeoPoint.h"

namespace kx {
namespace {

struct DistanceCase {
  GeoPoint a, b;
  double metres, tolerance;
};

TEST(Geodesy, DistancesOnTheEllipsoid) {
  // A degree of latitude is longer near the pole than at the equator, 111693.8649 m against
  // 110574.3886 m; along the equator a degree is 6378137 m times π/180, and the antimeridian pair
  // is one degree apart the short way.
  const DistanceCase cases[] = {
      {{0, 0}, {1, 0}, 110574.3886, 1e-3},         // a degree of latitude at the equator
      {{0, 0}, {0, 1}, 6378137 * 0.017453292519943295, 1e-6}, // a degree along the equator
      {{89, 0}, {90, 0}, 111693.8649, 1e-3},        // a degree of latitude at the pole
      {{55.75, 37.62}, {55.75, 37.62}, 0, 0},
      {{0, 179.5}, {0, -179.5}, 6378137 * 0.017453292519943295, 1e-6}, // across the antimeridian
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.Latitude << ", " << c.a.Longitude << " -> "
                                    << c.b.Latitude << ", " << c.b.Longitude);
    EXPECT_NEAR(Distance(c.a, c.b), c.metres, c.tolerance);
    // Swapping the ends must give the same distance.
    EXPECT_NEAR(Distance(c.b, c.a), c.metres, c.tolerance);
  }
}

struct BearingCase {
  GeoPoint from, to;
  double bearing;
};

TEST(Geodesy, BearingsOfTheFourDirections) {
  // Bearings are degrees clockwise from north within [0, 360); coincident points give 0, and
  // crossing the antimeridian eastward gives 90, not 270.
  const BearingCase cases[] = {
      {{0, 0}, {1, 0}, 0},
      {{0, 0}, {0, 1}, 90},
      {{0, 0}, {-1, 0}, 180},
      {{0, 0}, {0, -1}, 270},
      {{55.75, 37.62}, {55.76, 37.62}, 0},
      {{55.75, 37.62}, {55.74, 37.62}, 180},
      {{0, 179.9}, {0, -179.9}, 90}, // east across the antimeridian
      {{55.75, 37.62}, {55.75, 37.62}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.Latitude << ", " << c.from.Longitude << " -> "
                                    << c.to.Latitude << ", " << c.to.Longitude);
    const double b = Bearing(c.from, c.to);
    EXPECT_GE(b, 0);
    EXPECT_LT(b, 360);
    EXPECT_NEAR(b, c.bearing, 1e-9);
  }
}

TEST(Geodesy, DestinationIsReachedBackByDistanceAndBearing) {
  // Includes a start near the antimeridian, where 300 km eastward crosses it, and one just off the
  // origin.
  const GeoPoint starts[] = {{0, 0}, {55.75222, 37.61556}, {69.35, 88.2}, {43.1, 179.99}, {0.001, 0.001}};
  for (const GeoPoint& start : starts) {
    for (double bearing : {0.0, 45.0, 90.0, 180.0, 270.0, 359.5, 0.25}) {
      for (double metres : {1.0, 50.0, 12345.6, 300000.0}) {
        SCOPED_TRACE(testing::Message() << start.Latitude << ", " << start.Longitude << ", bearing "
                                        << bearing << ", " << metres << " m");
        const GeoPoint to = Destination(start, bearing, metres);
        EXPECT_NEAR(Distance(start, to), metres, 1e-6);
        // BearingDifference is used so that 359.5 and a result just past 0 compare as close.
        EXPECT_LT(BearingDifference(Bearing(start, to), bearing), 1e-7);
      }
    }
  }
  // Zero distance must return the start exactly, not merely nearby.
  EXPECT_EQ(Destination({55.75, 37.62}, 123, 0), (GeoPoint{55.75, 37.62}));
}

struct Angles {
  double a, b, expected;
};

TEST(Geodesy, BearingsWrapAroundTheCircle) {
  // The difference is the smaller arc between two bearings, from 0 to 180, for any inputs,
  // negative ones and values past 360 included: 720 against 1 gives 1.
  const Angles differences[] = {
      {10, 350, 20}, {350, 10, 20}, {0, 180, 180}, {180, 0, 180}, {90, 90, 0},  {-10, 10, 20},
      {720, 1, 1},   {0, 359.5, 0.5}, {359, 0, 1}, {0, 360, 0},   {270, 90, 180}, {45, -45, 90},
  };
  for (const auto& c : differences) {
    EXPECT_DOUBLE_EQ(BearingDifference(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
  // NormalBearing folds any angle into [0, 360): -720.5 plus 2 × 360 is -0.5, which becomes 359.5.
  const Angles normal[] = {
      {-10, 0, 350}, {370, 0, 10}, {360, 0, 0},     {0, 0, 0},        {720, 0, 0},
      {-360, 0, 0},  {359.5, 0, 359.5}, {-720.5, 0, 359.5}, {1e-300, 0, 1e-300},
      {-1e-20, 0, 0}, // too close below 0 to be told from 360
  };
  for (const auto& c : normal) {
    const double b = NormalBearing(c.a);
    EXPECT_DOUBLE_EQ(b, c.expected) << c.a;
    EXPECT_GE(b, 0) << c.a;
    EXPECT_LT(b, 360) << c.a;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN and infinity have no true bearing; only the range is required.
  for (double wild : {nan, std::numeric_limits<double>::infinity()}) {
    const double b = NormalBearing(wild);
    EXPECT_TRUE(b >= 0 && b < 360) << wild;
  }
}

struct PackedCase {
  double degrees;
  std::int32_t packed;
};

TEST(PackedCoordinates, DegreesAndTheStoredForm) {
  // PackedDegrees splits at 100000: 5545349 is 55 degrees plus 45349 thousandths of a minute;
  // 18059999 is read as well, though it lies beyond 180 degrees.
  EXPECT_DOUBLE_EQ(PackedDegrees(5545349), 55 + 45.349 / 60);
  EXPECT_DOUBLE_EQ(PackedDegrees(5512005), 55 + 12.005 / 60);
  EXPECT_DOUBLE_EQ(PackedDegrees(9000000), 90);
  EXPECT_DOUBLE_EQ(PackedDegrees(18059999), 180 + 59.999 / 60);
  EXPECT_DOUBLE_EQ(PackedDegrees(999), 0.999 / 60);
  EXPECT_DOUBLE_EQ(PackedDegrees(0), 0);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // PackedCoordinate rounds to the nearest thousandth of a minute and carries into the degrees:
  // 55.99999999° is 55° 59.9999994', which rounds to 60.000' and becomes 5600000. 12.0004' rounds
  // down and 12.0006' up; negative, NaN and infinite inputs give 0.
  const PackedCase cases[] = {
      {55 + 45.349 / 60, 5545349},
      {37.6, 3736000},
      {55.99999999, 5600000},           // 59,9999994' rounds up into the next degree
      {55 + 59.9996 / 60, 5600000},     // so does 59,9996'
      {55 + 59.9994 / 60, 5559999},     // but 59,9994' stays
      {55 + 12.0004 / 60, 5512000},
      {55 + 12.0006 / 60, 5512001},
      {89.99999999, 9000000},
      {179.999999, 18000000},
      {90, 9000000},
      {180, 18000000},
      {1e-5, 1},                        // 0,0006' is a thousandth
      {1e-6, 0},
      {0, 0},
      {-0.5, 0},
      {-55.75, 0},
      {nan, 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackedCoordinate(c.degrees), c.packed) << c.degrees;
  }
  // Every stored value comes back unchanged through degrees.
  for (std::int32_t degrees : {0, 1, 37, 55, 89, 90, 179, 180}) {
    for (std::int32_t minutes : {0, 1, 999, 1000, 29999, 30000, 45349, 59000, 59998, 59999}) {
      // minutes counts thousandths of a minute, so 59999 is the largest value that comes back
      // unchanged.
      const std::int32_t packed = degrees * 100000 + minutes;
      EXPECT_EQ(PackedCoordinate(PackedDegrees(packed)), packed) << packed;
    }
  }
}

struct StationCase {
  std::int32_t latitude, longitude;
  std::optional<GeoPoint> point;
};

TEST(PackedCoordinates, StationPointIsOnlyARealPlace) {
  // A pair is a place only when both halves are non-negative, the minute part is below 60000,
  // latitude is at most 90° 00.000' and longitude at most 180° 00.000'; one zero half alone is
  // still a place.
  const StationCase cases[] = {
      {0, 0, std::nullopt}, // a new station has no place yet
      {5545349, 3736000, GeoPoint{55 + 45.349 / 60, 37.6}},
      {0, 3736000, GeoPoint{0, 37.6}},
      {5545349, 0, GeoPoint{55 + 45.349 / 60, 0}},
      {-1, 3736000, std::nullopt},
      {5545349, -3736000, std::nullopt},
      {-5545349, -3736000, std::nullopt},
      {5560000, 3736000, std::nullopt}, // 60 minutes
      {5599999, 3736000, std::nullopt},
      {5545349, 3760500, std::nullopt},
      {5559999, 3759999, GeoPoint{55 + 59.999 / 60, 37 + 59.999 / 60}},
      {9000000, 3736000, GeoPoint{90, 37.6}},
      {9000001, 3736000, std::nullopt}, // 90° 00,001'
      {9059999, 3736000, std::nullopt},
      {9100000, 3736000, std::nullopt},
      {5545349, 18000000, GeoPoint{55 + 45.349 / 60, 180}},
      {5545349, 18000001, std::nullopt},
      {5545349, 18100000, std::nullopt},
      {std::numeric_limits<std::int32_t>::max(), 3736000, std::nullopt},
      {5545349, std::numeric_limits<std::int32_t>::min(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
    const std::optional<GeoPoint> p = StationPoint(c.latitude, c.longitude);
    // ASSERT ends the case on a mismatch, so an empty optional is never read below.
    ASSERT_EQ(p.has_value(), c.point.has_value());
    if (p) {
      EXPECT_DOUBLE_EQ(p->Latitude, c.point->Latitude);
      EXPECT_DOUBLE_EQ(p->Longitude, c.point->Longitude);
    }
  }
}

} // namespace
} // namespace kx
