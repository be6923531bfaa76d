/*
 * Checks that TWorkRoute turns a route element into station and file records, with defaults for
 * missing or unreadable values, and writes them back in a fixed element order. Each test parses
 * XML with ParseRoute and calls OpenWorkRoute on the element. The full store tests also call
 * ReadSharedFiles before StoreWorkRoute, then print work.Route(). OpenWorkRoute works on a copy:
 * the element passed in stays as it was, while work.Route() is the one that changes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "project/ProjectDocument.h"
#include "project/RouteRecords.h"

namespace kx {
namespace {

using test::PrintRaw;

// Parses one route element; the document keeps it alive.
pugi::xml_node ParseRoute(pugi::xml_document& doc, const std::string& xml) {
  // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions returning
  // void. A bad parse is reported with its XML, and the test goes on to fail its later checks.
  EXPECT_TRUE(ParseDocument(xml, doc)) << xml;
  return doc.document_element();
}

TEST(RouteRecords, ReadsEveryFieldWithItsDefaults) {
  pugi::xml_document doc;
  pugi::xml_node route = ParseRoute(doc, R"(<Route><StationsForward>
    <Station><Name>Вокзал</Name><StationType>257</StationType>
      <Coordinate><Latitude>5507250</Latitude><Longitude>-3700500</Longitude>
        <Radius>abc</Radius><DeltaAzimut>45</DeltaAzimut></Coordinate>
      <Files>
        <File><FileName>/a/один.mp3</FileName></File>
        <File><FileName>b.mp3</FileName><PlayOn>1</PlayOn><DelayStart>3</DelayStart>
          <DelayLen>300000</DelayLen><SharedFileIdx>255</SharedFileIdx><SharedFileType>2</SharedFileType>
          <InNum>2</InNum><InState>1</InState></File>
      </Files></Station>
    <Station/>
  </StationsForward></Route>)");
  TWorkRoute work;
  work.OpenWorkRoute(route);
  ASSERT_EQ(work.ForwardStations.size(), 2u);

  const TStation& s = work.ForwardStations[0];
  EXPECT_EQ(s.Name, "Вокзал");
  EXPECT_EQ(s.StationType, 1);  // 257: low 8 bits
  EXPECT_EQ(s.Latitude, 5507250);
  EXPECT_EQ(s.Longitude, -3700500);
  EXPECT_EQ(s.Radius, 50);      // not a number
  EXPECT_EQ(s.Azimut, 0);       // missing
  EXPECT_EQ(s.DeltaAzimut, 45);
  ASSERT_EQ(s.Files.size(), 2u);
  // A file with only its name reads all seven numeric fields as 0. The second file's SharedFileIdx
  // of 255 is kept as 255.
  EXPECT_EQ(s.Files[0], (TSingleFile{"/a/один.mp3", 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.Files[1], (TSingleFile{"b.mp3", 1, 3, 300000, 255, 2, 2, 1}));

  // A station with nothing at all: empty name (not the new-station name), zone defaults.
  const TStation& bare = work.ForwardStations[1];
  EXPECT_EQ(bare.Name, "");
  EXPECT_EQ(bare.Radius, 50);
  EXPECT_TRUE(bare.Files.empty());
}

// Store rebuilds the element in one order: Name, Type, Keep where it stood, NumRoute,
// RouteControl, SharedFiles, StationsForward, StationsReverse. Junk and Foreign inside the station
// are dropped. Each station and file writes every field, even the ones its input lacked.
TEST(RouteRecords, StoreWritesEveryElementInItsOrder) {
  pugi::xml_document doc;
  pugi::xml_node route = ParseRoute(
      doc, R"(<Route><StationsForward><Station><Name>A</Name><StationType>257</StationType>
    <Files><File><FileName>f.mp3</FileName><SharedFileIdx>255</SharedFileIdx><Junk>1</Junk></File></Files>
    <Foreign/></Station></StationsForward>
    <Name>R</Name><Type>7</Type><Keep x="1"/><NumRoute>5</NumRoute>
    <SharedFiles><Files><File><FileName>s.mp3</FileName><SharedFileType>1</SharedFileType></File></Files></SharedFiles>
    </Route>)");
  TWorkRoute work;
  work.OpenWorkRoute(route);
  // The shared list is read before the store, and the expected text writes its s.mp3 record with
  // all eight fields.
  work.ReadSharedFiles();
  EXPECT_FALSE(work.IsRingRoute());  // "7" is not a ring route
  // The arguments decide what is written: true gives Type 2 although 7 was read, and false gives
  // RouteControl 0. The empty reverse direction comes out holding one default station,
  // kNewStation.
  work.StoreWorkRoute(true, false);

  const std::string kStation0 =
      "<Station><Name>A</Name><StationType>1</StationType>"
      "<Coordinate><Latitude>0</Latitude><Longitude>0</Longitude><Radius>50</Radius>"
      "<Azimut>0</Azimut><DeltaAzimut>0</DeltaAzimut></Coordinate>"
      "<Files><File><FileName>f.mp3</FileName><PlayOn>0</PlayOn><DelayStart>0</DelayStart>"
      "<DelayLen>0</DelayLen><SharedFileIdx>255</SharedFileIdx><SharedFileType>0</SharedFileType>"
      "<InNum>0</InNum><InState>0</InState></File></Files></Station>";
  const std::string kNewStation =
      "<Station><Name>Остановка без названия</Name><StationType>0</StationType>"
      "<Coordinate><Latitude>0</Latitude><Longitude>0</Longitude><Radius>50</Radius>"
      "<Azimut>0</Azimut><DeltaAzimut>0</DeltaAzimut></Coordinate><Files/></Station>";
  EXPECT_EQ(PrintRaw(work.Route()),
            "<Route><Name>R</Name><Type>2</Type><Keep x=\"1\"/><NumRoute>5</NumRoute>"
            "<RouteControl>0</RouteControl>"
            "<SharedFiles><Files><File><FileName>s.mp3</FileName><PlayOn>0</PlayOn>"
            "<DelayStart>0</DelayStart><DelayLen>0</DelayLen><SharedFileIdx>0</SharedFileIdx>"
            "<SharedFileType>1</SharedFileType><InNum>0</InNum><InState>0</InState></File></Files>"
            "</SharedFiles>"
            "<StationsForward>" + kStation0 + "</StationsForward>"
            "<StationsReverse>" + kNewStation + "</StationsReverse></Route>");
}

// An empty StationsReverse gets one default station in the working copy only. The printed project
// element is unchanged, while work.Route() has one station under StationsReverse.
TEST(RouteRecords, EmptyDirectionGetsANewStationOnlyInTheCopy) {
  pugi::xml_document project;
  pugi::xml_node route = ParseRoute(
      project, "<Route><Name>R</Name><StationsForward><Station><Name>A</Name></Station>"
               "</StationsForward><StationsReverse/></Route>");
  const std::string before = PrintRaw(route);
  TWorkRoute work;
  work.OpenWorkRoute(route);
  ASSERT_EQ(work.ReverseStations.size(), 1u);
  EXPECT_EQ(work.ReverseStations[0], TStation{});
  EXPECT_EQ(work.ReverseStations[0].Name, "Остановка без названия");
  EXPECT_EQ(PrintRaw(route), before);  // cancelling leaves the project as it was
  EXPECT_EQ(ElementCount(FindChild(work.Route(), "StationsReverse")), 1u);
}

// ring and controlOn are the expected reads. After a store they also fix the written Type (2 or 1)
// and RouteControl (1 or 0).
struct RouteValueCase {
  const char* type;
  const char* control;
  bool ring;
  bool controlOn;
};

void PrintTo(const RouteValueCase& c, std::ostream* out) {
  *out << "Type=" << c.type << " RouteControl=" << c.control;
}

class RouteValues : public ::testing::TestWithParam<RouteValueCase> {};

TEST_P(RouteValues, ReadAndNormalisedOnStore) {
  pugi::xml_document doc;
  std::string xml = "<Route>";
  // Only the first character is compared with '-', so an empty text still writes an empty element,
  // which the second case needs.
  if (*GetParam().type != '-')
    xml += std::string("<Type>") + GetParam().type + "</Type>";
  if (*GetParam().control != '-')
    xml += std::string("<RouteControl>") + GetParam().control + "</RouteControl>";
  xml += "</Route>";
  TWorkRoute work;
  work.OpenWorkRoute(ParseRoute(doc, xml));
  EXPECT_EQ(work.IsRingRoute(), GetParam().ring);
  EXPECT_EQ(work.RouteControlOn(), GetParam().controlOn);
  // Storing what was read normalises both texts. "2" reads as a ring, but "3" and " 2" do not and
  // are written as 1. RouteControl "yes" and "00" read as on, while a missing, empty or "0" text
  // reads as off.
  work.StoreWorkRoute(work.IsRingRoute(), work.RouteControlOn());
  EXPECT_EQ(ChildText(work.Route(), "Type"), GetParam().ring ? "2" : "1");
  EXPECT_EQ(ChildText(work.Route(), "RouteControl"), GetParam().controlOn ? "1" : "0");
}

// "-" stands for a missing element.
INSTANTIATE_TEST_SUITE_P(Texts, RouteValues,
                         ::testing::Values(RouteValueCase{"-", "-", false, false},
                                           RouteValueCase{"", "", false, false},
                                           RouteValueCase{"1", "0", false, false},
                                           RouteValueCase{"2", "1", true, true},
                                           RouteValueCase{"3", "yes", false, true},
                                           RouteValueCase{" 2", "00", false, true}));

// The name mixes two-byte Cyrillic, a three-byte CJK character and a four-byte emoji. It must come
// back byte for byte after a store and a second open of the rewritten work.Route().
TEST(RouteRecords, FullUnicodeSurvivesAPass) {
  pugi::xml_document doc;
  TWorkRoute work;
  work.OpenWorkRoute(ParseRoute(doc, "<Route><StationsForward><Station><Name>Ёлки 中 😀</Name>"
                                     "</Station></StationsForward></Route>"));
  work.ReadSharedFiles();
  work.StoreWorkRoute(false, false);
  TWorkRoute again;
  again.OpenWorkRoute(work.Route());
  EXPECT_EQ(again.ForwardStations[0].Name, "Ёлки 中 😀");
}

} // namespace
} // namespace kx
