// Feed routes made into project routes: names, numbers, types, places,
// zones along the travel, and the routes that cannot be made.
#include <gtest/gtest.h>

#include "import/gtfs/GtfsImport.h"
#include "import/gtfs/SmallFeed.h"
#include "project/ProjectDocument.h"
#include "project/RouteRecords.h"

namespace kx::gtfs {
namespace {

using test::SmallFeed;

// Puts the route into a fresh project and serializes it with the project writer, so the
// expectation can be the whole file a save would produce.
std::string Text(const pugi::xml_document& route) {
  pugi::xml_document project;
  InitNewProject(project);
  project.document_element().append_copy(route.document_element());
  return SerializeDocument(project);
}

TEST(GtfsImport, ARouteWithBothDirections) {
  // The two numbers reappear as every station's Radius (30) and DeltaAzimut (40).
  const ImportResult result = ImportRoutes(SmallFeed(), {"R1"}, {30, 40});
  ASSERT_EQ(result.routes.size(), 1u);
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_TRUE(result.refusals.empty());
  // The route as the route editor would write it after a Save.
  const std::string station = R"(            <Station>
                <Name>%s</Name>
                <StationType>0</StationType>
                <Coordinate>
                    <Latitude>%s</Latitude>
                    <Longitude>%s</Longitude>
                    <Radius>30</Radius>
                    <Azimut>%s</Azimut>
                    <DeltaAzimut>40</DeltaAzimut>
                </Coordinate>
                <Files />
            </Station>
)";
  // Fills the `%s` markers in order: name, latitude, longitude, azimuth. Each replace takes the
  // first marker still left, so the argument order must match the template.
  const auto s = [&](const char* name, const char* lat, const char* lon, const char* azimuth) {
    std::string text = station;
    for (const char* value : {name, lat, lon, azimuth})
      text.replace(text.find("%s"), 2, value);
    return text;
  };
  // Coordinates are degrees times 100000 plus thousandths of a minute: 55.01° is 55° 0.6', giving
  // 5500600, and 37.017° is 37° 1.02', giving 3701020. The first station's azimuth is 0; each
  // later one is the bearing from the previous stop. Forward runs north (0), east (90), south
  // (180); reverse runs north (0), west (270), south (180).
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Project Version=\"KXRouteProjectFile 1.0\">\n"
      "    <Route>\n"
      "        <Name>Вокзал — Школа</Name>\n"
      "        <Type>1</Type>\n"
      "        <NumRoute>12а</NumRoute>\n"
      "        <RouteControl>0</RouteControl>\n"
      "        <SharedFiles>\n"
      "            <Files />\n"
      "        </SharedFiles>\n"
      "        <StationsForward>\n" +
      s("Вокзал", "5500000", "3700000", "0") + s("Рынок, центр", "5500600", "3700000", "0") +
      s("Парк", "5500600", "3701020", "90") + s("Школа", "5500000", "3701020", "180") +
      "        </StationsForward>\n"
      "        <StationsReverse>\n" +
      s("Школа", "5500000", "3701020", "0") + s("Парк", "5500600", "3701020", "0") +
      s("Рынок, центр", "5500600", "3700000", "270") + s("Вокзал", "5500000", "3700000", "180") +
      "        </StationsReverse>\n"
      "    </Route>\n"
      "</Project>\n";
  EXPECT_EQ(Text(*result.routes[0]), expected);
}

TEST(GtfsImport, NamesNumbersTypesAndRefusals) {
  // Of the five ids, only R2 and R3 become routes. R4 is refused for its southern stop, R5 for
  // having no trips, and R9 because it is not in the feed. The refusals below come in the order
  // the ids were requested.
  const ImportResult result = ImportRoutes(SmallFeed(), {"R2", "R3", "R4", "R5", "R9"});
  ASSERT_EQ(result.routes.size(), 2u);
  // A ring: it ends at the parent station it started from; no long name.
  pugi::xml_node ring = result.routes[0]->document_element();
  // With no long name, the name is built as the first stop's name, a dash, then the last stop's
  // name.
  EXPECT_EQ(ChildText(ring, tag::Name), "Рынок, центр — Рынок, другая сторона");
  EXPECT_EQ(ChildText(ring, tag::Type), "2");
  EXPECT_EQ(ChildText(ring, tag::NumRoute), "7");
  // All five forward stops are kept. The reverse list is empty because the ring has no reverse
  // trips.
  EXPECT_EQ(ElementCount(FindChild(ring, tag::StationsForward)), 5u);
  EXPECT_EQ(ElementCount(FindChild(ring, tag::StationsReverse)), 0u);
  // A short name the label cannot show: no number, and a warning naming the route.
  pugi::xml_node named = result.routes[1]->document_element();
  EXPECT_EQ(ChildText(named, tag::NumRoute), "");
  EXPECT_EQ(ChildText(named, tag::Name), "Красная линия");
  StationList stations;
  ReadDirection(FindChild(named, tag::StationsForward), stations);
  ASSERT_EQ(stations.size(), 2u);
  // No radius or delta azimuth was passed here, so 50 and 45 are used (R1's test passes 30 and
  // 40).
  EXPECT_EQ(stations[0].Radius, 50);
  EXPECT_EQ(stations[0].DeltaAzimut, 45);
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{"Маршрут «Red» (route_id R3): номер «Red» не помещается на "
                                      "табло, маршрут добавлен без номера"}));
  EXPECT_EQ(result.refusals,
            (std::vector<std::string>{
                "Маршрут «9» не импортирован: координаты остановки «Юг» (stop_id S) -33.868820, "
                "151.209290 нельзя записать: в проекте широта только северная, долгота только "
                "восточная",
                "Маршрут «10» не импортирован: у него нет рейсов",
                "Маршрут с route_id «R9» не найден в routes.txt"}));
}

// Coordinates round to the nearest thousandth of a minute, and a minute count that rounds up to 60
// carries into the degrees.
TEST(GtfsImport, CoordinatesRoundToTheThousandthOfAMinute) {
  Feed feed;
  feed.stops = {{"A", "a", 55.7558333, 37.6173, ""},   // 55° 45,350’ 37° 37,038’
                {"B", "b", 59.99999999, 179.9999999, ""}}; // rounds up into the degrees
  Direction forward;
  forward.trips = 1;
  forward.patterns.push_back({{0, 1}, 1, "t"});
  // One route with only a forward direction: a single pattern over both stops, with one trip.
  feed.routes = {{"R", "1", "", forward, {}}};
  const ImportResult result = ImportRoutes(feed, {"R"});
  ASSERT_EQ(result.routes.size(), 1u);
  StationList stations;
  ReadDirection(FindChild(result.routes[0]->document_element(), tag::StationsForward), stations);
  ASSERT_EQ(stations.size(), 2u);
  // 55.7558333° is 55° 45.349998', rounded to 45.350', giving 5545350.
  EXPECT_EQ(stations[0].Latitude, 5545350);
  EXPECT_EQ(stations[0].Longitude, 3737038);
  EXPECT_EQ(stations[1].Latitude, 6000000);
  EXPECT_EQ(stations[1].Longitude, 18000000);
}

} // namespace
} // namespace kx::gtfs
