#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "geo/SpatialIndex.h"

namespace kx {
namespace {

constexpr double kCell = kTileSize / 4096; // the width of the finest grid a map index would use

// A seeded cloud of 2,000 points over the world, with a dense city among
// them, points on grid borders, on the world's edges and a few duplicates.
class SpatialIndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::mt19937 random(20240614);
    auto unit = [&random] { return static_cast<double>(random()) / 4294967296.0; };
    for (int i = 0; i < 1200; ++i)
      points_.push_back({unit() * kTileSize, unit() * kTileSize});
    for (int i = 0; i < 700; ++i) // a city about 40 km across near 55.75 N 37.6 E
      points_.push_back({154.7 + unit() * 0.3, 80.0 + unit() * 0.3});
    for (double v : {0.0, kCell, 64 * kCell, 2048 * kCell, 4095 * kCell, kTileSize - kCell / 2, kTileSize}) {
      points_.push_back({v, 128});
      points_.push_back({128, v});
      points_.push_back({v, v});
      points_.push_back({kTileSize - v, v});
    }
    // Four points equally far from (100.5, 100.5) cells, the lowest id in the
    // last of their cells.
    for (double x : {101 * kCell, 100 * kCell}) {
      for (double y : {101 * kCell, 100 * kCell})
        points_.push_back({x, y});
    }
    points_.push_back(points_[17]);
    points_.push_back(points_[1500]);
    points_.push_back({0, 0});
    while (points_.size() < 2000)
      points_.push_back({unit() * kTileSize, unit() * kTileSize});
    index_.Build(points_);
  }

  std::vector<int> BruteQuery(const PlaneRect& r) const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const PlanePoint& p = points_[i];
      if (p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom)
        ids.push_back(static_cast<int>(i));
    }
    return ids;
  }

  std::optional<int> BruteNearest(const PlanePoint& p, double reach) const {
    std::optional<int> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const double dx = points_[i].X - p.X, dy = points_[i].Y - p.Y;
      const double d = dx * dx + dy * dy;
      if (d <= reach * reach && (!best || d < bestDistance)) {
        best = static_cast<int>(i);
        bestDistance = d;
      }
    }
    return best;
  }

  std::vector<PlanePoint> points_;
  SpatialIndex index_;
};

TEST_F(SpatialIndexTest, QueryFindsWhatAFullScanFinds) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<PlaneRect> rects = {
      {0, 0, kTileSize, kTileSize},                   // the world, edges included
      {-10, -10, kTileSize + 10, kTileSize + 10},     // a view wider than the world
      {-1e12, -1e12, 1e12, 1e12},
      {-inf, -inf, inf, inf},
      {10, 10, 5, 5},                                 // inverted: empty
      {20, 20, 20 - 1e-9, 30},
      {128, 128, 128, 128},                           // a single spot holding a point
      {64 * kCell, 64 * kCell, 2048 * kCell, 2048 * kCell}, // edges on grid borders
      {100 * kCell, 100 * kCell, 100 * kCell, 101 * kCell},
      {100 * kCell + 1e-12, 100 * kCell, 101 * kCell, 101 * kCell - 1e-12},
      {kTileSize - kCell, kTileSize - kCell, kTileSize, kTileSize},
      {kTileSize, 0, kTileSize, kTileSize},           // the east edge line
      {-5, -5, 0, 0},                                 // reaches the world only at its corner
      {300, 300, 400, 400},                           // all outside
      {154.7, 80, 155, 80.3},                         // the city
      {154.8, 80.1, 154.85, 80.12},
      {0, 127.9, kTileSize, 128.1},                   // a thin band right across
  };
  std::mt19937 random(7);
  auto unit = [&random] { return static_cast<double>(random()) / 4294967296.0; };
  for (int i = 0; i < 40; ++i) {
    const double x = unit() * kTileSize, y = unit() * kTileSize;
    const double size = i % 2 ? unit() * 40 : unit() * 0.5;
    rects.push_back({x, y, x + size * unit(), y + size * unit()});
  }
  for (const PlaneRect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.Left << ", " << r.Top << " .. " << r.Right << ", " << r.Bottom);
    std::vector<int> found = index_.Query(r);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, BruteQuery(r));
    std::vector<int> visited;
    index_.Query(r, [&visited](int id) { visited.push_back(id); });
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, found);
  }
}

TEST_F(SpatialIndexTest, NearestIsTheClosestWithinReach) {
  std::vector<PlanePoint> probes = {
      {0, 0}, {kTileSize, kTileSize}, {0, kTileSize}, {kTileSize, 0}, {-3, -3}, {260, 128},
      {128, 128}, {100.5 * kCell, 100.5 * kCell}, // equally far from four points
      points_[17], points_[1500], points_[1999], {154.85, 80.15}, {64 * kCell, 2048 * kCell},
  };
  std::mt19937 random(11);
  auto unit = [&random] { return static_cast<double>(random()) / 4294967296.0; };
  for (int i = 0; i < 150; ++i)
    probes.push_back({unit() * 260 - 2, unit() * 260 - 2});
  for (const PlanePoint& p : probes) {
    for (double reach : {0.0, 1e-4, kCell, 0.5, 3.0, 40.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y << " within " << reach);
      EXPECT_EQ(index_.Nearest(p, reach), BruteNearest(p, reach));
    }
  }
  // Of equally near points the lower id wins; a duplicate never shadows it.
  EXPECT_EQ(index_.Nearest(points_[17], 0), std::optional<int>(17));
  EXPECT_EQ(index_.Nearest({100.5 * kCell, 100.5 * kCell}, kCell), BruteNearest({100.5 * kCell, 100.5 * kCell}, kCell));
  EXPECT_EQ(index_.Nearest({128, 128}, std::numeric_limits<double>::infinity()),
            BruteNearest({128, 128}, 1e300));
}

TEST(SpatialIndex, RebuildReplacesThePoints) {
  SpatialIndex index;
  EXPECT_TRUE(index.Query({0, 0, kTileSize, kTileSize}).empty());
  EXPECT_EQ(index.Nearest({1, 1}, 1000), std::nullopt);
  index.Build({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  index.Build({{200, 200}, {1, 1}});
  std::vector<int> all = index.Query({0, 0, kTileSize, kTileSize});
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{0, 1}));
  EXPECT_EQ(index.Nearest({2, 2}, 5), std::optional<int>(1));
  EXPECT_EQ(index.Nearest({150, 150}, 10), std::nullopt);
  EXPECT_EQ(index.Point(0).X, 200);
}

} // namespace
} // namespace kx
