// The map widget driven with the mouse and keys as a user does: clicks,
// drags of markers and sector tips, placing, panning and zooming, fitting,
// and painting.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "geo/Geodesy.h"
#include "geo/ZoneShapes.h"
#include "import/CoordinateText.h"
#include "ui/MapPaint.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/TileLayer.h"

namespace kx {
namespace {

// Every station gets a 30 m zone radius; number, azimuth and capture angle default to 0 when left
// out.
MapStation At(double lat, double lon, int number = 0, double azimuth = 0, double capture = 0) {
  MapStation s;
  s.Place = {lat, lon};
  s.Number = number;
  s.Radius = 30;
  s.Azimuth = azimuth;
  s.Capture = capture;
  return s;
}

// Everything the map tells the world, in order of arrival.
struct Signals {
  std::vector<int> clicked, activated;
  std::vector<std::pair<int, GeoPoint>> dragged;
  std::vector<std::pair<int, int>> azimuths;
  std::vector<GeoPoint> placed;
  std::vector<bool> placing;
  explicit Signals(MapView& view) {
    QObject::connect(&view, &MapView::StationClicked, [this](int id) { clicked.push_back(id); });
    QObject::connect(&view, &MapView::StationActivated, [this](int id) { activated.push_back(id); });
    QObject::connect(&view, &MapView::StationDragged,
                     [this](int id, GeoPoint to) { dragged.emplace_back(id, to); });
    QObject::connect(&view, &MapView::AzimuthDragged,
                     [this](int id, int azimuth) { azimuths.emplace_back(id, azimuth); });
    QObject::connect(&view, &MapView::PointPlaced, [this](GeoPoint at) { placed.push_back(at); });
    QObject::connect(&view, &MapView::PlacingChanged, [this](bool on) { placing.push_back(on); });
  }
};

// A shown 600 × 400 map at zoom 16 over three stations a few hundred metres
// apart in the middle of the view.
class MapViewTest : public ::testing::Test {
protected:
  MapView view;
  // Declared after `view`, so the view already exists when the constructor connects every map
  // signal to these lists.
  Signals seen{view};

  // The order matters: size and zoom are set before `show`, and `processEvents` lets the shown
  // geometry settle before `CentreOn(0)`. Station 0 then sits at (300, 200), which later checks
  // rely on.
  void SetUp() override {
    view.resize(600, 400);
    MapContent content;
    content.ShowZones = true;
    content.Stations = {At(55.7500, 37.6200, 1, 0, 30), At(55.7510, 37.6230, 2, 90, 45),
                        At(55.7490, 37.6170, 3, 200, 0)};
    view.SetContent(content);
    view.View().SetZoom(16);
    view.show();
    QApplication::processEvents();
    view.CentreOn(0);
  }

  // Rounds the marker's exact screen position to a whole pixel for the mouse helpers.
  QPoint Pixel(int id) const { return view.ScreenOf(id).toPoint(); }
  double MetresPerPixel() const { return view.View().MetresPerPixelAt(55.75); }
  // A left drag from `from` to `to` through a few intermediate moves.
  void Drag(QPoint from, QPoint to, bool escapeBeforeRelease = false) {
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
      QTest::mouseMove(&view, from + (to - from) * step / 4);
    if (escapeBeforeRelease)
      QTest::keyClick(&view, Qt::Key_Escape);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
  }
  void ExpectUnder(const GeoPoint& ground, QPointF screen, double pixels = 1) {
    const ScreenPoint s = view.View().ToScreen(ground);
    EXPECT_NEAR(s.X, screen.x(), pixels);
    EXPECT_NEAR(s.Y, screen.y(), pixels);
  }
};

TEST_F(MapViewTest, ClickSelectsAMarkerDoubleClickOpensItAndEmptyMapPans) {
  // A click 5 px from the centre of marker 1 (4 across, 3 up) still hits it.
  QTest::mouseClick(&view, Qt::LeftButton, {}, Pixel(1) + QPoint(4, -3));
  EXPECT_EQ(seen.clicked, std::vector<int>{1});
  QTest::mouseDClick(&view, Qt::LeftButton, {}, Pixel(2));
  EXPECT_EQ(seen.activated, std::vector<int>{2});

  // Far from every marker: no click, and a drag moves the ground with the pointer.
  seen.clicked.clear();
  const QPoint empty(80, 330);
  QTest::mouseClick(&view, Qt::LeftButton, {}, empty);
  EXPECT_TRUE(seen.clicked.empty());
  // Taken before the drag, so the check below tests that this same ground point followed the
  // pointer.
  const GeoPoint ground = view.View().ToGeo({80, 330});
  Drag(empty, empty + QPoint(70, -45));
  ExpectUnder(ground, empty + QPoint(70, -45), 0.5);
  // Station 0 started at (300, 200), so a pan by (70, −45) must leave it at (370, 155).
  EXPECT_NEAR(view.ScreenOf(0).x(), 300 + 70, 0.5);
  EXPECT_NEAR(view.ScreenOf(0).y(), 200 - 45, 0.5);
  EXPECT_TRUE(seen.clicked.empty());
  EXPECT_TRUE(seen.dragged.empty());

  // The middle button pans from on top of a marker too.
  const QPoint on = Pixel(0);
  QTest::mousePress(&view, Qt::MiddleButton, {}, on);
  QTest::mouseMove(&view, on + QPoint(-30, 20));
  QTest::mouseRelease(&view, Qt::MiddleButton, {}, on + QPoint(-30, 20));
  EXPECT_NEAR(view.ScreenOf(0).x(), on.x() - 30, 0.5);
  EXPECT_NEAR(view.ScreenOf(0).y(), on.y() + 20, 0.5);
  EXPECT_TRUE(seen.clicked.empty());
}

TEST_F(MapViewTest, DraggingAMarkerDropsItUnderThePointerOnlyWhenEditable) {
  struct Case {
    bool editable;
    bool escape;
    bool dropped;
  };
  // Cases: an editable map drops the marker, a read-only map ignores the drag, and Escape before
  // the release cancels the drop.
  for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "editable " << c.editable << " escape " << c.escape);
    seen.dragged.clear();
    seen.clicked.clear();
    view.SetEditable(c.editable);
    view.CentreOn(0);
    // Grabbed off its centre: the marker keeps that offset to the pointer.
    const QPoint grab = Pixel(1) + QPoint(5, 3);
    // An offset of (−120, 90) is a 3-4-5 triangle, 150 px long, which the distance check below
    // uses.
    const QPoint drop = grab + QPoint(-120, 90);
    Drag(grab, drop, c.escape);
    EXPECT_TRUE(seen.clicked.empty());
    if (c.dropped) {
      ASSERT_EQ(seen.dragged.size(), 1u);
      EXPECT_EQ(seen.dragged[0].first, 1);
      // The marker has not moved, so this is still the 5, 3 grab offset, and the expected drop is
      // the pointer's end minus that offset.
      const QPointF offset = QPointF(grab) - view.ScreenOf(1);
      const GeoPoint expected = view.View().ToGeo({drop.x() - offset.x(), drop.y() - offset.y()});
      EXPECT_LT(Distance(seen.dragged[0].second, expected), MetresPerPixel());
      // The drop is 150 px from where the marker stood.
      EXPECT_NEAR(Distance(seen.dragged[0].second, view.Content().Stations[1].Place), 150 * MetresPerPixel(),
                  2 * MetresPerPixel());
    } else {
      EXPECT_TRUE(seen.dragged.empty());
    }
    // Until the owner moves the station, the marker stays where it was and the view did not pan.
    ExpectUnder(view.Content().Stations[1].Place, view.ScreenOf(1), 0.01);
    // A marker drag must not also pan the map: station 0 stays at x = 300.
    EXPECT_NEAR(view.ScreenOf(0).x(), 300, 0.5);
  }
}

TEST_F(MapViewTest, DraggingTheSectorTipTurnsTheAzimuth) {
  struct Case {
    QPoint to; // from the marker's centre
    int azimuth;
  };
  view.SetEditable(true);
  view.SetCurrent(0);
  // Worked case (−3, −100): 3 px west of 100 px north is about 1.7° west of north, so 358.3 gives
  // 358. For (−1, −300) the angle is about 359.8, which rounds to 360 and wraps to 0.
  for (const Case c : {Case{{60, 0}, 90}, Case{{0, 70}, 180}, Case{{-80, 0}, 270}, Case{{-1, -300}, 0},
                       Case{{-3, -100}, 358}}) {
    SCOPED_TRACE(testing::Message() << c.azimuth);
    seen.azimuths.clear();
    view.CentreOn(0);
    const auto tip = view.SectorTipOf(0);
    ASSERT_TRUE(tip);
    // The handle points where the azimuth does: north, 40 px out for a small zone.
    EXPECT_NEAR(tip->x(), 300, 0.01);
    EXPECT_NEAR(tip->y(), 200 - 40, 0.01);
    Drag(tip->toPoint(), QPoint(300, 200) + c.to);
    // One drag gives exactly one `AzimuthDragged`, for station 0, with neither a click nor a
    // marker move.
    EXPECT_EQ(seen.azimuths, (std::vector<std::pair<int, int>>{{0, c.azimuth}}));
    EXPECT_TRUE(seen.clicked.empty());
    EXPECT_TRUE(seen.dragged.empty());
  }
}

TEST_F(MapViewTest, SectorTipFollowsTheZoneAndCaptureAngle) {
  struct Case {
    double radius, azimuth, capture;
    bool showZones;
    std::optional<double> length; // pixels from the centre; none: no tip
  };
  const double big = 200; // metres: wider than the smallest sector at zoom 16
  const double bigPixels = ZonePixelRadius({55.75, 37.62}, big, 16);
  ASSERT_GT(bigPixels, 40);
  // Cases: no tip with a zero capture angle or with zones hidden; a 40 px tip for a small zone,
  // including a 180° capture; and a zone wider than 40 px puts the tip at its edge.
  for (const Case c : {Case{30, 0, 0, true, std::nullopt}, Case{30, 90, 30, true, 40.0},
                       Case{big, 135, 10, true, bigPixels}, Case{30, 300, 180, true, 40.0},
                       Case{30, 90, 30, false, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << c.radius << " " << c.azimuth << " " << c.capture);
    MapContent content;
    content.ShowZones = c.showZones;
    content.Stations = {At(55.75, 37.62, 1, c.azimuth, c.capture)};
    content.Stations[0].Radius = c.radius;
    view.SetContent(content);
    view.View().SetZoom(16);
    view.CentreOn(0);
    const auto tip = view.SectorTipOf(0);
    ASSERT_EQ(tip.has_value(), c.length.has_value());
    if (c.length) {
      // `BearingOffset` gives the expected screen offset from the centre at (300, 200) for that
      // azimuth and length.
      const ScreenPoint expected = BearingOffset(c.azimuth, *c.length);
      EXPECT_NEAR(tip->x() - 300, expected.X, 0.01);
      EXPECT_NEAR(tip->y() - 200, expected.Y, 0.01);
    }
  }
}

TEST_F(MapViewTest, PlacingTakesOneClickAndEscapeEndsIt) {
  view.SetPlacing(true);
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
  // A click on a marker places a point there and selects nothing.
  const QPoint click = Pixel(1) + QPoint(2, 2);
  // The point placed is the ground under the click itself, not the marker's place, even though the
  // click lands on marker 1.
  const GeoPoint expected = view.View().ToGeo({static_cast<double>(click.x()), static_cast<double>(click.y())});
  QTest::mouseClick(&view, Qt::LeftButton, {}, click);
  ASSERT_EQ(seen.placed.size(), 1u);
  EXPECT_LT(Distance(seen.placed[0], expected), 0.01);
  EXPECT_FALSE(view.Placing());
  // Starting placement and ending it after one click each emit `PlacingChanged`.
  EXPECT_EQ(seen.placing, (std::vector<bool>{true, false}));
  EXPECT_TRUE(seen.clicked.empty());
  // The next click is an ordinary one again.
  QTest::mouseClick(&view, Qt::LeftButton, {}, click);
  EXPECT_EQ(seen.clicked, std::vector<int>{1});
  EXPECT_EQ(seen.placed.size(), 1u);

  view.SetPlacing(true);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent directly so the test can read whether the map accepted the key.
  QApplication::sendEvent(&view, &escape);
  EXPECT_TRUE(escape.isAccepted());
  EXPECT_FALSE(view.Placing());
  EXPECT_EQ(seen.placing, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(seen.placed.size(), 1u);
  // With nothing to end, Escape goes on to the window (a dialog closes).
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&view, &again);
  // Once placing has ended, the map ignores Escape and leaves it to its parents.
  EXPECT_FALSE(again.isAccepted());
}

TEST_F(MapViewTest, WheelZoomKeepsTheGroundUnderTheCursorAndKeysZoomAboutTheCentre) {
  struct Wheel {
    QPoint at;
    int delta;
    double zoomChange;
  };
  // Each 120 units of wheel delta is half a zoom step: 120 → +0.5, −240 → −1, 360 → +1.5. Zoom
  // therefore runs 16 → 16.5 → 15.5 → 17.
  for (const Wheel w : {Wheel{{450, 100}, 120, 0.5}, Wheel{{37, 380}, -240, -1}, Wheel{{300, 200}, 360, 1.5}}) {
    SCOPED_TRACE(w.delta);
    const double zoom = view.View().Zoom();
    const GeoPoint ground = view.View().ToGeo({static_cast<double>(w.at.x()), static_cast<double>(w.at.y())});
    QWheelEvent wheel(QPointF(w.at), QPointF(view.mapToGlobal(w.at)), {}, {0, w.delta}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.View().Zoom(), zoom + w.zoomChange);
    // The ground that was under the pointer before the zoom must still be under it, within 1 px.
    ExpectUnder(ground, w.at);
  }

  struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    double zoomChange;
  };
  view.View().SetZoom(12);
  // Plus, Equal and keypad Plus each zoom in by 1; Minus and keypad Minus zoom out by 1. The view
  // centre keeps its ground to within 0.01 px.
  for (const Key k : {Key{Qt::Key_Plus, {}, 1}, Key{Qt::Key_Equal, {}, 1}, Key{Qt::Key_Plus, Qt::KeypadModifier, 1},
                      Key{Qt::Key_Minus, {}, -1}, Key{Qt::Key_Minus, Qt::KeypadModifier, -1}}) {
    SCOPED_TRACE(k.key);
    const double zoom = view.View().Zoom();
    const GeoPoint centre = view.View().CentreGeo();
    QTest::keyClick(&view, static_cast<Qt::Key>(k.key), k.modifiers);
    EXPECT_DOUBLE_EQ(view.View().Zoom(), zoom + k.zoomChange);
    ExpectUnder(centre, {300, 200}, 0.01);
  }
}

TEST_F(MapViewTest, FitShowsEveryStationOrTheHighlightedRoute) {
  MapContent content;
  content.Stations = {At(55.10, 37.05), At(55.95, 38.40), At(55.50, 37.30), At(56.30, 36.90), At(55.60, 37.70)};
  content.Stations[3].Route = content.Stations[4].Route = 1;
  // A fit asked for before the first show must still be right once the widget has its real size.
  for (bool beforeShow : {false, true}) {
    SCOPED_TRACE(beforeShow);
    MapView fresh;
    fresh.resize(600, 400);
    fresh.SetContent(content);
    if (beforeShow)
      fresh.FitAll();
    fresh.show();
    QApplication::processEvents();
    if (!beforeShow)
      fresh.FitAll();
    double nearestEdge = 1e9;
    for (int id = 0; id < 5; ++id) {
      const QPointF p = fresh.ScreenOf(id);
      // The rectangle is the view less a 30 px margin, with 1 px of slack on each side: x from 29
      // to 571, y from 29 to 371.
      EXPECT_TRUE(QRectF(29, 29, 542, 342).contains(p)) << id << " at " << p.x() << ", " << p.y();
      nearestEdge = std::min({nearestEdge, p.x(), p.y(), 600 - p.x(), 400 - p.y()});
    }
    // The largest zoom that does it: some station touches the margin.
    EXPECT_NEAR(nearestEdge, 30, 1);
  }
  view.SetContent(content);
  view.SetHighlightedRoute(1);
  view.FitRoute();
  double nearestEdge = 1e9;
  for (int id : {3, 4}) {
    const QPointF p = view.ScreenOf(id);
    nearestEdge = std::min({nearestEdge, p.x(), p.y(), 600 - p.x(), 400 - p.y()});
  }
  EXPECT_NEAR(nearestEdge, 30, 1);
  // Fitting only route 1 (stations 3 and 4) zooms in so far that station 0 leaves the view.
  EXPECT_FALSE(view.rect().contains(view.ScreenOf(0).toPoint()));
  // A single station is shown close up.
  content.Stations.resize(1);
  view.SetContent(content);
  view.SetHighlightedRoute(std::nullopt);
  view.FitAll();
  // A single station gives no extent to fit, so it is shown at zoom 16 in the centre.
  EXPECT_DOUBLE_EQ(view.View().Zoom(), 16);
  EXPECT_NEAR(view.ScreenOf(0).x(), 300, 0.01);
}

TEST_F(MapViewTest, PaintsMarkersOverTheSchematicWithAScaleBar) {
  QTemporaryDir cache;
  TileLayer noTiles(QString{}, cache.path());
  struct Case {
    int stations;
    TileLayer* tiles;
  };
  // Cases: an empty map, one station, and three stations over the tile layer.
  for (const Case c : {Case{0, nullptr}, Case{1, nullptr}, Case{3, &noTiles}}) {
    SCOPED_TRACE(c.stations);
    MapContent content;
    content.ShowZones = true;
    content.Stations = {At(55.75, 37.62, 0, 45, 30), At(55.7510, 37.6230, 2), At(55.7490, 37.6170, 3)};
    // The current station of the last content may be gone from this one.
    view.SetContent(content);
    view.SetCurrent(2);
    content.Stations.resize(static_cast<std::size_t>(c.stations));
    view.SetContent(content);
    view.SetTiles(c.tiles);
    view.View().SetCentre(GeoPoint{55.75, 37.62});
    view.View().SetZoom(17);
    EXPECT_EQ(view.Current(), c.stations > 2 ? std::optional<int>(2) : std::nullopt);
    const QImage image = view.grab().toImage();
    // `grab` returns device pixels, so the expected size scales with the device pixel ratio.
    ASSERT_EQ(image.size(), QSize(600, 400) * image.devicePixelRatio());
    const ScaleBar bar = ScaleBarFor(view.View().MetresPerPixelAt(55.75));
    EXPECT_EQ(view.ScaleLabel(), bar.Label);
    // At zoom 17 on this latitude the scale bar reads 100 m.
    EXPECT_EQ(view.ScaleLabel(), QStringLiteral("100 м"));
    // The bar is drawn in dark ink along the bottom-left corner.
    int darkest = 255;
    for (int y = 386; y <= 394; ++y)
      darkest = std::min(darkest, qGray(image.pixel(12 + static_cast<int>(bar.Pixels / 2), y)));
    EXPECT_LT(darkest, 80);
    // A marker without a number is a disc of its colour; away from it, the light background.
    const QColor centre = image.pixelColor(300, 200);
    if (c.stations > 0) {
      // Station 0 has no number, so the pixel at its centre, (300, 200), is plain `MapColour(0)`.
      EXPECT_EQ(centre, MapColour(0));
    } else {
      EXPECT_GT(centre.lightness(), 200);
    }
  }
}

// A station's heading is shown as a short sector even when its zone is too
// small to see; with hundreds of stations in view only the current one's is.
TEST_F(MapViewTest, HeadingHintsGiveWayWhenTheViewIsCrowded) {
  struct Case {
    std::size_t others;
    bool current;
    bool hinted;
  };
  // Cases: a few stations show the hint; `kHeadingHintCount` + 50 stations hide it; and the same
  // crowd shows it again when the station is current.
  for (const Case c : {Case{2, false, true}, Case{kHeadingHintCount + 50, false, false},
                       Case{kHeadingHintCount + 50, true, true}}) {
    SCOPED_TRACE(c.others);
    MapContent content;
    content.ShowZones = true;
    MapStation heading = At(55.75, 37.62, 0, 90, 20); // towards the east
    // A 1 m zone is too small to draw, so anything painted east of the marker can only be the
    // heading hint.
    heading.Radius = 1;
    content.Stations = {heading};
    // The others in a row along the top of the view, pointing north.
    for (std::size_t i = 0; i < c.others; ++i) {
      // Each station is 0.000005° of longitude east of the one before, in a row north of station 0
      // and away from the sampled pixels.
      MapStation other = At(55.7505, 37.6190 + 0.000005 * static_cast<double>(i), 0, 0, 10);
      other.Radius = 1;
      content.Stations.push_back(other);
    }
    view.SetContent(content);
    view.SetCurrent(c.current ? std::optional<int>(0) : std::nullopt);
    view.View().SetCentre(GeoPoint{55.75, 37.62});
    view.View().SetZoom(17);
    const QImage image = view.grab().toImage();
    // Past the marker, inside the hint, off the grid lines through the station;
    // against the background below it.
    const QPoint east = Pixel(0) + QPoint(16, -3);
    // The two pixels differ only when the hint paints over the background at `east`.
    EXPECT_EQ(image.pixelColor(east) != image.pixelColor(east + QPoint(0, 60)), c.hinted);
  }
}

TEST(MapScale, BarAndGraticuleStaySensibleAtEveryZoom) {
  struct Case {
    double metresPerPixel;
    const char* label;
  };
  // Worked cases: 0.68 m/px gives a 100 m bar about 147 px long, 3 m/px gives 500 m in about 167
  // px, and 0.05 m/px gives 5 m in 100 px.
  for (const Case c : {Case{0.68, "100 м"}, Case{1, "100 м"}, Case{3, "500 м"}, Case{7, "1 км"}, Case{15, "2 км"},
                       Case{40, "5 км"}, Case{0.05, "5 м"}, Case{30000, "5000 км"}}) {
    EXPECT_EQ(ScaleBarFor(c.metresPerPixel).Label, QString::fromUtf8(c.label)) << c.metresPerPixel;
  }
  // Checked at every quarter zoom between `kMinZoom` and `kMaxZoom`, at the equator, at 55.75° and
  // at 80°.
  for (double zoom = kMinZoom; zoom <= kMaxZoom; zoom += 0.25) {
    for (double lat : {0.0, 55.75, 80.0}) {
      const ScaleBar bar = ScaleBarFor(MetresPerPixel(lat, zoom));
      EXPECT_GE(bar.Pixels, 65) << zoom << " " << lat;
      EXPECT_LE(bar.Pixels, 175) << zoom << " " << lat;
      // Divides the length by its power of ten. The 1e-9 stops a `log10` that comes out just under
      // a whole number, such as 1000, from dropping a decade.
      const double mantissa = bar.Metres / std::pow(10.0, std::floor(std::log10(bar.Metres) + 1e-9));
      EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
          << bar.Metres;
    }
    const double degreesPerPixel = 360.0 / (kTileSize * ZoomScale(zoom));
    // The grid step in degrees divided by degrees per pixel gives the pixel gap between grid
    // lines, which must stay between 80 and 200.
    const double spacing = GraticuleStep(degreesPerPixel) / degreesPerPixel;
    EXPECT_GE(spacing, 80) << zoom;
    EXPECT_LE(spacing, 200) << zoom;
  }
}

TEST(MapPaneTest, ButtonsZoomAndFitAndTheStatusLineShowsTheCursor) {
  for (bool overview : {false, true}) {
    SCOPED_TRACE(overview);
    MapPane pane(overview);
    pane.resize(640, 480);
    MapContent content;
    content.Stations = {At(55.10, 37.05), At(55.95, 38.40)};
    content.Stations[1].Route = 1;
    pane.View().SetContent(content);
    pane.show();
    QApplication::processEvents();
    // Only the overview pane has the fit-project button.
    EXPECT_EQ(pane.findChild<QToolButton*>(QStringLiteral("MapFitProject")) != nullptr, overview);
    auto* zoomIn = pane.findChild<QToolButton*>(QStringLiteral("MapZoomIn"));
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_EQ(zoomIn->text(), QStringLiteral("+"));
    const double zoom = pane.View().View().Zoom();
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pane.View().View().Zoom(), zoom + 1);
    QTest::mouseClick(pane.findChild<QToolButton*>(QStringLiteral("MapZoomOut")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pane.View().View().Zoom(), zoom);
    pane.View().SetHighlightedRoute(1);
    QTest::mouseClick(pane.findChild<QToolButton*>(QStringLiteral("MapFitRoute")), Qt::LeftButton);
    // Route 1 has a single station, so fitting it gives the close-up zoom 16.
    EXPECT_DOUBLE_EQ(pane.View().View().Zoom(), 16);
    if (overview) {
      QTest::mouseClick(pane.findChild<QToolButton*>(QStringLiteral("MapFitProject")), Qt::LeftButton);
      // The two stations are about 1.35° of longitude apart, so fitting the project zooms well
      // out.
      EXPECT_LT(pane.View().View().Zoom(), 10);
    }

    MapView* map = pane.findChild<MapView*>(QStringLiteral("Map"));
    ASSERT_EQ(map, &pane.View());
    const QPointF at(123, 77);
    // A move with no button pressed is enough to update the pane's cursor line.
    QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    const GeoPoint ground = map->View().ToGeo({at.x(), at.y()});
    // Latitude with N/S, then longitude with E/W, separated by two spaces.
    const QString expected = QString::fromStdString(FormatCoordinate(ground.Latitude, 'N', 'S') + "  " +
                                                    FormatCoordinate(ground.Longitude, 'E', 'W'));
    EXPECT_EQ(pane.CursorText(), expected);
    EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("MapCursor"))->text(), expected);
    QEvent leave(QEvent::Leave);
    // When the pointer leaves the map, the cursor line is cleared.
    QApplication::sendEvent(map, &leave);
    EXPECT_TRUE(pane.CursorText().isEmpty());
  }
}

} // namespace
} // namespace kx
