// The main window's project map: it follows the route list, highlights the
// current route, opens the route editor on a double-clicked station, and
// keeps whether it shows in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "MainFormFixture.h"
#include "app/IniFile.h"
#include "ui/MapContents.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

// Route 7: two forward stations and one reverse; route 8: one forward
// station with a place and one without.
const char* const kPlacedRoutes =
    "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute><StationsForward>"
    "<Station><Name>A</Name><Coordinate><Latitude>5545000</Latitude><Longitude>3737000</Longitude>"
    "</Coordinate></Station>"
    "<Station><Name>B</Name><Coordinate><Latitude>5546000</Latitude><Longitude>3738000</Longitude>"
    "</Coordinate></Station></StationsForward><StationsReverse>"
    "<Station><Name>R</Name><Coordinate><Latitude>5546500</Latitude><Longitude>3738500</Longitude>"
    "</Coordinate></Station></StationsReverse></Route>"
    "<Route><Name>Вокзал</Name><NumRoute>8</NumRoute><StationsForward>"
    "<Station><Name>V</Name><Coordinate><Latitude>5544000</Latitude><Longitude>3736000</Longitude>"
    "</Coordinate></Station><Station><Name>W</Name></Station></StationsForward></Route></Project>";

class OverviewMapTest : public test::MainFormTest {
protected:
  MapView& Map() { return form->Overview().View(); }
  void Settle() {
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
  }
  std::vector<int> RoutesShown() {
    std::vector<int> routes;
    for (const MapStation& s : Map().Content().Stations)
      routes.push_back(s.Route);
    return routes;
  }
};

TEST_F(OverviewMapTest, FollowsTheRouteListAndItsCurrentRoute) {
  StartWithProject(kPlacedRoutes);
  Settle();
  EXPECT_EQ(RoutesShown(), (std::vector<int>{0, 0, 0, 1})); // W has no place
  SetCurrent(1, 1);
  EXPECT_EQ(Map().HighlightedRoute(), 1);

  Click("tbDelete"); // route 8 goes
  Settle();
  EXPECT_EQ(RoutesShown(), (std::vector<int>{0, 0, 0}));
  Find<QAction>("EditUndo")->trigger();
  Settle();
  EXPECT_EQ(RoutesShown(), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(Map().HighlightedRoute(), 1);

  // A click on a marker makes its route current.
  Map().CentreOn(0);
  QTest::mouseClick(&Map(), Qt::LeftButton, Qt::NoModifier, Map().ScreenOf(0).toPoint());
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_EQ(Map().HighlightedRoute(), 0);
}

// The map reads again only the routes a command touched; what it shows must
// still be what a fresh reading of the whole project gives.
TEST_F(OverviewMapTest, StaysEqualToAFreshReadingThroughEveryCommand) {
  StartWithProject(kPlacedRoutes);
  Settle();
  auto same = [this](const char* step) {
    Settle();
    const MapContent fresh = OverviewContent(form->Project());
    const std::vector<MapStation>& shown = Map().Content().Stations;
    ASSERT_EQ(shown.size(), fresh.Stations.size()) << step;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const MapStation& a = shown[i];
      const MapStation& b = fresh.Stations[i];
      EXPECT_TRUE(a.Route == b.Route && a.Direction == b.Direction && a.Row == b.Row &&
                  a.Place == b.Place && a.Colour == b.Colour && a.Group == b.Group)
          << step << ": station " << i;
    }
  };
  SetCurrent(1, 1);
  form->CloneRouteClick(); // 7, 8, a copy of 8
  same("copy");
  SetCurrent(0, 1);
  form->MoveRouteDownClick(); // 8, 7, the copy
  same("move down");
  form->MoveRouteDownClick(); // 8, the copy, 7
  same("move down again");
  form->MoveRouteUpClick();
  same("move up");
  form->DeleteRouteClick();
  same("delete");
  form->AddRouteClick();
  same("add");
  auto* undo = Find<QAction>("EditUndo");
  for (const char* step :
       {"undo add", "undo delete", "undo move up", "undo move", "undo move", "undo copy"}) {
    undo->trigger();
    same(step);
  }
  EXPECT_EQ(RoutesShown(), (std::vector<int>{0, 0, 0, 1}));
  // Every route goes, then comes back.
  SetCurrent(0, 1);
  form->DeleteRouteClick();
  form->DeleteRouteClick();
  same("empty");
  undo->trigger();
  undo->trigger();
  same("back");
}

TEST_F(OverviewMapTest, DoubleClickOpensTheRouteEditorOnTheStation) {
  StartWithProject(kPlacedRoutes);
  Settle();
  SetCurrent(1, 1);
  const int reverse = 2; // route 7's reverse station R
  ASSERT_EQ(Map().Content().Stations[reverse].Direction, 1);
  Map().CentreOn(reverse);
  int direction = -1, row = -1;
  QTimer::singleShot(0, [&] {
    QWidget* editor = QApplication::activeModalWidget();
    ASSERT_NE(editor, nullptr);
    direction = test::Find<QTabWidget>(editor, "DirectionPage")->currentIndex();
    row = test::Find<StationGrid>(editor, "StationGrid")->currentRow();
    editor->close();
  });
  QTest::mouseDClick(&Map(), Qt::LeftButton, Qt::NoModifier, Map().ScreenOf(reverse).toPoint());
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(CurrentRow(), 0); // the route of the station
}

TEST_F(OverviewMapTest, HiddenMapStaysHiddenAtTheNextStart) {
  StartWithProject(kPlacedRoutes);
  auto* dock = Find<QDockWidget>("ProjectMapDock");
  EXPECT_TRUE(dock->isVisible());
  Find<QAction>("ViewProjectMap")->trigger();
  EXPECT_FALSE(dock->isVisible());
  form.reset();
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "MainFormMap").substr(0, 2), "0,");
  form = std::make_unique<TMainForm>(dir.path().string() + "/", prompts);
  form->show();
  EXPECT_FALSE(Find<QDockWidget>("ProjectMapDock")->isVisible());
}

} // namespace
} // namespace kx
