/*
 * Checks Viewport's zoom, pan, fit and zoom clamping by converting points between screen, plane
 * and geographic coordinates before and after each operation. Every case builds a fresh Viewport,
 * so no state carries from one case to the next. The expectations are round trips: a plane or
 * geographic point is taken to the screen, the view is changed, and the new screen position is
 * compared with the old one, with the drag, or with the margins. The last test checks that
 * ToScreen, ToPlane, ToGeo and Visible agree with each other at one fixed view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geo/WebMercator.h"

namespace kx {
namespace {

// Given as latitude then longitude; several tests centre the view here so that it lands mid-screen
// at 800, 500.
const GeoPoint kMoscow{55.75222, 37.61556};

// Used two ways: in ZoomAt cases it is a start zoom and a target, and in ZoomStaysWithinItsRange
// it is a requested zoom and the zoom that should result after clamping.
struct ZoomStep {
  double from, to;
};

TEST(Viewport, ZoomAtKeepsTheGroundUnderTheAnchor) {
  // Covers zooming in and out, fractional zooms, no change at all, and 18 to 25, which goes past
  // the largest zoom and must be clamped.
  const ZoomStep steps[] = {{12, 13},   {12, 11},  {12, 15.5}, {17, 9}, {5, 19},
                            {4.25, 5.75}, {18, 25}, // beyond the largest zoom: clamped
                            {14, 14}};
  // The screen corners, the exact middle, fractional positions, and 1600, 0, which lies on the
  // right edge one past the last pixel column.
  const ScreenPoint anchors[] = {{0, 0}, {800, 500}, {1599, 999}, {123.5, 777.25}, {1600, 0}};
  const GeoPoint centres[] = {kMoscow, {43.1, 131.9}, {0.5, 0.5}};
  for (const GeoPoint& centre : centres) {
    for (const auto& step : steps) {
      for (const auto& anchor : anchors) {
        SCOPED_TRACE(testing::Message() << centre.Latitude << ": " << step.from << " -> " << step.to
                                        << " at " << anchor.X << ", " << anchor.Y);
        Viewport view(1600, 1000);
        view.SetCentre(centre);
        view.SetZoom(step.from);
        // The plane point under the anchor is taken before zooming, so the test checks that the
        // same ground stays under the pointer, even when the target zoom is clamped.
        const PlanePoint ground = view.ToPlane(anchor);
        view.ZoomAt(anchor, step.to);
        // Only the upper clamp applies here: the smallest target, 5, is above the lowest zoom of 1
        // that ZoomStaysWithinItsRange expects.
        EXPECT_DOUBLE_EQ(view.Zoom(), std::min(step.to, kMaxZoom));
        const ScreenPoint after = view.ToScreen(ground);
        EXPECT_NEAR(after.X, anchor.X, 1e-6);
        EXPECT_NEAR(after.Y, anchor.Y, 1e-6);
      }
    }
  }
}

// A drag in screen pixels, with positive dx to the right and positive dy downwards.
struct PanStep {
  double dx, dy;
};

TEST(Viewport, PanByMovesEveryPointByTheDrag) {
  const PanStep steps[] = {{10, 0}, {0, -25.5}, {-300, 200}, {0.25, 0.75}, {799, -499}, {0, 0}};
  const GeoPoint points[] = {kMoscow, {55.76, 37.5}, {43.1, 131.9}};
  // 19 is the largest zoom, as ZoomStaysWithinItsRange shows, so panning is also checked at the
  // top of the range.
  for (double zoom : {3.0, 12.0, 16.5, 19.0}) {
    for (const auto& step : steps) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", drag " << step.dx << ", " << step.dy);
      Viewport view(1600, 1000);
      view.SetCentre(kMoscow);
      view.SetZoom(zoom);
      // Screen positions from before the drag; afterwards each one must have moved by exactly the
      // drag, so the map follows the pointer.
      ScreenPoint before[std::size(points)];
      for (std::size_t i = 0; i < std::size(points); ++i)
        before[i] = view.ToScreen(points[i]);
      view.PanBy(step.dx, step.dy);
      EXPECT_DOUBLE_EQ(view.Zoom(), zoom);
      for (std::size_t i = 0; i < std::size(points); ++i) {
        const ScreenPoint after = view.ToScreen(points[i]);
        EXPECT_NEAR(after.X - before[i].X, step.dx, 1e-6);
        EXPECT_NEAR(after.Y - before[i].Y, step.dy, 1e-6);
      }
    }
  }
  // However far the map is dragged, the view's centre stays on the world.
  Viewport view(1600, 1000);
  // At zoom 1, a drag of a billion pixels would carry the centre far off the world, so this checks
  // that the centre is clamped to the range 0 to kTileSize.
  view.SetZoom(1);
  view.PanBy(1e9, -1e9);
  EXPECT_GE(view.Centre().X, 0);
  EXPECT_LE(view.Centre().X, kTileSize);
  EXPECT_GE(view.Centre().Y, 0);
  EXPECT_LE(view.Centre().Y, kTileSize);
  // Likewise zooming out with the pointer at a corner near the world's edge.
  view.SetCentre(PlanePoint{250, 6});
  view.SetZoom(6);
  view.ZoomAt({0, 0}, 1);
  EXPECT_GE(view.Centre().X, 0);
  EXPECT_LE(view.Centre().X, kTileSize);
  EXPECT_GE(view.Centre().Y, 0);
  EXPECT_LE(view.Centre().Y, kTileSize);
}

// The view size and margin are in pixels, and the box is in plane units.
struct FitCase {
  const char* name;
  double width, height, margin;
  PlaneRect box;
};

// Projection turns higher latitudes into smaller Y values, so the two corners passed in as
// south-west and north-east would make an inverted rectangle; collecting them into PlaneBounds
// gives the box a proper top and bottom.
PlaneRect GeoBox(const GeoPoint& a, const GeoPoint& b) {
  PlaneBounds bounds;
  bounds.Add(Project(a));
  bounds.Add(Project(b));
  return bounds.Rect();
}

TEST(Viewport, FitShowsTheWholeBoxAtTheLargestZoom) {
  // Includes boxes with zero width or zero height (one meridian, one parallel), the whole world, a
  // box about a metre across that cannot fill the view even at the largest zoom, and a case with
  // no margin.
  const FitCase cases[] = {
      {"a city", 1600, 1000, 20, GeoBox({55.55, 37.35}, {55.92, 37.85})},
      {"a city, small view", 400, 300, 16, GeoBox({55.55, 37.35}, {55.92, 37.85})},
      {"a tall box", 1600, 1000, 20, GeoBox({50, 37.6}, {60, 37.7})},
      {"along one meridian", 800, 600, 10, GeoBox({55, 37.6}, {56, 37.6})},
      {"along one parallel", 800, 600, 10, GeoBox({55, 37}, {55, 39})},
      {"a country", 1600, 1000, 30, GeoBox({41.2, 19.6}, {77.7, 179.9})},
      {"the whole world", 1600, 1000, 8, PlaneRect{0, 0, kTileSize, kTileSize}},
      {"two stations a metre apart", 1600, 1000, 20, GeoBox({55.75, 37.62}, {55.750009, 37.62})},
      {"no margin", 1000, 1000, 0, GeoBox({10, 10}, {20, 20})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Viewport view(c.width, c.height);
    // 16 is the zoom used when the box shrinks to one point, as the next test checks; none of
    // these boxes is a single point.
    view.Fit(c.box, c.margin, 16);
    const ScreenPoint a = view.ToScreen(PlanePoint{c.box.Left, c.box.Top});
    const ScreenPoint b = view.ToScreen(PlanePoint{c.box.Right, c.box.Bottom});
    for (const ScreenPoint& corner : {a, b}) {
      EXPECT_GE(corner.X, c.margin - 1e-6);
      EXPECT_LE(corner.X, c.width - c.margin + 1e-6);
      EXPECT_GE(corner.Y, c.margin - 1e-6);
      EXPECT_LE(corner.Y, c.height - c.margin + 1e-6);
    }
    // Centred, and no zoom in would still show it: one side fills its room,
    // unless the zoom is already the largest.
    EXPECT_NEAR((a.X + b.X) / 2, c.width / 2, 1e-6);
    EXPECT_NEAR((a.Y + b.Y) / 2, c.height / 2, 1e-6);
    // A side fills when its span equals the view minus both margins. For example, 1600 wide with a
    // margin of 20 gives 1560 pixels. In the metre-wide case neither side fills, so only the
    // largest-zoom escape can pass.
    const bool widthFills = std::abs((b.X - a.X) - (c.width - 2 * c.margin)) < 1e-6;
    const bool heightFills = std::abs((b.Y - a.Y) - (c.height - 2 * c.margin)) < 1e-6;
    EXPECT_TRUE(widthFills || heightFills || view.Zoom() == kMaxZoom)
        << "zoom " << view.Zoom() << ", box " << b.X - a.X << " x " << b.Y - a.Y;
  }
}

TEST(Viewport, FitOfOnePointCentresItAtThePointZoom) {
  const PlanePoint p = Project(kMoscow);
  const PlaneRect point{p.X, p.Y, p.X, p.Y};
  // 0 and 25 lie outside the zoom range, so they check that the point zoom is clamped.
  for (double pointZoom : {16.0, 3.0, 0.0, 25.0}) {
    SCOPED_TRACE(pointZoom);
    Viewport view(1600, 1000);
    // The zoom is set to 5 first, so the check shows that Fit replaces the old zoom instead of
    // keeping it.
    view.SetZoom(5);
    view.Fit(point, 20, pointZoom);
    EXPECT_DOUBLE_EQ(view.Zoom(), std::clamp(pointZoom, kMinZoom, kMaxZoom));
    const ScreenPoint s = view.ToScreen(p);
    EXPECT_NEAR(s.X, 800, 1e-6);
    EXPECT_NEAR(s.Y, 500, 1e-6);
  }
}

TEST(Viewport, ZoomStaysWithinItsRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Values below the range go to 1 and values above it go to 19, infinities included; 0.999 and
  // 19.01 check each boundary from just outside.
  const ZoomStep cases[] = {{-3, 1},  {0, 1},     {0.999, 1}, {1, 1},    {7.5, 7.5},
                            {19, 19}, {19.01, 19}, {40, 19},   {-inf, 1}, {inf, 19}};
  for (const auto& c : cases) {
    Viewport view(800, 600);
    view.SetZoom(c.from);
    EXPECT_DOUBLE_EQ(view.Zoom(), c.to) << c.from;
  }
  // For NaN the test asks only that the zoom stays in range and the centre stays finite, not that
  // it takes any particular value.
  for (double wild : {nan, inf}) {
    Viewport view(800, 600);
    view.SetZoom(wild);
    EXPECT_GE(view.Zoom(), kMinZoom) << wild;
    EXPECT_LE(view.Zoom(), kMaxZoom) << wild;
    view.ZoomAt({100, 100}, wild);
    EXPECT_GE(view.Zoom(), kMinZoom) << wild;
    EXPECT_LE(view.Zoom(), kMaxZoom) << wild;
    EXPECT_TRUE(std::isfinite(view.Centre().X) && std::isfinite(view.Centre().Y)) << wild;
  }
}

TEST(Viewport, ScreenAndPlaneAreInverse) {
  Viewport view(1600, 1000);
  view.SetCentre(kMoscow);
  view.SetZoom(14.5);
  for (const ScreenPoint& s : {ScreenPoint{0, 0}, ScreenPoint{1600, 1000}, ScreenPoint{333.3, 17}}) {
    // The round trip goes through ToGeo, so the inverse projection is part of what is checked, not
    // only the plane conversion.
    const ScreenPoint back = view.ToScreen(view.ToGeo(s));
    EXPECT_NEAR(back.X, s.X, 1e-6);
    EXPECT_NEAR(back.Y, s.Y, 1e-6);
  }
  const ScreenPoint middle = view.ToScreen(kMoscow);
  EXPECT_NEAR(middle.X, 800, 1e-6);
  EXPECT_NEAR(middle.Y, 500, 1e-6);
  // Visible must be exactly the screen's rectangle, so its corners map to 0, 0 and to 1600, 1000.
  const PlaneRect visible = view.Visible();
  const ScreenPoint topLeft = view.ToScreen(PlanePoint{visible.Left, visible.Top});
  const ScreenPoint bottomRight = view.ToScreen(PlanePoint{visible.Right, visible.Bottom});
  EXPECT_NEAR(topLeft.X, 0, 1e-6);
  EXPECT_NEAR(topLeft.Y, 0, 1e-6);
  EXPECT_NEAR(bottomRight.X, 1600, 1e-6);
  EXPECT_NEAR(bottomRight.Y, 1000, 1e-6);
}

} // namespace
} // namespace kx
