/*
 * Exports a small project into an in-memory file system and decodes the route list and direction
 * files back. It checks the values the export wrote, and that the decoders throw DeviceDecodeError
 * on any truncated or extended file and on any length field that no longer matches what it
 * encloses. Every test starts from SmallExport, so the bytes under test are what the export
 * produces for one route with forward, reverse and shared announcements.
 */
#include <gtest/gtest.h>

#include "ExportRun.h"
#include "MemoryFileSystem.h"
#include "export/DeviceDecoder.h"

namespace kx {
namespace {

namespace xml = test::xml;

// The files of a small export, as the decoder's valid input.
test::MemoryFileSystem SmallExport() {
  // One one-byte source, used by all three file entries of the project.
  test::MemoryFileSystem files;
  files.Sources = {{"/s/a.mp3", "a"}};
  // Route 7: forward stations A (one file) and B (none), reverse station C whose file has PlayOn
  // and InState set to 1, and one shared file of type 2.
  pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
      "Центр", "7", {xml::Station("A", {xml::File("/s/a.mp3")}), xml::Station("B")},
      {xml::Station("C", {xml::File("/s/a.mp3", "<PlayOn>1</PlayOn><InState>1</InState>")})},
      {xml::File("/s/a.mp3", "<SharedFileType>2</SharedFileType>")})}));
  // EXPECT and not ASSERT, because the helper returns a value; a failed export is still reported,
  // and the decodes that follow fail.
  EXPECT_EQ(test::RunExport(files, document).code, 0);
  return files;
}

TEST(export_Decoder, ReadsBackWhatTheWorkerWrote) {
  test::MemoryFileSystem files = SmallExport();
  const auto records = DecodeRouteList(files.File("/dest/rtlist.kxrt"));
  ASSERT_EQ(records.size(), 1u);
  // The route number is right-aligned in four columns ("  7 "), followed by the route name's bytes
  // as the device stores them.
  EXPECT_EQ(records[0].Label, "  7 \xD6\xE5\xED\xF2\xF0");
  EXPECT_EQ(records[0].ListName, "rt000D.kxrt");
  // The reverse file holds only station C.
  const DecodedDirection reverse = DecodeDirectionFile(files.File("/dest/rt000r.kxrt"));
  EXPECT_EQ(reverse.RouteName, "\xD6\xE5\xED\xF2\xF0");
  ASSERT_EQ(reverse.Shared.size(), 1u);
  EXPECT_EQ(UnpackSharedFlags(reverse.Shared[0].Flags).SharedFileType, 2);
  ASSERT_EQ(reverse.Stations.size(), 1u);
  // Station C has no coordinate, so its zone is the default StationZone.
  EXPECT_EQ(reverse.Stations[0].Zone, StationZone{});
  ASSERT_EQ(reverse.Stations[0].Files.size(), 1u);
  // The copy path is relative to the destination and uses a backslash separator.
  EXPECT_EQ(reverse.Stations[0].Files[0].Path, "rt000fl\\afile001.mp3");
  // The fields are in the order PlayOn, DelayStart, InNum, InState, SharedFileIdx, SharedFileType;
  // only PlayOn and InState were set in the XML.
  EXPECT_EQ(UnpackStationFileFlags(reverse.Stations[0].Files[0].Flags),
            (AnnouncementFlags{1, 0, 0, 1, 0, 0}));
}

// Every proper prefix of a direction file is rejected, and so is the file with one extra zero
// byte.
TEST(export_Decoder, EveryCutOrAddedByteIsMalformed) {
  test::MemoryFileSystem files = SmallExport();
  const std::string direction = files.File("/dest/rt000f.kxrt");
  const std::string list = files.File("/dest/rtlist.kxrt");
  for (std::size_t size = 0; size < direction.size(); ++size)
    EXPECT_THROW(DecodeDirectionFile(direction.substr(0, size)), DeviceDecodeError) << size;
  EXPECT_THROW(DecodeDirectionFile(direction + '\0'), DeviceDecodeError);
  for (std::size_t size = 0; size < list.size(); ++size) {
    // A prefix that is exactly the header is left out: it is not expected to throw, since it reads
    // as a list with no records.
    if (size != kRouteListHeader.size()) {
      EXPECT_THROW(DecodeRouteList(list.substr(0, size)), DeviceDecodeError) << size;
    }
  }
}

TEST(export_Decoder, LengthFieldsMustMatchWhatTheyEnclose) {
  test::MemoryFileSystem files = SmallExport();
  const std::string direction = files.File("/dest/rt000f.kxrt");
  // Offsets: name length 0, name 1-5, type 6, control 7, shared block length 8-9,
  // first shared record length 11, first station record length after the header.
  const std::size_t firstStation = 1 + 5 + 2 + 2 + 1 + 27 + 2;
  // Each offset holds a length field; raising it by one breaks its agreement with the bytes it
  // encloses.
  for (std::size_t at : {std::size_t{8}, std::size_t{11}, firstStation, direction.size() - 2}) {
    std::string bad = direction;
    bad[at] = static_cast<char>(bad[at] + 1);
    EXPECT_THROW(DecodeDirectionFile(bad), DeviceDecodeError) << at;
  }
  std::string list = files.File("/dest/rtlist.kxrt");
  // Writes 22 into the length field of the list's first record, which is 23 bytes long.
  list[kRouteListHeader.size()] = 22; // the record is 23 bytes
  EXPECT_THROW(DecodeRouteList(list), DeviceDecodeError);
  std::string header = files.File("/dest/rtlist.kxrt");
  // Changing the first byte makes the header differ from kRouteListHeader.
  header[0] = 'k';
  EXPECT_THROW(DecodeRouteList(header), DeviceDecodeError);
}

} // namespace
} // namespace kx
