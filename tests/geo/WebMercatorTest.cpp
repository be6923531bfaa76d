/*
 * Checks the projection from latitude and longitude onto the square world plane and back, the
 * clamping at the cut-off latitude and at the antimeridian, the metres-per-pixel scale, and the
 * pixel radius of a circular zone. The scale and zone tests are tied to Viewport and Geodesy: a
 * zone's pixel radius must match the screen distance to geodesic destination points on a real
 * view. The plane spans 0 to kTileSize on each axis; {0, 180} lands at X 256.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geo/Geodesy.h"
#include "geo/WebMercator.h"
#include "geo/ZoneShapes.h"

namespace kx {
namespace {

TEST(WebMercator, UnprojectGivesBackTheProjectedPoint) {
  // All of these latitudes lie inside the cut-off of about 85.0511, so projecting and then
  // unprojecting must return them within 1e-9.
  const double latitudes[] = {0, 55, -55, 85, -85, 55.75222, 0.000001};
  const double longitudes[] = {-180, 0, 37.6, 179.9, -0.000001, 37.61556};
  for (double lat : latitudes) {
    for (double lon : longitudes) {
      SCOPED_TRACE(testing::Message() << lat << ", " << lon);
      const PlanePoint p = Project({lat, lon});
      EXPECT_GE(p.X, 0);
      EXPECT_LE(p.X, kTileSize);
      EXPECT_GE(p.Y, 0);
      EXPECT_LE(p.Y, kTileSize);
      const GeoPoint back = Unproject(p);
      EXPECT_NEAR(back.Latitude, lat, 1e-9);
      EXPECT_NEAR(back.Longitude, lon, 1e-9);
    }
  }
}

struct KnownProjection {
  GeoPoint point;
  double x, y;
};

TEST(WebMercator, KnownPointsAndTheCutOffLatitudes) {
  // Longitude maps linearly to X and north is Y 0. For example, {89.9, 37.6} is clamped to the top
  // edge and lands at X 128 + 37.6 / 360 × 256 ≈ 154.74. Latitudes past the cut-off, including
  // 1000 and the infinities, clamp to Y 0 or Y 256, and longitudes past ±180 clamp to the sides
  // rather than wrapping.
  const KnownProjection cases[] = {
      {{0, 0}, 128, 128},
      {{0, 90}, 192, 128},
      {{0, -90}, 64, 128},
      {{0, 180}, 256, 128},
      {{0, -180}, 0, 128},
      {{kMercatorMaxLatitude, -180}, 0, 0},
      {{-kMercatorMaxLatitude, 180}, 256, 256},
      // Beyond the cut-off the point sits on the world's top or bottom edge.
      {{85.06, 0}, 128, 0},
      {{89.9, 37.6}, 128 + 37.6 / 360 * 256, 0},
      {{90, 0}, 128, 0},
      {{-85.06, 0}, 128, 256},
      {{-90, 0}, 128, 256},
      {{1000, 0}, 128, 0},
      {{std::numeric_limits<double>::infinity(), 0}, 128, 0},
      {{-std::numeric_limits<double>::infinity(), 0}, 128, 256},
      // Longitudes beyond the antimeridian stay on the world's sides.
      {{0, 200}, 256, 128},
      {{0, -540}, 0, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.Latitude << ", " << c.point.Longitude);
    const PlanePoint p = Project(c.point);
    EXPECT_NEAR(p.X, c.x, 1e-9);
    EXPECT_NEAR(p.Y, c.y, 1e-9);
  }
  // The world's top and bottom edges are the cut-off latitudes.
  EXPECT_NEAR(Unproject({128, 0}).Latitude, kMercatorMaxLatitude, 1e-9);
  EXPECT_NEAR(Unproject({128, 256}).Latitude, -kMercatorMaxLatitude, 1e-9);
  EXPECT_NEAR(kMercatorMaxLatitude, 85.0511, 1e-4);
}

struct ScaleCase {
  double latitude, zoom, metres;
};

TEST(WebMercator, MetresPerPixelFollowsLatitudeAndZoom) {
  // The scale at the equator at zoom 0 is 156543.03… metres per pixel. It halves with each zoom
  // level (zoom 17 divides it by 2^17 = 131072) and shrinks with the cosine of latitude: cos 60°
  // gives a half and cos 55° ≈ 0.5735764. At 89° the cosine of the cut-off latitude is used, so
  // latitudes are clamped before scaling.
  const ScaleCase cases[] = {
      {0, 0, 156543.03392804097},
      {0, 1, 78271.516964020485},
      {0, 17, 156543.03392804097 / 131072},
      {60, 0, 156543.03392804097 / 2},
      {-60, 0, 156543.03392804097 / 2},
      {55, 17, 156543.03392804097 * 0.57357643635104609 / 131072},
      {89, 0, 156543.03392804097 * std::cos(kMercatorMaxLatitude * std::numbers::pi / 180)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << " at zoom " << c.zoom);
    // The tolerance is relative, one part in a billion of the expected value.
    EXPECT_NEAR(MetresPerPixel(c.latitude, c.zoom), c.metres, c.metres * 1e-9);
  }
  EXPECT_NEAR(MetresPerPixel(0, 0), 156543.03, 0.01);
}

struct ZoneCase {
  GeoPoint centre;
  double radius, zoom;
};

// A zone drawn with ZonePixelRadius must reach the ground points `radius`
// metres away as the map shows them, in every direction, and the screen
// direction towards each of them must be its bearing.
TEST(WebMercator, ZonePixelRadiusMatchesTheGroundOnScreen) {
  // Runs from 50 m at zoom 19 to 2 km at zoom 12, at the equator and up to 70° north, where the
  // scale changes most with latitude.
  const ZoneCase cases[] = {
      {{55, 37.6}, 50, 17},
      {{55.75, 37.62}, 50, 19},
      {{0, 0}, 50, 17},
      {{70, 30}, 300, 15},
      {{43.1, 131.9}, 2000, 12},
  };
  for (const auto& c : cases) {
    Viewport view(1600, 1000);
    view.SetCentre(c.centre);
    view.SetZoom(c.zoom);
    const ScreenPoint middle = view.ToScreen(c.centre);
    const double pixels = ZonePixelRadius(c.centre, c.radius, c.zoom);
    for (double bearing : {0.0, 90.0, 180.0, 270.0, 45.0, 315.0}) {
      SCOPED_TRACE(testing::Message() << c.centre.Latitude << ", " << c.radius << " m, zoom "
                                      << c.zoom << ", bearing " << bearing);
      const ScreenPoint edge = view.ToScreen(Destination(c.centre, bearing, c.radius));
      const double dx = edge.X - middle.X, dy = edge.Y - middle.Y;
      // Within one pixel of length, and within half a degree of direction, which also checks that
      // the screen is north-up and east-right.
      EXPECT_NEAR(pixels, std::hypot(dx, dy), 1.0);
      EXPECT_LT(BearingDifference(OffsetBearing(dx, dy), bearing), 0.5);
    }
  }
  // At 55° and zoom 17, one pixel is 156543.034 × 0.573576 / 131072 ≈ 0.68504 m, so 50 m ≈ 72.99
  // px.
  EXPECT_NEAR(ZonePixelRadius({55, 37.6}, 50, 17), 72.99, 0.01);
  EXPECT_EQ(ZonePixelRadius({55, 37.6}, 0, 17), 0);
}

} // namespace
} // namespace kx
