// The route editor's map as the user meets it: rows and markers select each
// other, a dragged marker or sector tip and a click after "Указать на карте"
// change the station as one step that Ctrl+Z takes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "RouteEditorFixture.h"
#include "geo/GeoPoint.h"
#include "project/ProjectDocument.h"
#include "project/StationFields.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/StationForm.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

// Forward: A with a zone and a 30° sector, B an intermediate point, C with
// no coordinates; reverse: R.
const char* const kRoute =
    "<Route><Name>R</Name><StationsForward>"
    "<Station><Name>A</Name><Coordinate><Latitude>5545000</Latitude><Longitude>3737000</Longitude>"
    "<Radius>40</Radius><Azimut>10</Azimut><DeltaAzimut>30</DeltaAzimut></Coordinate></Station>"
    "<Station><Name>B</Name><StationType>1</StationType><Coordinate><Latitude>5545300</Latitude>"
    "<Longitude>3737600</Longitude></Coordinate></Station>"
    "<Station><Name>C</Name></Station>"
    "</StationsForward><StationsReverse><Station><Name>R</Name><Coordinate>"
    "<Latitude>5545600</Latitude><Longitude>3736800</Longitude></Coordinate></Station>"
    "</StationsReverse></Route>";

// A press, moves and a release with the left button held throughout, as a
// mouse gives them.
void Drag(QWidget* w, QPointF from, QPointF to) {
  auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    send(QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

class RouteMapTest : public test::RouteEditorFixture {
protected:
  void SetUp() override {
    OpenRoute(kRoute);
    form->resize(900, 700);
    QApplication::processEvents();
  }

  MapView& Map() { return form->Map().View(); }
  int IdOf(int direction, int row) {
    const auto& stations = Map().Content().Stations;
    for (std::size_t id = 0; id < stations.size(); ++id)
      if (stations[id].Direction == direction && stations[id].Row == row)
        return static_cast<int>(id);
    ADD_FAILURE() << "no marker for " << direction << "/" << row;
    return -1;
  }
  const TStation& Forward(int row) {
    return form->Work().ForwardStations[static_cast<std::size_t>(row)];
  }
};

TEST_F(RouteMapTest, RowsAndMarkersSelectEachOther) {
  // C has no place, so it has no marker; B is drawn small.
  ASSERT_EQ(Map().Content().Stations.size(), 3u);
  EXPECT_TRUE(Map().Content().Stations[static_cast<std::size_t>(IdOf(0, 1))].Small);
  SelectStation(1);
  ASSERT_EQ(Map().Current(), IdOf(0, 1));
  const QPointF centre(Map().width() / 2.0, Map().height() / 2.0);
  EXPECT_NEAR(Map().ScreenOf(IdOf(0, 1)).x(), centre.x(), 1.0);
  EXPECT_NEAR(Map().ScreenOf(IdOf(0, 1)).y(), centre.y(), 1.0);

  // A click on the reverse station's marker brings up its tab and row, and
  // the map stays where the user is looking.
  const PlanePoint before = Map().View().Centre();
  QTest::mouseClick(&Map(), Qt::LeftButton, Qt::NoModifier,
                    Map().ScreenOf(IdOf(1, 0)).toPoint());
  EXPECT_EQ(Find<QTabWidget>("DirectionPage")->currentIndex(), 1);
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_EQ(Map().Current(), IdOf(1, 0));
  EXPECT_EQ(Map().View().Centre().X, before.X);
  EXPECT_EQ(Map().View().Centre().Y, before.Y);
}

TEST_F(RouteMapTest, DraggedMarkerMovesTheStationAsOneUndoableStep) {
  Map().View().SetZoom(17);
  const int a = IdOf(0, 0);
  Map().CentreOn(a);
  const QPointF from = Map().ScreenOf(a);
  const QPointF to = from + QPointF(60, -30);
  const GeoPoint expected = Map().View().ToGeo({to.x(), to.y()});
  Drag(&Map(), from, to);
  EXPECT_EQ(Forward(0).Latitude, PackedCoordinate(expected.Latitude));
  EXPECT_EQ(Forward(0).Longitude, PackedCoordinate(expected.Longitude));
  EXPECT_NE(Forward(0).Longitude, 3737000);
  EXPECT_EQ(Forward(0).Radius, 40); // the rest of the station stays
  EXPECT_EQ(Find<QLineEdit>("edLonFwd")->displayText().toStdString(),
            CoordinateText(Forward(0).Longitude, kLongitudeDegreeDigits));
  EXPECT_EQ(UndoAction()->text(), QStringLiteral("Отменить Изменение остановки «A»"));

  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Forward(0).Latitude, 5545000);
  EXPECT_EQ(Forward(0).Longitude, 3737000);
  EXPECT_NEAR(Map().ScreenOf(a).x(), from.x(), 1.0); // the marker is back too
  EXPECT_FALSE(form->HasChanges());
}

TEST_F(RouteMapTest, AClickAfterPlaceOnMapPlacesAStationWithoutCoordinates) {
  SelectStation(2);
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  Find<QPushButton>("btnPlaceOnMap")->click();
  ASSERT_TRUE(Map().Placing());
  const QPoint at(Map().width() / 3, Map().height() / 3);
  const GeoPoint expected = Map().View().ToGeo({double(at.x()), double(at.y())});
  QTest::mouseClick(&Map(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(Map().Placing());
  EXPECT_EQ(Forward(2).Latitude, PackedCoordinate(expected.Latitude));
  EXPECT_EQ(Forward(2).Longitude, PackedCoordinate(expected.Longitude));
  EXPECT_EQ(Map().Current(), IdOf(0, 2)); // now on the map, and current
  UndoAction()->trigger();
  EXPECT_EQ(Forward(2).Latitude, 0);
  EXPECT_EQ(Map().Content().Stations.size(), 3u);

  // Escape gives up placing even with the focus in a field.
  Find<QPushButton>("btnPlaceOnMap")->click();
  ASSERT_TRUE(Map().Placing());
  Find<QLineEdit>("edRadiusFwd")->setFocus();
  test::SendKey(Find<QLineEdit>("edRadiusFwd"), Qt::Key_Escape);
  EXPECT_FALSE(Map().Placing());
  EXPECT_TRUE(form->isVisible());
}

TEST_F(RouteMapTest, DraggedSectorTipSetsTheAzimuth) {
  SelectStation(0);
  const int a = IdOf(0, 0);
  const std::optional<QPointF> tip = Map().SectorTipOf(a);
  ASSERT_TRUE(tip.has_value());
  const QPointF centre = Map().ScreenOf(a);
  // Due south of the marker.
  Drag(&Map(), *tip, centre + QPointF(0, 80));
  EXPECT_EQ(Forward(0).Azimut, 180);
  EXPECT_EQ(Find<QLineEdit>("edAzimutFwd")->text(), QStringLiteral("180"));
  UndoAction()->trigger();
  EXPECT_EQ(Forward(0).Azimut, 10);
}

} // namespace
} // namespace kx
