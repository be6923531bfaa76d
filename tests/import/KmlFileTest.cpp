/*
 * Checks the KML point reader, which finds Placemarks under a Document, through Folders of any
 * depth. Each becomes a row named from its name element. The position comes from a Point's
 * "longitude,latitude[,altitude]" text, or else from a LookAt. Coordinates are cut to five
 * decimals as fixed-point values, and text in a declared single-byte code page comes out as UTF-8.
 * Both readers return false for text that is not readable KML, and ReadKmlFile appends to the rows
 * it is given.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "import/KmlFile.h"

namespace kx {
namespace {

using testing::ElementsAre;

// Wraps a body in a KML 2.2 root with a UTF-8 declaration.
std::string Kml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">" +
         body + "</kml>";
}

std::string Placemark(const std::string& name, const std::string& inner) {
  return "<Placemark><name>" + name + "</name>" + inner + "</Placemark>";
}

// KML gives longitude first, so the row's latitude comes from the second number.
std::string Point(const std::string& coordinates) {
  return "<Point><coordinates>" + coordinates + "</coordinates></Point>";
}

std::string LookAt(const std::string& longitude, const std::string& latitude) {
  return "<LookAt><longitude>" + longitude + "</longitude><latitude>" + latitude +
         "</latitude></LookAt>";
}

// Reads into fresh rows and checks the returned flag against expectRead.
std::vector<PointRow> Rows(const std::string& text, bool expectRead = true) {
  std::vector<PointRow> rows;
  EXPECT_EQ(ReadKmlText(text, rows), expectRead);
  return rows;
}

std::vector<std::string> Names(const std::vector<PointRow>& rows) {
  std::vector<std::string> names;
  for (const PointRow& row : rows)
    names.push_back(row.Name);
  return names;
}

struct CoordinatesCase {
  const char* Coordinates;
  const char* Latitude; // nullptr: no row
  const char* Longitude;
};

void PrintTo(const CoordinatesCase& c, std::ostream* os) {
  *os << '"' << c.Coordinates << '"';
}

class KmlCoordinatesTest : public testing::TestWithParam<CoordinatesCase> {};

TEST_P(KmlCoordinatesTest, CutsTheTextIntoFixedPointValues) {
  const CoordinatesCase& c = GetParam();
  const std::vector<PointRow> rows =
      Rows(Kml("<Document>" + Placemark("P", Point(c.Coordinates)) + "</Document>"));
  if (!c.Latitude) {
    EXPECT_TRUE(rows.empty());
    return;
  }
  EXPECT_THAT(rows, ElementsAre(PointRow{"P", c.Latitude, c.Longitude, "30"}));
}

// Both numbers need digits before and after a decimal point, and the altitude is optional.
// 37.61729 gives 0.61729 × 60 = 37.0374′, cut to 37,037, and 55.75582 gives 45.3492′, cut to
// 45,349; a sixth decimal does not change them. No range bound applies, so the outsized cases pin
// what the reader gives rather than a refusal.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, KmlCoordinatesTest,
    testing::Values(
        CoordinatesCase{"37.61729,55.75582,0", "55° 45,349’ N", "37° 37,037’ E"},
        CoordinatesCase{"37.61729,55.75582", "55° 45,349’ N", "37° 37,037’ E"},
        CoordinatesCase{"37.6,55.7", "55° 42,000’ N", "37° 36,000’ E"},
        CoordinatesCase{"-73.98765,0.00000", "0° 00,000’ N", "73° 59,259’ W"},
        CoordinatesCase{"-0.5,-0.5,120", "0° 30,000’ S", "0° 30,000’ W"},
        // Digits beyond the fifth are cut, not rounded.
        CoordinatesCase{"37.617299,55.755829", "55° 45,349’ N", "37° 37,037’ E"},
        CoordinatesCase{"37.617290,55.755820", "55° 45,349’ N", "37° 37,037’ E"},
        // Pretty-printed files surround the value with white space.
        CoordinatesCase{"\n      37.6,55.7,0\n    ", "55° 42,000’ N", "37° 36,000’ E"},
        CoordinatesCase{"37.6, -55.7", "55° 42,000’ S", "37° 36,000’ E"},
        // A fraction that is no number counts as 0.
        CoordinatesCase{"37.6x,55.7", "55° 42,000’ N", "37° 00,000’ E"},
        // Every part is needed.
        CoordinatesCase{"37,55", nullptr, nullptr}, CoordinatesCase{"37.6,55", nullptr, nullptr},
        CoordinatesCase{"37.6", nullptr, nullptr}, CoordinatesCase{".6,55.7", nullptr, nullptr},
        CoordinatesCase{"37.,55.7", nullptr, nullptr},
        // Values no 32-bit count can hold do not overflow.
        CoordinatesCase{"99999999999.5,-2147483648.5", "2147483648° 30,000’ S", "0° 30,000’ E"},
        CoordinatesCase{"2147483647.5,1.5", "1° 30,000’ N", "2147483647° 30,000’ E"}));

TEST(KmlFile, WalksDocumentsAndFoldersToAnyDepthInDocumentOrder) {
  const std::string p = Point("1.5,2.5");
  // Only Folders nested in a Document are walked. The Document inside a Folder, the Placemark
  // inside Style and the one directly under kml give nothing. A second top-level Document is
  // walked.
  const std::vector<PointRow> rows =
      Rows(Kml("<Document>" + Placemark("A", p) + "<Folder><Folder><Folder>" + Placemark("B", p) +
               "</Folder>" + Placemark("C", p) + "</Folder></Folder>" + Placemark("D", p) +
               // Not walked: a Document inside a Folder, a Placemark inside any other element.
               "<Folder><Document>" + Placemark("x", p) + "</Document><Style>" + Placemark("x", p) +
               "</Style></Folder></Document><Document>" + Placemark("E", p) + "</Document>" +
               Placemark("x", p)));
  EXPECT_THAT(Names(rows), ElementsAre("A", "B", "C", "D", "E"));
}

TEST(KmlFile, PlacemarksOutsideADocumentGiveNoRows) {
  // Placemarks directly under kml, or in a Folder with no Document around it, give no row.
  EXPECT_TRUE(Rows(Kml(Placemark("A", Point("1.5,2.5")) + "<Folder>" +
                       Placemark("B", Point("1.5,2.5")) + "</Folder>"))
                  .empty());
}

TEST(KmlFile, PointComesFirstThenLookAt) {
  const std::vector<PointRow> rows =
      Rows(Kml("<Document>" + Placemark("point", Point("1.5,2.5") + LookAt("3.5", "4.5")) +
               Placemark("look", LookAt("-3.5", "4.25")) +
               // Coordinates without "." give no row even with a complete LookAt.
               Placemark("none", Point("1,2") + LookAt("3.5", "4.5")) +
               Placemark("half", LookAt("3.5", "")) + Placemark("whole", LookAt("3", "4.5")) +
               "</Document>"));
  EXPECT_THAT(rows, ElementsAre(PointRow{"point", "2° 30,000’ N", "1° 30,000’ E", "30"},
                                PointRow{"look", "4° 15,000’ N", "3° 30,000’ W", "30"}));
}

TEST(KmlFile, NamesComeFromTheTextOfTheNameElement) {
  const std::string p = Point("1.5,2.5");
  // A missing or empty name gives "Без названия", CDATA keeps "&" as written, and blanks around
  // the name are trimmed.
  const std::vector<PointRow> rows = Rows(Kml(
      "<Document><Placemark>" + p + "</Placemark>" + Placemark("", p) +
      Placemark("<![CDATA[Вокзал & депо]]>", p) + Placemark("\n   Кремль\n  ", p) + "</Document>"));
  EXPECT_THAT(Names(rows), ElementsAre("Без названия", "Без названия", "Вокзал & депо", "Кремль"));
}

TEST(KmlFile, TextsInSeveralPiecesAreJoined) {
  // Each text below needs joining; none may spoil another.
  const std::string longName = "Северный <![CDATA[речной вокзал, причал номер семнадцать]]>";
  // The text and CDATA pieces of one element are joined before parsing. So "-3" and "7.5" give
  // -37.5, and "37.6" with ",55.7" gives one pair.
  const std::vector<PointRow> rows = Rows(
      Kml("<Document>" + Placemark(longName, LookAt("-3<![CDATA[7.5]]>", "55<![CDATA[.25]]>")) +
          Placemark(longName, Point("37.6<![CDATA[,55.7]]>")) + "</Document>"));
  EXPECT_THAT(rows, ElementsAre(PointRow{"Северный речной вокзал, причал номер семнадцать",
                                         "55° 15,000’ N", "37° 30,000’ W", "30"},
                                PointRow{"Северный речной вокзал, причал номер семнадцать",
                                         "55° 42,000’ N", "37° 36,000’ E", "30"}));
}

TEST(KmlFile, DeeplyNestedFoldersAreWalkedWithoutExhaustingTheStack) {
  // Folders nest 200000 deep, and the walk must still reach the Placemark and give its single row.
  // The text has no declaration or namespace, and the reader does not require them.
  constexpr int kDepth = 200000;
  std::string text = "<kml><Document>";
  for (int i = 0; i < kDepth; ++i)
    text += "<Folder>";
  text += Placemark("deep", Point("1.5,2.5"));
  for (int i = 0; i < kDepth; ++i)
    text += "</Folder>";
  text += "</Document></kml>";
  EXPECT_THAT(Names(Rows(text)), ElementsAre("deep"));
}

TEST(KmlFile, TextThatIsNotXmlFailsSilently) {
  // Bytes that are not XML, a document cut short and empty text all return false.
  Rows("PK\x03\x04 not xml at all", false);
  Rows(Kml("<Document>" + Placemark("A", Point("1.5,2.5"))), false); // cut short
  Rows("", false);
}

TEST(KmlFile, ReadsAGpsbabelFileToTheCoordinatesOfItsSource) {
  // The existing row stays first, so the file reader appends.
  std::vector<PointRow> rows{{"kept", "", "", ""}};
  ASSERT_TRUE(ReadKmlFile(test::DataFile("sample.kml"), rows));
  // The source waypoints are in sample.gpx beside it.
  EXPECT_THAT(rows, ElementsAre(PointRow{"kept", "", "", ""},
                                PointRow{"Красная площадь", "55° 45,349’ N", "37° 37,033’ E", "30"},
                                PointRow{"South West", "33° 30,000’ S", "73° 59,259’ W", "30"},
                                PointRow{"Zero", "0° 00,000’ N", "0° 00,000’ E", "30"},
                                PointRow{"Дворцовая, 2", "59° 56,345’ N", "30° 18,951’ E", "30"},
                                PointRow{"WPT005", "0° 30,000’ S", "179° 59,999’ E", "30"}));
}

TEST(KmlFile, FilesInASingleByteCodePageGiveUtf8Names) {
  // Each fixture is in a single-byte code page; the names must come out as the UTF-8 strings
  // listed, with the same coordinates for both files.
  for (const auto& [file, second] :
       {std::pair{"sample-cp1251.kml", "Ёлочка «Южная» — конечная"},
        std::pair{"sample-koi8r.kml", "Ёлочка \"Южная\", конечная"}}) {
    std::vector<PointRow> rows;
    ASSERT_TRUE(ReadKmlFile(test::DataFile(file), rows)) << file;
    EXPECT_THAT(rows,
                ElementsAre(PointRow{"Площадь Ленина", "55° 45,349’ N", "37° 37,037’ E", "30"},
                            PointRow{second, "59° 56,344’ N", "30° 18,951’ E", "30"}))
        << file;
  }
}

TEST(KmlFile, DeclaredCodePageIsReadOrTheTextRefused) {
  // The bytes are expected to read as the name checked below once the declared code page is
  // applied.
  const std::string body = "<kml><Document>" + Placemark("\xCF\xEB\xEE\xF9\xE0\xE4\xFC", Point("1.5,2.5")) +
                           "</Document></kml>";
  // Double or single quotes, blanks around "=", a standalone attribute and the upper-case name
  // CP1251 are all accepted.
  for (const char* declaration : {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>",
                                  "<?xml version='1.0' encoding = 'CP1251' standalone='yes'?>"}) {
    EXPECT_THAT(Names(Rows(declaration + body)), ElementsAre("Площадь")) << declaration;
  }
  // An unknown code page: no rows, as for any unreadable file.
  Rows("<?xml version=\"1.0\" encoding=\"x-no-such-page\"?>" + body, false);
  test::TempFolder folder;
  std::vector<PointRow> rows;
  // The file reader refuses an unknown code page too and leaves the rows empty.
  EXPECT_FALSE(ReadKmlFile(
      folder.Write("unknown.kml", "<?xml version=\"1.0\" encoding=\"x-no-such-page\"?>" + body),
      rows));
  EXPECT_TRUE(rows.empty());
}

TEST(KmlFile, MissingOrUnreadableFilesFailSilently) {
  test::TempFolder folder;
  std::vector<PointRow> rows;
  // A missing file, the folder itself and an unclosed root return false without adding rows, while
  // an empty kml element reads as true.
  EXPECT_FALSE(ReadKmlFile(folder.Path("none.kml"), rows));
  EXPECT_FALSE(ReadKmlFile(folder.Path(""), rows));
  EXPECT_FALSE(ReadKmlFile(folder.Write("bad.kml", "<kml><Document>"), rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(ReadKmlFile(folder.Write("empty.kml", "<kml/>"), rows));
}

} // namespace
} // namespace kx
