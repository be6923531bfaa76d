/*
 * Checks the reader of check-point files, where keyed Name, PExt and Prms lines in Windows-1251
 * become records with a name, a circle or polygon zone and a parameter, sorted by name. A record
 * begins with a long enough Name line and takes its zone from PExt. It is kept only when a Prms
 * line ends it. CheckPointRows turns the circles into degree-minute rows. ReadCheckPointFile wraps
 * the parser and gives no value, plus one message, when the file is missing or cannot be opened.
 */
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "import/CheckPointFile.h"
#include "text/Codepage.h"

namespace kx {
namespace {

using test::Message;
using test::RecordingSink;
using test::TempFolder;
using testing::ElementsAre;

// Check-point files are Windows-1251; the tests write their text in UTF-8.
CheckPointList Parse(const std::string& utf8Text) {
  return ParseCheckPoints(Utf8ToCp1251(utf8Text));
}

// Builds one complete record as three lines; the default parameter line starts with 1.
std::string Circle(const std::string& name, const std::string& zone,
                   const std::string& prms = "1 ,0 ,0 ,0 ,0") {
  return "Name=" + name + "\nPExt=" + zone + "\nPrms=" + prms + "\n";
}

TEST(CheckPointFile, ReadsACircleRecord) {
  // The name line keeps only the text after its first comma, trimmed, so "7, Остановка" gives
  // "Остановка".
  const CheckPointList points =
      Parse(Circle("7, Остановка", "(55.755833 37.617222 R50)", "12 ,3 ,4 ,5 ,6"));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].Name, "Остановка");
  EXPECT_DOUBLE_EQ(points[0].Latitude, 55.755833);
  EXPECT_DOUBLE_EQ(points[0].Longitude, 37.617222);
  EXPECT_EQ(points[0].Radius, 50);
  EXPECT_EQ(points[0].Parameter, 12);
  EXPECT_TRUE(points[0].IsCircle());
  // Minutes are cut to thousandths: 0.755833° × 60 = 45.34998′, shown as 45,349.
  EXPECT_THAT(CheckPointRows(points),
              ElementsAre(PointRow{"Остановка", "55° 45,349’ N", "37° 37,033’ E", "50"}));
}

class LineBreakTest : public testing::TestWithParam<const char*> {};

TEST_P(LineBreakTest, EveryBreakReadsAlike) {
  // Each record is written with this instance's break, and the last line has none.
  const std::string br = GetParam();
  const CheckPointList points =
      ParseCheckPoints("Name=A" + br + "PExt=(1 2 R3)" + br + "Prms=4" + br + "Name=B" + br +
                       "PExt=(5 6 R7)" + br + "Prms=8");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].Name, "A");
  EXPECT_EQ(points[0].Parameter, 4);
  EXPECT_EQ(points[1].Name, "B");
  EXPECT_EQ(points[1].Radius, 7);
  EXPECT_EQ(points[1].Parameter, 8); // the last line has no break
}

// Covers CR LF, LF, CR and the reversed LF CR pair.
INSTANTIATE_TEST_SUITE_P(Breaks, LineBreakTest, testing::Values("\r\n", "\n", "\r", "\n\r"));

TEST(CheckPointFile, BlankLinesBetweenBreaksAreJustShortLines) {
  // The mix of CR and LF between keys must neither split the record nor start a new one.
  EXPECT_EQ(ParseCheckPoints("Name=A\r\n\r\n\n\r\rPExt=(1 2 R3)\n\n\nPrms=4\r\r").size(), 1u);
}

TEST(CheckPointFile, NulEndsTheUsefulPartOfALine) {
  using namespace std::string_literals;
  // The ""s literal keeps the embedded NULs in the std::string; a plain char literal would stop at
  // the first one. Text after a NUL on each line, such as the second zone, is not read.
  const CheckPointList points =
      ParseCheckPoints("Name=Abc\0Def\nPExt=(1 2 R3)\0(9 9 R9)\nPrms=4\0 5\n"
                       // "Name=" followed by NUL is only 5 useful characters: no record starts.
                       "Name=\0Zzzzzz\nPExt=(1 2 R3)\nPrms=4\n"s);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].Name, "Abc");
  EXPECT_EQ(points[0].Radius, 3);
}

struct NameCase {
  const char* Line;
  const char* Name;
};

class NameLineTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameLineTest, TakesTheTextAfterTheFirstComma) {
  const CheckPointList points = Parse(Circle(GetParam().Line, "(1 2 R3)"));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].Name, GetParam().Name);
}

// Leading and trailing spaces, tabs and control bytes are trimmed. When the only comma is the last
// character, the whole untrimmed text is kept. "12, " has text after its comma, and that text
// trims to an empty name.
INSTANTIATE_TEST_SUITE_P(Names, NameLineTest,
                         testing::Values(NameCase{"12, Остановка", "Остановка"},
                                         NameCase{"Остановка", "Остановка"},
                                         NameCase{" \tОстановка \x01", "Остановка"},
                                         NameCase{"a, b, c ", "b, c"},
                                         // A comma that ends the text keeps everything.
                                         NameCase{" Остановка,", " Остановка,"},
                                         NameCase{"12,", "12,"}, NameCase{"12, ", ""}));

TEST(CheckPointFile, NameAloneIsTooShortToBeginARecord) {
  // "Name=" is ignored, so A's record goes on and ends with A's values.
  const CheckPointList points = ParseCheckPoints("Name=A\nPExt=(1 2 R3)\nName=\nPrms=4\n");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].Name, "A");
}

TEST(CheckPointFile, KeysCountOnlyAtTheStartAndInTheirCase) {
  // A leading space, a lower-case key, or a space before the opening parenthesis each stop the
  // record from being read, so no point is given.
  EXPECT_TRUE(ParseCheckPoints(" Name=A\nPExt=(1 2 R3)\nPrms=4\n").empty());
  EXPECT_TRUE(ParseCheckPoints("name=A\nPExt=(1 2 R3)\nPrms=4\n").empty());
  EXPECT_TRUE(ParseCheckPoints("Name=A\npext=(1 2 R3)\nPrms=4\n").empty());
  EXPECT_TRUE(ParseCheckPoints("Name=A\nPExt= (1 2 R3)\nPrms=4\n").empty());
}

struct ZoneCase {
  const char* Zone;
  bool Kept;
  std::int32_t Radius;
};

class CircleZoneTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(CircleZoneTest, ChecksBoundsAndClampsTheRadius) {
  const CheckPointList points = ParseCheckPoints(Circle("A", GetParam().Zone));
  ASSERT_EQ(points.size(), GetParam().Kept ? 1u : 0u);
  if (GetParam().Kept) {
    EXPECT_EQ(points[0].Radius, GetParam().Radius);
  }
}

// The radius is clamped to 2..32500, including 0, negatives and values too large for any integer.
// Latitude must lie in -90..90 and longitude in -180..180, and NaN and infinity are refused. The
// opening parenthesis, the R and a number after it are required, but the closing parenthesis is
// not; blanks may sit anywhere inside.
INSTANTIATE_TEST_SUITE_P(
    Circles, CircleZoneTest,
    testing::Values(
        ZoneCase{"(55 37 R0)", true, 2}, ZoneCase{"(55 37 R1)", true, 2},
        ZoneCase{"(55 37 R40000)", true, 32500}, ZoneCase{"(55 37 R32500)", true, 32500},
        ZoneCase{"(55 37 R99999999999999999999)", true, 32500}, ZoneCase{"(55 37 R-5)", true, 2},
        ZoneCase{"(90 180 R10", true, 10}, // no closing parenthesis needed
        ZoneCase{"(-90 -180 R10)", true, 10}, ZoneCase{"(  55.5\t37.5   R 10)", true, 10},
        ZoneCase{"(90.0001 37 R10)", false, 0}, ZoneCase{"(55 180.5 R10)", false, 0},
        ZoneCase{"(nan 37 R10)", false, 0}, ZoneCase{"(55 inf R10)", false, 0},
        ZoneCase{"(55 37 10)", false, 0}, ZoneCase{"(55 37 R)", false, 0},
        ZoneCase{"55 37 R10", false, 0}));

TEST(CheckPointFile, ParameterIsTheFirstNumberClamped) {
  // Only the first number counts, and it is clamped to 0..600; a line without a number gives 0,
  // and a leading space is allowed.
  EXPECT_EQ(ParseCheckPoints(Circle("A", "(1 2 R3)", "700 ,1 ,2 ,3 ,4"))[0].Parameter, 600);
  EXPECT_EQ(ParseCheckPoints(Circle("A", "(1 2 R3)", "-5 ,1"))[0].Parameter, 0);
  EXPECT_EQ(ParseCheckPoints(Circle("A", "(1 2 R3)", "x"))[0].Parameter, 0);
  EXPECT_EQ(ParseCheckPoints(Circle("A", "(1 2 R3)", " 600"))[0].Parameter, 600);
}

TEST(CheckPointFile, RecordsWithoutAValidZoneOrAnEndGiveNoPoint) {
  // "Prms=" before a valid "PExt=" ends the record; later lines wait for a new name.
  EXPECT_TRUE(ParseCheckPoints("Name=A\nPrms=1\nPExt=(1 2 R3)\nPrms=1\n").empty());
  // A latitude of 91 fails the bounds, so the zone is invalid and the record gives nothing.
  EXPECT_TRUE(ParseCheckPoints("Name=A\nPExt=(91 2 R3)\nPrms=1\n").empty());
  EXPECT_TRUE(ParseCheckPoints("Name=A\nPExt=(x)\nPrms=1\n").empty());
  // A record not ended by "Prms=" is dropped by the next name and at the end of the file.
  const CheckPointList points = ParseCheckPoints(
      "Name=A\nPExt=(1 2 R3)\nName=B\nPExt=(4 5 R6)\nPrms=1\nName=C\nPExt=(1 2 R3)\n");
  // A is dropped when B's name begins a new record, and C is dropped at the end of the text.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].Name, "B");
}

TEST(CheckPointFile, ReadsPolygonZonesWithInnerPolygons) {
  // PExt may hold several parenthesised lists of "latitude longitude" pairs split by commas, each
  // list one polygon. PInt adds inner polygons only once PExt has been read.
  const CheckPointList points =
      ParseCheckPoints("Name=Zone\nPInt=(9 9,8 8)\n"
                       "PExt=(55.1 37.1,55.2 37.2,55.3 37.3),(55.4 37.4,55.5 37.5)\n"
                       "PInt=(55.15 37.15,55.16 37.16)\nPrms=1\n");
  ASSERT_EQ(points.size(), 1u);
  const TCheckPoint& zone = points[0];
  ASSERT_TRUE(zone.PExt.has_value());
  ASSERT_EQ(zone.PExt->size(), 2u);
  EXPECT_EQ((*zone.PExt)[0].Count(), 3);
  EXPECT_EQ((*zone.PExt)[1].Count(), 2);
  EXPECT_EQ((*zone.PExt)[1].Vertices[1], (TrackVertex{55.5, 37.5}));
  // The "PInt=" line before the polygons was ignored.
  ASSERT_TRUE(zone.PInt.has_value());
  ASSERT_EQ(zone.PInt->size(), 1u);
  EXPECT_EQ((*zone.PInt)[0].Vertices[0], (TrackVertex{55.15, 37.15}));
  EXPECT_FALSE(zone.IsCircle());
  // CheckPointRows lists circles only, so a polygon record gives no row.
  EXPECT_TRUE(CheckPointRows(points).empty());
}

TEST(CheckPointFile, PolygonsOfOneRecordDoNotLeakIntoTheNext) {
  // Record B must not keep A's polygons, or it would not count as a circle and would lose its row.
  const CheckPointList points = ParseCheckPoints("Name=A\nPExt=(1 2,3 4)\nPrms=1\n"
                                                 "Name=B\nPExt=(5 6 R7)\nPrms=1\n");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FALSE(points[0].IsCircle());
  EXPECT_TRUE(points[1].IsCircle());
  EXPECT_EQ(CheckPointRows(points).size(), 1u);
}

TEST(CheckPointFile, SortsByNameIgnoringCase) {
  // Names equal but for case may come in either order, hence the unordered checks. "Больница"
  // precedes "бульвар" because о sorts before у once case is ignored.
  const CheckPointList points =
      Parse(Circle("вокзал", "(1 2 R3)") + Circle("Вокзал", "(1 2 R4)") +
            Circle("Аэропорт", "(1 2 R3)") + Circle("Больница", "(1 2 R3)") +
            Circle("аэропорт", "(1 2 R5)") + Circle("бульвар", "(1 2 R3)"));
  std::vector<std::string> names;
  for (const TCheckPoint& p : points)
    names.push_back(p.Name);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 2),
              testing::UnorderedElementsAre("Аэропорт", "аэропорт"));
  EXPECT_EQ(names[2], "Больница");
  EXPECT_EQ(names[3], "бульвар");
  EXPECT_THAT(std::vector<std::string>(names.begin() + 4, names.end()),
              testing::UnorderedElementsAre("Вокзал", "вокзал"));
}

TEST(CheckPointFile, ReadsAFileAndListsItsCircles) {
  RecordingSink messages;
  // There are four points but only three rows, since CheckPointRows skips points that are not
  // circles. The 0,0 row takes S and W because FormatCoordinate gives exactly 0 the negative
  // letter.
  const std::optional<CheckPointList> points =
      ReadCheckPointFile(test::DataFile("sample.chp"), messages);
  EXPECT_TRUE(messages.Messages.empty());
  ASSERT_TRUE(points.has_value());
  EXPECT_EQ(points->size(), 4u);
  EXPECT_THAT(CheckPointRows(*points),
              ElementsAre(PointRow{"Без названия", "0° 00,000’ S", "0° 00,000’ W", "2"},
                          PointRow{"Красная площадь", "55° 45,349’ N", "37° 37,033’ E", "50"},
                          PointRow{"Южная", "33° 30,000’ S", "73° 59,259’ W", "32500"}));
}

TEST(CheckPointFile, EmptyFileGivesAnEmptyListSilently) {
  TempFolder folder;
  RecordingSink messages;
  const std::optional<CheckPointList> points =
      ReadCheckPointFile(folder.Write("empty.chp", ""), messages);
  ASSERT_TRUE(points.has_value());
  EXPECT_TRUE(points->empty());
  EXPECT_TRUE(messages.Messages.empty());
}

TEST(CheckPointFile, RandomBytesGiveAListWithoutComplaint) {
  // A fixed seed keeps the noise the same on every run.
  std::mt19937 random(7);
  std::string bytes(64 * 1024, '\0');
  for (char& byte : bytes)
    byte = static_cast<char>(random());
  // Sprinkle keys so that records begin and end among the noise.
  for (std::size_t at = 0; at + 6 < bytes.size(); at += 997)
    bytes.replace(at, 6, std::array{"\nName=", "\nPExt=", "\nPrms="}[at % 3], 6);
  TempFolder folder;
  RecordingSink messages;
  // Whatever the bytes, the reader must return a list and show no message.
  EXPECT_TRUE(ReadCheckPointFile(folder.Write("random.chp", bytes), messages).has_value());
  EXPECT_TRUE(messages.Messages.empty());
}

TEST(CheckPointFile, MissingFileOrFolderIsNotFound) {
  TempFolder folder;
  // Path("") names the folder itself, which must be reported like a missing file.
  for (const std::string& name : {folder.Path("none.chp"), folder.Path("")}) {
    RecordingSink messages;
    EXPECT_FALSE(ReadCheckPointFile(name, messages).has_value()) << name;
    EXPECT_THAT(messages.Messages,
                ElementsAre(Message{"RIZuvUrad", "Файл контрольных точек не найден."}));
  }
}

TEST(CheckPointFile, UnreadableFileCannotBeOpened) {
  // Root can open the file despite its permissions, so the failure could not happen.
  if (::geteuid() == 0)
    GTEST_SKIP() << "file permissions do not bind root";
  TempFolder folder;
  const std::string path = folder.Write("locked.chp", "Name=A\n");
  // perms::none removes every permission, so the file exists but cannot be opened, which gives a
  // different message from a missing file.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  RecordingSink messages;
  EXPECT_FALSE(ReadCheckPointFile(path, messages).has_value());
  EXPECT_THAT(messages.Messages,
              ElementsAre(Message{"RIZuvUrad", "Не удалось открыть Файл контрольных точек."}));
}

} // namespace
} // namespace kx
