/*
 * Runs CheckProject on generated project XML and checks which findings come out. The first test
 * parses the CheckFixture project, where findings were planted, and compares each finding's code,
 * severity, place and message with the plan. The second builds one small project per case; each is
 * clean except for one value at a limit or just past it, and the test compares the resulting list
 * of codes. The third installs a counting translator and checks that the number of text lookups is
 * the same for 10 and 200 stations. Sound file names are written as the placeholder FILE and
 * replaced with a readable MP3's path before parsing.
 */
#include <atomic>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "check/CheckFixture.h"
#include "check/ProjectCheck.h"
#include "project/ProjectDocument.h"
#include "text/Translation.h"

namespace kx {
namespace {

using namespace test::check;

// A parse failure is recorded as a test failure together with the XML, but the document is
// returned either way.
pugi::xml_document Parsed(const std::string& xml) {
  pugi::xml_document document;
  EXPECT_TRUE(ParseDocument(xml, document)) << xml;
  return document;
}

// Lists the codes in report order, so a whole report can be compared with one vector.
std::vector<std::string> Codes(const CheckReport& report) {
  std::vector<std::string> codes;
  for (const Finding& f : report.Findings)
    codes.push_back(f.Code);
  return codes;
}

// Every planted finding at its place, in the report's order, and nothing
// from the stations around them.
TEST(ProjectCheck, FixturePlantsEachFindingAtItsPlaceAndNothingElse) {
  // The planted list is in the report's order, so findings are compared index by index.
  const CheckFixture fixture;
  const CheckReport report = CheckProject(Parsed(fixture.xml));
  // ASSERT stops the test on a count mismatch; otherwise the index loop below could read past the
  // shorter vector. The text report is printed to show what was found.
  ASSERT_EQ(report.Findings.size(), fixture.planted.size()) << FormatFindingsText(report);
  std::size_t errors = 0;
  for (std::size_t i = 0; i < fixture.planted.size(); ++i) {
    const Planted& want = fixture.planted[i];
    const Finding& got = report.Findings[i];
    // Labels each failure with the index, the expected code and the actual message.
    SCOPED_TRACE(std::to_string(i) + " " + want.Code + ": " + got.Message);
    EXPECT_EQ(got.Code, want.Code);
    EXPECT_EQ(got.Severity == FindingSeverity::Error ? "error" : "warning",
              std::string(want.Severity));
    EXPECT_EQ(got.Route, want.Route);
    EXPECT_EQ(got.Number, want.Number);
    // A planted finding with no direction holds a null pointer, and it expects DirectionName to
    // give an empty string.
    EXPECT_EQ(std::string(DirectionName(got.Direction)), want.Direction ? want.Direction : "");
    EXPECT_EQ(got.Station, want.Station);
    EXPECT_EQ(got.File, want.File);
    // The bool adds 1 for each planted error, so both totals are checked against the plan.
    errors += std::string(want.Severity) == "error";
  }
  EXPECT_EQ(report.Errors, errors);
  EXPECT_EQ(report.Warnings, fixture.planted.size() - errors);

  // Messages name the route number, the station and the values.
  std::map<std::string, std::string> messages;
  for (const Finding& f : report.Findings)
    messages[f.Code + (f.Direction == FindingDirection::Shared ? "/shared" : "")] = f.Message;
  const std::string ok = "«ok.mp3»";
  EXPECT_EQ(messages["shared-reference"], "Маршрут 12, остановка «Рынок», объявление " + ok +
                                              ": ждёт общее объявление 2, а общих объявлений у "
                                              "маршрута 2");
  // Paths in messages are the ones the fixture wrote, so they are compared whole.
  EXPECT_EQ(messages["file-missing"], "Маршрут 12, остановка «Школа», объявление «missing.mp3»: "
                                      "файл не найден или не читается: " +
                                          fixture.files.missing);
  EXPECT_EQ(messages["file-missing/shared"],
            "Маршрут 12, общее объявление «gone.mp3»: файл не найден или не читается: " +
                fixture.files.folder.File("gone.mp3"));
  EXPECT_EQ(messages["file-not-mp3"], "Маршрут 12, остановка «Парк», объявление «notes.mp3»: "
                                      "не файл MP3: " +
                                          fixture.files.notMp3 + " (не является файлом MP3)");
  EXPECT_THAT(messages["file-damaged"],
              testing::StartsWith("Маршрут 12, остановка «Завод», объявление «damaged.mp3»: "
                                  "файл MP3 повреждён: " +
                                  fixture.files.damaged + ": "));
  // The distance comes from the geodesic computation, so the pattern accepts 289 to 291 m with any
  // tenth instead of one exact value.
  EXPECT_THAT(messages["zones-overlap"],
              testing::MatchesRegex("Маршрут 12, остановка «Парк»: зона перекрывается с зоной "
                                    "остановки «Школа»: расстояние 2(89|90|91),[0-9] м, сумма "
                                    "радиусов 300 м"));
  EXPECT_EQ(messages["heading-mismatch"], "Маршрут 12, остановка «Завод»: направление движения "
                                          "180,0° вне сектора: азимут 220°, угол захвата 30°");
  // As above, the distance to the repeated «Рынок» is matched loosely: 3 to 5 m with any tenth.
  EXPECT_THAT(messages["duplicate-station"],
              testing::MatchesRegex("Маршрут 12, остановка «Рынок»: стоит в [3-5],[0-9] м от "
                                    "несоседней остановки «Рынок»"));
  EXPECT_EQ(messages["no-announcements"],
            "Маршрут 12, остановка «Больница»: у остановки нет объявлений");
  EXPECT_EQ(messages["radius-range"],
            "Маршрут 12, остановка «Депо»: радиус 0 вне пределов 1…100000");
  EXPECT_EQ(messages["heading-range"],
            "Маршрут 12, остановка «Мост»: азимут 361 вне пределов 0…360");
  // An unnamed station is shown under a default name, and the message quotes the empty latitude
  // and longitude texts as read.
  EXPECT_EQ(messages["no-coordinates"], "Маршрут 12, остановка «Остановка без названия»: нет "
                                        "координат (широта «», долгота «»)");
  // The 60 minutes are shown as read, which is what makes the coordinate invalid.
  EXPECT_EQ(messages["coordinate-invalid"], "Маршрут 12, остановка «Озеро»: неверные координаты: "
                                            "широта 55° 60,000’, долгота 37° 36,000’");
  EXPECT_EQ(messages["delay-range"], "Маршрут 12, остановка «Конечная», объявление " + ok +
                                         ": задержка 65536 мс вне пределов 0…65535");
  EXPECT_EQ(messages["route-number"],
            "Маршрут 1234: номер «1234» не помещается в метку устройства");
  // The station name is one byte over the 255 bytes that the threshold cases accept.
  EXPECT_EQ(messages["device-limit"],
            "Маршрут 7а: Слишком длинное название остановки: " + std::string(256, 'x'));
  // A route without a number is named without one.
  EXPECT_EQ(messages["empty-direction"], "Маршрут без номера: в прямом направлении нет остановок");
}

// One project per case: a clean project (no finding at all) changed in one
// value, at a threshold or just past it.
struct ThresholdCase {
  const char* name;
  // Project XML, possibly holding FILE placeholders that the test loop replaces.
  std::string xml;
  std::vector<std::string> codes; // empty: the project stays clean
};

// Route type 2 is the one the Directions cases allow to have no reverse list, so a single forward
// stop raises no empty-direction finding. The type parameter is the station's type.
std::string OneStop(const std::string& zone, const std::vector<std::string>& files,
                    const std::string& number = "5", const std::string& type = "0") {
  return ProjectXml({RouteXml(number, "2", std::vector{StationXml("Остановка", zone, files, type)},
                              std::nullopt)});
}

// Two stations due north of each other: the travel bearing is exactly 0.
const GeoPoint kSouth = Snapped({55.7, 37.5});
// Steps 500 m due north; the test asserts that the bearing is exactly 0 before relying on it.
const GeoPoint kNorth = Step(kSouth, 0, 500);

// The south station's sector (azimuth 0, capture 10) agrees with the travel bearing. Only the
// north station's azimuth and capture vary, so any heading finding comes from it. The 50 m radii
// are far below the 500 m gap.
std::string Northward(int azimuth, int capture, int radius0 = 50, int radius1 = 50) {
  const std::string file = FileXml("FILE");
  return ProjectXml(
      {RouteXml("5", "2",
                std::vector{StationXml("Юг", ZoneAt(kSouth, radius0, 0, 10), {file}),
                            StationXml("Север", ZoneAt(kNorth, radius1, azimuth, capture), {file})},
                std::nullopt)});
}

// Stations 0 and 2 `thousandths` of a minute of latitude apart, station 1
// far from both.
std::string Returning(int thousandths) {
  const std::string file = FileXml("FILE");
  // Coordinates are written as degrees followed by minutes in thousandths: 5540000 is 55° 40,000’,
  // and adding n moves the point n thousandths of a minute north. Station Б, at 5541000, is a
  // whole minute north of А.
  const auto zone = [](int latitude) {
    return ZoneXml(std::to_string(latitude), "3730000", "1", "0", "0");
  };
  return ProjectXml({RouteXml("5", "2",
                              std::vector{StationXml("А", zone(5540000), {file}),
                                          StationXml("Б", zone(5541000), {file}),
                                          StationXml("В", zone(5540000 + thousandths), {file})},
                              std::nullopt)});
}

// The route has two shared announcements, so shared index 1 is the last valid one and 2 is one
// past it.
std::string WithShared(const std::string& values) {
  return ProjectXml({RouteXml("5", "2",
                              std::vector{StationXml("Остановка", ZoneXml("5540000", "3730000"),
                                                     {FileXml("FILE", values)})},
                              std::nullopt, {FileXml("FILE"), FileXml("FILE")})});
}

// Both direction lists repeat the same station, and a count of 0 gives an empty list.
std::string Directions(const std::string& type, int forward, int reverse) {
  const std::string station =
      StationXml("Остановка", ZoneXml("5540000", "3730000"), {FileXml("FILE")});
  return ProjectXml({RouteXml("5", type, std::vector<std::string>(forward, station),
                              std::vector<std::string>(reverse, station))});
}

// Each case expects exactly its listed codes, in order, and nothing else, so every other value in
// a case is clean. For the heading cases, travel is bearing 0 and capture is a half-width: azimuth
// 20 with capture 20 spans 0° to 40° and just includes the travel. Azimuth 21 spans 1° to 41° and
// misses it. Azimuth 340 spans 320° to 360°, across north.
TEST(ProjectCheck, EachCodeAtAndJustPastItsThreshold) {
  // Provides files on disk: a readable MP3, a missing path, a folder, a non-MP3 file and a damaged
  // MP3.
  const SoundFiles sounds;
  const std::string ok = FileXml("FILE");
  const std::string place = ZoneXml("5540000", "3730000");
  const auto zone = [](const std::string& lat, const std::string& lon) {
    return ZoneXml(lat, lon);
  };
  const auto ranged = [](const std::string& radius, const std::string& azimuth,
                         const std::string& capture) {
    return ZoneXml("5540000", "3730000", radius, azimuth, capture);
  };
  const auto delay = [&](const std::string& ms) {
    return OneStop(place, {FileXml("FILE", "<DelayLen>" + ms + "</DelayLen>")});
  };
  const auto named = [&](const std::string& name) {
    return ProjectXml(
        {RouteXml("5", "2", std::vector{StationXml(name, place, {ok})}, std::nullopt)});
  };
  // The heading cases depend on a travel bearing of exactly 0, so the test stops here if it is
  // not.
  ASSERT_EQ(Bearing(kSouth, kNorth), 0.0);
  // Radii summing to the whole metres between the two: not below the distance.
  const int apart = static_cast<int>(std::floor(Distance(kSouth, kNorth)));
  // For the zone cases, if the distance were 500.4 m, apart would be 500: radii 250 + 250 = 500
  // stay below the distance, while 250 + 251 = 501 exceeds it. In Returning, one thousandth of a
  // minute is about 1.85 m, so 6 gives 11.1 m and 5 gives 9.3 m, either side of the 10 m reach.
  // Route numbers fit with up to three digits, with or without a trailing letter. Shared index 255
  // is flagged with DelayStart 3, but not with PlayOn 1 or DelayStart 2.
  const std::vector<ThresholdCase> cases = {
      {"on the equator", OneStop(zone("0", "1"), {ok}), {}},
      {"both zero", OneStop(zone("0", "0"), {ok}), {"no-coordinates"}},
      {"not a number", OneStop(zone("55.5", "3730000"), {ok}), {"no-coordinates"}},
      {"no longitude",
       OneStop("<Coordinate><Latitude>5540000</Latitude></Coordinate>", {ok}),
       {"no-coordinates"}},
      {"no zone", OneStop("", {ok}), {"no-coordinates"}},
      {"latitude 90° 00,000’", OneStop(zone("9000000", "3730000"), {ok}), {}},
      {"latitude past 90°", OneStop(zone("9000001", "3730000"), {ok}), {"coordinate-invalid"}},
      {"longitude 180° 00,000’", OneStop(zone("5540000", "18000000"), {ok}), {}},
      {"longitude past 180°", OneStop(zone("5540000", "18000001"), {ok}), {"coordinate-invalid"}},
      {"minutes 59,999", OneStop(zone("5559999", "3759999"), {ok}), {}},
      {"minutes 60", OneStop(zone("5540000", "3760000"), {ok}), {"coordinate-invalid"}},
      {"negative latitude", OneStop(zone("-5540000", "3730000"), {ok}), {"coordinate-invalid"}},
      {"radius 1", OneStop(ranged("1", "0", "0"), {ok}), {}},
      {"radius 0", OneStop(ranged("0", "0", "0"), {ok}), {"radius-range"}},
      {"radius 100000", OneStop(ranged("100000", "0", "0"), {ok}), {}},
      {"radius 100001", OneStop(ranged("100001", "0", "0"), {ok}), {"radius-range"}},
      {"radius missing",
       OneStop("<Coordinate><Latitude>5540000</Latitude><Longitude>3730000"
               "</Longitude><Azimut>0</Azimut><DeltaAzimut>0</DeltaAzimut>"
               "</Coordinate>",
               {ok}),
       {"radius-range"}},
      {"azimuth 360, capture 90", OneStop(ranged("50", "360", "90"), {ok}), {}},
      {"azimuth 361", OneStop(ranged("50", "361", "0"), {ok}), {"heading-range"}},
      {"azimuth -1", OneStop(ranged("50", "-1", "0"), {ok}), {"heading-range"}},
      {"capture 91", OneStop(ranged("50", "0", "91"), {ok}), {"heading-range"}},
      {"sector edge on the travel", Northward(20, 20), {}},
      {"travel just outside", Northward(21, 20), {"heading-mismatch"}},
      {"edge across north", Northward(340, 20), {}},
      {"just outside across north", Northward(339, 20), {"heading-mismatch"}},
      {"capture 0: heading not checked", Northward(180, 0), {}},
      {"zones touching", Northward(0, 10, apart / 2, apart - apart / 2), {}},
      {"zones overlapping", Northward(0, 10, apart / 2, apart - apart / 2 + 1), {"zones-overlap"}},
      {"11.1 m from a station two back", Returning(6), {}},
      {"9.3 m from a station two back", Returning(5), {"duplicate-station"}},
      {"ordinary, both directions", Directions("1", 1, 1), {}},
      {"ordinary, no reverse", Directions("1", 1, 0), {"empty-direction"}},
      {"type unset, no reverse", Directions("", 1, 0), {"empty-direction"}},
      {"ring, no reverse", Directions("2", 1, 0), {}},
      {"no forward", Directions("2", 0, 0), {"empty-direction"}},
      {"stop with an announcement", OneStop(place, {ok}), {}},
      {"stop without", OneStop(place, {}), {"no-announcements"}},
      {"stop without Files",
       ProjectXml({RouteXml("5", "2", std::vector{StationXml("Остановка", place, {}, "0", false)},
                            std::nullopt)}),
       {"no-announcements"}},
      {"route point without", OneStop(place, {}, "5", "1"), {}},
      {"type 257 reads as a route point", OneStop(place, {}, "5", "257"), {}},
      {"last shared announcement",
       WithShared("<DelayStart>3</DelayStart><SharedFileIdx>1</SharedFileIdx>"),
       {}},
      {"one past the shared ones",
       WithShared("<DelayStart>3</DelayStart><SharedFileIdx>2</SharedFileIdx>"),
       {"shared-reference"}},
      {"no shared one chosen",
       WithShared("<DelayStart>3</DelayStart><SharedFileIdx>255</SharedFileIdx>"),
       {"shared-reference"}},
      {"on an input",
       WithShared("<PlayOn>1</PlayOn><DelayStart>3</DelayStart><SharedFileIdx>255</SharedFileIdx>"),
       {}},
      {"after leaving the zone",
       WithShared("<DelayStart>2</DelayStart><SharedFileIdx>255</SharedFileIdx>"),
       {}},
      {"delay 65535", delay("65535"), {}},
      {"delay 65536", delay("65536"), {"delay-range"}},
      {"delay 0", delay("0"), {}},
      {"delay -1", delay("-1"), {"delay-range"}},
      {"file missing", OneStop(place, {FileXml(sounds.missing)}), {"file-missing"}},
      {"a folder", OneStop(place, {FileXml(sounds.subfolder)}), {"file-missing"}},
      {"no file name", OneStop(place, {FileXml("")}), {"file-missing"}},
      {"not MPEG audio", OneStop(place, {FileXml(sounds.notMp3)}), {"file-not-mp3"}},
      {"damaged frames", OneStop(place, {FileXml(sounds.damaged)}), {"file-damaged"}},
      {"number 123", OneStop(place, {ok}, "123"), {}},
      {"number 1234", OneStop(place, {ok}, "1234"), {"route-number"}},
      {"number 123а", OneStop(place, {ok}, "123а"), {}},
      {"number 1234а", OneStop(place, {ok}, "1234а"), {"route-number"}},
      {"station name of 255 bytes", named(std::string(255, 'x')), {}},
      {"station name of 256 bytes", named(std::string(256, 'x')), {"device-limit"}},
  };
  for (const ThresholdCase& c : cases) {
    std::string xml = c.xml;
    // Replaces the four characters after each '>' of a >FILE< text with the MP3 path, keeping the
    // brackets. The loop ends once no >FILE< remains.
    for (std::size_t at; (at = xml.find(">FILE<")) != std::string::npos;)
      xml.replace(at + 1, 4, sounds.ok);
    const CheckReport report = CheckProject(Parsed(xml));
    // On failure, prints the case name and the full text report.
    EXPECT_EQ(Codes(report), c.codes) << c.name << "\n" << FormatFindingsText(report);
  }
}

// The texts are looked up once per check, not once per finding: a project
// has tens of thousands of stations, and an English session asks its
// catalogue for each lookup.
TEST(ProjectCheck, TextLookupsDoNotGrowWithTheFindings) {
  // The counter is atomic, so lookups made from any thread are counted.
  std::atomic<int> lookups{0};
  SetTextTranslator([&lookups](const char*, const char*) {
    ++lookups;
    return std::string();
  });
  // Returns only the lookups made by the check and the two formatters, because the counter is
  // reset after parsing.
  const auto lookupsFor = [&](int stations) {
    // Every station has no zone and no announcement: two findings each.
    const std::vector<std::string> list(static_cast<std::size_t>(stations),
                                        StationXml("Остановка", "", {}));
    const pugi::xml_document document =
        Parsed(ProjectXml({RouteXml("5", "2", list, std::nullopt)}));
    lookups = 0;
    const CheckReport report = CheckProject(document);
    // At two findings per station, 10 stations give 20 findings and 200 give 400.
    EXPECT_EQ(report.Findings.size(), static_cast<std::size_t>(2 * stations));
    FormatFindingsText(report);
    FormatFindingsJson(report);
    return lookups.load();
  };
  // Only equality is checked: lookups must not scale with findings, while the count itself is not
  // pinned.
  EXPECT_EQ(lookupsFor(10), lookupsFor(200));
  // Clears the translator before the counter it captures by reference goes out of scope, so later
  // tests do not call into it.
  SetTextTranslator({});
}

} // namespace
} // namespace kx
