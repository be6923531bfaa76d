/*
 * Checks the pure helpers of the device format. They cover file and folder names derived from a
 * route position, and the four-column route number field of the route list. They also cover
 * packing announcement fields into the shared and station flag words, values read from project XML
 * with their defaults and truncation, and the byte layout and size limits of BlockBuffer records.
 * The number field and flag word tables run as parameterized suites, each with a PrintTo so that a
 * failing row shows readable values.
 */
#include <gtest/gtest.h>

#include "ExportRun.h"
#include "export/DeviceFormat.h"
#include "text/Codepage.h"

namespace kx {
namespace {

// Positions are padded to three digits; 1000 is written in full as four digits rather than cut;
// true selects the sfile prefix.
TEST(export_DeviceNames, FollowTheRoutePosition) {
  EXPECT_EQ(RouteListName(0), "rt000D.kxrt");
  EXPECT_EQ(RouteListName(12), "rt012D.kxrt");
  EXPECT_EQ(DirectionFileName(12, 'f'), "rt012f.kxrt");
  EXPECT_EQ(DirectionFileName(999, 'r'), "rt999r.kxrt");
  EXPECT_EQ(RouteFolderName(7), "rt007fl");
  EXPECT_EQ(CopyFileName(true, 0), "sfile000.mp3");
  EXPECT_EQ(CopyFileName(false, 42), "afile042.mp3");
  EXPECT_EQ(CopyFileName(false, 1000), "afile1000.mp3");
}

struct LabelCase {
  const char* number; // Windows-1251 bytes
  const char* field;  // nullptr: does not fit
};

// GoogleTest calls this to print a failing parameter; bytes from 0x80 up print as \xNN so that
// Windows-1251 letters stay readable, and std::dec restores decimal output for what follows.
void PrintTo(const LabelCase& c, std::ostream* out) {
  *out << '"';
  for (const char* p = c.number; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80)
      *out << *p;
    else
      *out << "\\x" << std::hex << std::uppercase << static_cast<int>(byte) << std::dec;
  }
  *out << '"';
}

class export_RouteNumberField : public ::testing::TestWithParam<LabelCase> {};

// A null expected field means RouteNumberField must return no value.
TEST_P(export_RouteNumberField, IsRightAlignedToItsEndColumn) {
  const LabelCase& c = GetParam();
  std::optional<std::string> field = RouteNumberField(c.number);
  if (c.field == nullptr) {
    EXPECT_FALSE(field.has_value()) << '"' << c.number << '"';
  } else {
    ASSERT_TRUE(field.has_value()) << '"' << c.number << '"';
    EXPECT_EQ(*field, c.field);
  }
}

// Digits end at column 3 and a trailing letter takes column 4: "12" becomes " 12 " and "12a"
// becomes " 12a"; "1234" is refused because four digits would reach column 4, while "abcd" fills
// all four columns; the empty number gives four spaces.
INSTANTIATE_TEST_SUITE_P(
    Labels, export_RouteNumberField,
    ::testing::Values(LabelCase{"7", "  7 "}, LabelCase{"12", " 12 "}, LabelCase{"123", "123 "},
                      LabelCase{"12a", " 12a"}, LabelCase{"123a", "123a"},
                      LabelCase{"\xE0", "   \xE0"}, // Cyrillic а: a letter takes column 4
                      LabelCase{"", "    "}, LabelCase{"1a2", "1a2 "}, LabelCase{"1234", nullptr},
                      LabelCase{"12345", nullptr}, LabelCase{"1234a", nullptr},
                      LabelCase{"abcd", "abcd"}, LabelCase{"abcde", nullptr}));

// The same fields with the word expected for each of the two layouts.
struct FlagCase {
  AnnouncementFlags fields;
  std::uint16_t shared;
  std::uint16_t station;
};

// Only the shared word is printed; it is enough to tell the rows apart.
void PrintTo(const FlagCase& c, std::ostream* out) { *out << "shared " << c.shared; }

class export_FlagWords : public ::testing::TestWithParam<FlagCase> {};

// Packs one set of fields in both layouts; each layout keeps only the bits it has room for.
TEST_P(export_FlagWords, PackEachLayout) {
  const FlagCase& c = GetParam();
  EXPECT_EQ(PackSharedFlags(c.fields), c.shared);
  EXPECT_EQ(PackStationFileFlags(c.fields), c.station);
}

// {PlayOn, DelayStart, InNum, InState, SharedFileIdx, SharedFileType}
INSTANTIATE_TEST_SUITE_P(
    Layouts, export_FlagWords,
    ::testing::Values(FlagCase{{0, 0, 0, 0, 0, 0}, 0x0000, 0x0000},
                      FlagCase{{5, 0, 0, 0, 0, 0}, 0x0001, 0x0001},  // PlayOn keeps 2 bits
                      FlagCase{{0, 5, 0, 0, 0, 0}, 0x0014, 0x0004},  // 3 bits shared, 2 station
                      FlagCase{{0, 0, 2, 0, 0, 0}, 0x0040, 0x0020},  // InNum at 5 / at 4
                      FlagCase{{0, 0, 0, 3, 0, 0}, 0x0080, 0x00C0},  // InState 1 bit / 2 bits
                      FlagCase{{0, 0, 0, 0, 255, 0}, 0x0700, 0x0000}, // no index: 7
                      FlagCase{{0, 0, 0, 0, 0, 2}, 0x1000, 0x0000},
                      FlagCase{{255, 255, 255, 255, 255, 255}, 0x1FFF, 0x00FF}));

// The values are chosen to fit both layouts: DelayStart 5 fits the shared 3 bits, 3 fits the
// station 2 bits, and InState 3 fits only the station layout; SharedFileIdx 6 is below 7, the
// no-index value.
TEST(export_FlagWords, UnpackGivesTheFieldsBack) {
  AnnouncementFlags fields{1, 5, 2, 1, 6, 2};
  EXPECT_EQ(UnpackSharedFlags(PackSharedFlags(fields)), fields);
  AnnouncementFlags station{1, 3, 2, 3, 0, 0};
  EXPECT_EQ(UnpackStationFileFlags(PackStationFileFlags(station)), station);
}

// Returns the first child of the root element; the tests below also use it for stations and files.
pugi::xml_node FirstRoute(const pugi::xml_document& document) {
  return document.document_element().first_child();
}

// Without Type or RouteControl a route gets 1 and 0; Type 300 keeps its low byte, 300 - 256 = 44;
// a non-numeric control "abc" reads as 0.
TEST(export_DocumentValues, TakeTheExportDefaultsAndCutToTheField) {
  pugi::xml_document document = test::ProjectFromXml(R"(<Project>
    <Route><Name>A</Name></Route>
    <Route><Type>300</Type><RouteControl>abc</RouteControl></Route>
    <Route><Type>2</Type><RouteControl>1</RouteControl></Route></Project>)");
  pugi::xml_node route = FirstRoute(document);
  EXPECT_EQ(ReadRouteType(route), 1);
  EXPECT_EQ(ReadRouteControl(route), 0);
  route = route.next_sibling();
  EXPECT_EQ(ReadRouteType(route), 44);
  EXPECT_EQ(ReadRouteControl(route), 0);
  route = route.next_sibling();
  EXPECT_EQ(ReadRouteType(route), 2);
  EXPECT_EQ(ReadRouteControl(route), 1);
}

// A station without a coordinate, or with an empty one, gets the default zone; a partial
// coordinate sets only the fields it has, and the others stay -1.
TEST(export_DocumentValues, ZoneOfAMissingOrEmptyCoordinateIsAllMinusOne) {
  pugi::xml_document document = test::ProjectFromXml(R"(<S>
    <Station><Name>x</Name></Station>
    <Station><Coordinate/></Station>
    <Station><Coordinate><Latitude>5507250</Latitude><Azimut>65536</Azimut></Coordinate></Station>
    </S>)");
  pugi::xml_node station = FirstRoute(document);
  EXPECT_EQ(ReadStationZone(station), StationZone{});
  EXPECT_EQ(ReadStationZone(station.next_sibling()), StationZone{});
  StationZone partial = ReadStationZone(station.next_sibling().next_sibling());
  EXPECT_EQ(partial.Latitude, 5507250);
  EXPECT_EQ(partial.Longitude, -1);
  EXPECT_EQ(partial.Azimut, 0); // 65536 keeps its low 16 bits
}

// A negative delay wraps modulo 65536, so -5 is written as 65531; every value that does not
// survive unchanged is reported as outside the field.
TEST(export_DocumentValues, DelayKeepsItsLow16BitsAndSaysWhenThatChangesIt) {
  const struct {
    const char* text;
    std::uint16_t written;
    bool outside;
  } cases[] = {
      {"0", 0, false},     {"65535", 65535, false},
      {"65536", 0, true},  {"300000", 300000 & 0xFFFF, true},
      {"-5", 65531, true}, {"-1", 65535, true},
  };
  for (const auto& c : cases) {
    pugi::xml_document document = test::ProjectFromXml(std::string("<F><File><DelayLen>") + c.text +
                                                       "</DelayLen></File></F>");
    pugi::xml_node file = FirstRoute(document);
    EXPECT_EQ(ReadDelay(file), c.written) << c.text;
    EXPECT_EQ(DelayOutsideField(file), c.outside) << c.text;
  }
}

// The record opens and closes with its total length, 0x1E = 30, as a little-endian 16-bit value: 3
// + 4-byte name + 4 + 16 bytes of 0xFF for the default zone + 3.
TEST(export_Blocks, StationWithoutAnnouncementsHasItsLengthAtBothEnds) {
  BlockBuffer buffer;
  const std::string name = Utf8ToCp1251("Парк");
  const std::size_t start = BeginStationRecord(buffer, name, 1, StationZone{}, 0);
  EndStationRecord(buffer, start);
  const std::string expected = std::string("\x1E\x00\x04", 3) + name +
                               std::string("\x01\x00\x00\x00", 4) + std::string(16, '\xFF') +
                               std::string("\x00\x1E\x00", 3);
  EXPECT_EQ(buffer.View(), expected); // n + 26 = 30 bytes
}

// Each limit sits just past what its field can hold: a text over 255 bytes, a route list record of
// 256 bytes, 256 station files, 65536 stations, a 16-bit fill of 65536, and more bytes than
// kBlockBufferSize.
TEST(export_Blocks, FieldsThatWouldWrapAreRefused) {
  BlockBuffer buffer;
  EXPECT_THROW(buffer.PutText(std::string(256, 'x')), DeviceFormatError);
  EXPECT_NO_THROW(buffer.PutText(std::string(255, 'x')));
  EXPECT_THROW(PutRouteListRecord(buffer, std::string(242, 'x'), "rt000D.kxrt"),
               DeviceFormatError); // 3 + 242 + 11 = 256
  EXPECT_THROW(BeginStationRecord(buffer, "s", 0, StationZone{}, 256), DeviceFormatError);
  EXPECT_THROW(PutStationCount(buffer, 65536), DeviceFormatError);
  const std::size_t at = buffer.ReserveUInt16();
  EXPECT_THROW(buffer.FillUInt16(at, 65536), DeviceFormatError);
  // Clearing the buffer first means the overflow comes from this one PutBytes call alone.
  buffer.Clear();
  EXPECT_THROW(buffer.PutBytes(std::string(kBlockBufferSize + 1, 'x')), DeviceFormatError);
}

} // namespace
} // namespace kx
