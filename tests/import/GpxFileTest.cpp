// sample-kml.gpx, sample-cp1251-kml.gpx and sample-koi8r-kml.gpx were made
// from the KML files of the same names with gpsbabel (-i kml -o gpx).

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "TestSupport.h"
#include "import/GpxFile.h"
#include "import/KmlFile.h"

namespace kx {
namespace {

using testing::ElementsAre;

// Reads GPX text into fresh rows, checks the returned flag against read, and prints the text when
// they differ.
std::vector<PointRow> Rows(const std::string& text, bool read = true) {
  std::vector<PointRow> rows;
  EXPECT_EQ(ReadGpxText(text, rows), read) << text;
  return rows;
}

TEST(GpxFile, GpsbabelFilesMadeFromTheKmlFixturesGiveTheKmlRows) {
  // gpsbabel keeps only placemarks placed by a Point (not by a LookAt alone).
  struct Case {
    const char* kml;
    const char* gpx;
    std::vector<std::size_t> kept; // the KML rows the GPX file gives, in order
  };
  const Case cases[] = {
      {"sample.kml", "sample-kml.gpx", {0, 1, 2, 3, 4}},
      {"sample-cp1251.kml", "sample-cp1251-kml.gpx", {0}},
      {"sample-koi8r.kml", "sample-koi8r-kml.gpx", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gpx);
    std::vector<PointRow> kml;
    // Each expected list is built from the KML fixture's own rows, picked by the kept indexes, so
    // both readers must format coordinates alike.
    ASSERT_TRUE(ReadKmlFile(test::DataFile(c.kml), kml));
    std::vector<PointRow> expected;
    for (std::size_t i : c.kept)
      expected.push_back(kml.at(i));
    // The row placed first shows that the reader appends to the vector, so it is put at the front
    // of the expected rows too.
    std::vector<PointRow> gpx{{"kept", "", "", ""}};
    ASSERT_TRUE(ReadGpxFile(test::DataFile(c.gpx), gpx));
    expected.insert(expected.begin(), PointRow{"kept", "", "", ""});
    EXPECT_EQ(gpx, expected);
  }
}

// The same points in either version: waypoints, a route, and a track whose
// unnamed points are passed over; names from name, else desc, else numbered.
std::string PointsBody(const std::string& p) {
  // p is the namespace prefix put before every element name, so the same points serve both the
  // unprefixed GPX 1.0 text and the "g:"-prefixed GPX 1.1 text.
  return "<" + p + "wpt lat=\"55.75582\" lon=\"37.61729\"><" + p + "ele>150</" + p + "ele><" + p +
         "name>  Вокзал\n  </" + p + "name><" + p + "desc>ignored</" + p + "desc></" + p + "wpt>" +
         "<" + p + "wpt lat=\"55.7\" lon=\"37.6\"><" + p + "desc>Только описание</" + p + "desc></" +
         p + "wpt>" + "<" + p + "wpt lat=\"55.8\" lon=\"37.7\"/>" + "<" + p + "rte><" + p +
         "name>route</" + p + "name><" + p + "rtept lat=\"10\" lon=\"20\"><" + p +
         "name><![CDATA[R&1]]></" + p + "name></" + p + "rtept><" + p +
         "rtept lat=\"10.5\" lon=\"20.5\"></" + p + "rtept></" + p + "rte>" + "<" + p + "trk><" +
         p + "name>track</" + p + "name><" + p + "trkseg><" + p +
         "trkpt lat=\"1\" lon=\"2\"><" + p + "desc>unnamed</" + p + "desc></" + p + "trkpt><" + p +
         "trkpt lat=\"1.25\" lon=\"2.25\"><" + p + "name>T &amp; 1</" + p + "name></" + p +
         "trkpt></" + p + "trkseg><" + p + "trkseg><" + p + "trkpt lat=\"3\" lon=\"4\"/></" + p +
         "trkseg></" + p + "trk>" + "<" + p + "wpt lat=\"0\" lon=\"0\"><" + p + "name></" + p +
         "name></" + p + "wpt>";
}

TEST(GpxFile, BothVersionsGivePointsRoutesAndNamedTrackPointsInFileOrder) {
  // The 1.1 text also carries metadata with a name, which must not become a row.
  const std::string texts[] = {
      "<?xml version=\"1.0\"?><gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">" +
          PointsBody("") + "</gpx>",
      "<g:gpx version=\"1.1\" xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:metadata><g:name>"
      "meta</g:name></g:metadata>" +
          PointsBody("g:") + "</g:gpx>",
  };
  for (const std::string& text : texts) {
    // Names are trimmed, with entities and CDATA decoded. Unnamed points are numbered by their
    // place among the rows made, so the third wpt is "Точка 3" and the empty-named last wpt is
    // "Точка 7". The track's unnamed points give no row, even one with a desc. Every row carries
    // radius 30, and the elevation is not used.
    EXPECT_THAT(Rows(text),
                ElementsAre(PointRow{"Вокзал", "55° 45,349’ N", "37° 37,037’ E", "30"},
                            PointRow{"Только описание", "55° 42,000’ N", "37° 36,000’ E", "30"},
                            PointRow{"Точка 3", "55° 48,000’ N", "37° 42,000’ E", "30"},
                            PointRow{"R&1", "10° 00,000’ N", "20° 00,000’ E", "30"},
                            PointRow{"Точка 5", "10° 30,000’ N", "20° 30,000’ E", "30"},
                            PointRow{"T & 1", "1° 15,000’ N", "2° 15,000’ E", "30"},
                            PointRow{"Точка 7", "0° 00,000’ N", "0° 00,000’ E", "30"}));
  }
}

TEST(GpxFile, CoordinateTextsAreCutLikeKmlAndUnusablePointsSkipped) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* latitude; // nullptr: no row
    const char* longitude;
  };
  // Up to five decimals count and the rest are cut. Blanks, a plus sign, ".5" and "5." are
  // accepted, and a negative value cut to zero shows N or E. The ±90 and ±180 bounds are
  // inclusive, and a sixth decimal still counts against them, so 180.000001 is refused while
  // 180.000000 is kept. Exponents, comma decimals, doubled signs, lone signs or dots, empty text,
  // two dots and "nan" are refused.
  const Case cases[] = {
      {"55.755829", "37.617299", "55° 45,349’ N", "37° 37,037’ E"},
      {"55.755820999", "37.6172", "55° 45,349’ N", "37° 37,032’ E"}, // cut, not rounded
      {" +55.5\n", "\t37 ", "55° 30,000’ N", "37° 00,000’ E"},
      {".5", "5.", "0° 30,000’ N", "5° 00,000’ E"},
      {"-0.0", "-0", "0° 00,000’ N", "0° 00,000’ E"},
      {"90", "180.00000", "90° 00,000’ N", "180° 00,000’ E"},
      {"0000000000000000000055.5", "37.5", "55° 30,000’ N", "37° 30,000’ E"},
      {"-33.5", "37.5", "33° 30,000’ S", "37° 30,000’ E"}, // south and west, as KML lists them
      {"55.5", "-0.00001", "55° 30,000’ N", "0° 00,000’ W"},
      {"-0.000001", "37.5", "0° 00,000’ N", "37° 30,000’ E"}, // cut to nothing
      {"-90", "-180", "90° 00,000’ S", "180° 00,000’ W"},
      {"-90.00001", "37.5", nullptr, nullptr},
      {"90.00001", "37.5", nullptr, nullptr},    // beyond the pole
      {"55.5", "180.000001", nullptr, nullptr},  // beyond the date line
      {"90.0000000", "180.000000", "90° 00,000’ N", "180° 00,000’ E"},
      {"99999999999999999999", "1", nullptr, nullptr},
      {"5.5e1", "37.5", nullptr, nullptr},
      {"55,5", "37.5", nullptr, nullptr},
      {"--55.5", "37.5", nullptr, nullptr},
      {"+", "37.5", nullptr, nullptr},
      {".", "37.5", nullptr, nullptr},
      {"", "37.5", nullptr, nullptr},
      {"55.5", "37.5.1", nullptr, nullptr},
      {"nan", "37.5", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lat) + " " + c.lon);
    // Each text has the tested point followed by a plain one, to show that a refused point does
    // not stop the reading.
    const std::vector<PointRow> rows =
        Rows(std::string("<gpx><wpt lat=\"") + c.lat + "\" lon=\"" + c.lon +
             "\"><name>P</name></wpt><wpt lat=\"1\" lon=\"2\"/></gpx>");
    if (c.latitude) {
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0], (PointRow{"P", c.latitude, c.longitude, "30"}));
      // It is named "Точка 2" because it is the second row made.
      EXPECT_EQ(rows[1].Name, "Точка 2");
    } else {
      // The next point is still read, and numbered by the rows made.
      EXPECT_THAT(rows, ElementsAre(PointRow{"Точка 1", "1° 00,000’ N", "2° 00,000’ E", "30"}));
    }
  }
  // Without an attribute, or with it on another element, there is no row.
  EXPECT_TRUE(Rows("<gpx><wpt lat=\"1\"><name>A</name></wpt>"
                   "<wpt><lat>1</lat><lon>2</lon></wpt></gpx>")
                  .empty());
}

TEST(GpxFile, PointsOutsideTheirPlacesAreNotRead) {
  // wpt is read only at the top of gpx, rtept only inside rte, and trkpt only inside a trkseg of a
  // trk; the same elements elsewhere give no row.
  EXPECT_TRUE(Rows("<gpx><rte><wpt lat=\"1\" lon=\"2\"/></rte>"
                   "<trk><trkpt lat=\"1\" lon=\"2\"><name>no segment</name></trkpt></trk>"
                   "<extensions><wpt lat=\"1\" lon=\"2\"/></extensions>"
                   "<rtept lat=\"1\" lon=\"2\"/></gpx>")
                  .empty());
}

TEST(GpxFile, TextsThatAreNotGpxFailSilently) {
  test::TempFolder folder;
  const std::string kmlText = test::ReadFileBytes(test::DataFile("sample.kml"));
  // Each of these texts is refused by both the text and the file reader, and the rows stay
  // untouched: empty text, non-XML, unclosed XML, a KML file, an unknown declared encoding and a
  // root not named gpx.
  for (const std::string& text :
       {std::string(""), std::string("not xml"), std::string("<gpx><wpt lat=\"1\" lon=\"2\">"),
        kmlText, std::string("<?xml version=\"1.0\" encoding=\"x-no-such-page\"?><gpx/>"),
        std::string("<gpxx/>")}) {
    SCOPED_TRACE(text.substr(0, 60));
    std::vector<PointRow> rows;
    EXPECT_FALSE(ReadGpxText(text, rows));
    EXPECT_FALSE(ReadGpxFile(folder.Write("bad.gpx", text), rows));
    EXPECT_TRUE(rows.empty());
  }
  std::vector<PointRow> rows;
  EXPECT_FALSE(ReadGpxFile(folder.Path("missing.gpx"), rows));
  EXPECT_FALSE(ReadGpxFile(folder.Path(""), rows)); // the folder itself
  // A GPX without points is read, with no rows.
  EXPECT_TRUE(Rows("<gpx version=\"1.1\"><metadata/></gpx>").empty());
}

TEST(GpxFile, DeclaredCodePageGivesUtf8Names) {
  test::TempFolder folder;
  // "Площадь" in Windows-1251.
  const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><gpx><wpt lat=\"1\" "
                           "lon=\"2\"><name>\xCF\xEB\xEE\xF9\xE0\xE4\xFC</name></wpt></gpx>";
  // The declared code page is turned into UTF-8 by the text reader, as well as by the file reader
  // below.
  EXPECT_EQ(Rows(text).at(0).Name, "Площадь");
  std::vector<PointRow> rows;
  ASSERT_TRUE(ReadGpxFile(folder.Write("cp1251.gpx", text), rows));
  EXPECT_THAT(rows, ElementsAre(PointRow{"Площадь", "1° 00,000’ N", "2° 00,000’ E", "30"}));
}

} // namespace
} // namespace kx
