// One dispatch from a point file to its reader, for the picker and the tool.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "TestSupport.h"
#include "import/CheckPointFile.h"
#include "import/PointFiles.h"
#include "import/WaypointFile.h"

namespace kx {
namespace {

TEST(PointFiles, EachKindByExtensionOrByNameAndWhyAFileGaveNoRows) {
  test::TempFolder folder;
  const std::string kml = test::ReadFileBytes(test::DataFile("sample.kml"));
  const std::string gpx = test::ReadFileBytes(test::DataFile("sample-kml.gpx"));
  const std::string kmz = test::ReadFileBytes(test::DataFile("sample.kmz"));
  struct Case {
    std::string file;
    std::optional<PointFileKind> asked;
    std::optional<PointFileKind> used;
    const char* firstName; // nullptr: not read
    const char* failure;
    bool told; // the reader's own message went to the sink
  };
  const Case cases[] = {
      {test::DataFile("sample.chp"), {}, PointFileKind::CheckPoint, "Без названия", "", false},
      {test::DataFile("sample.kml"), {}, PointFileKind::Kml, "Красная площадь", "", false},
      {test::DataFile("sample-utf8.wpt"),
       {},
       PointFileKind::Waypoint,
       "Красная площадь",
       "",
       false},
      {folder.Write("UPPER.KmL", kml), {}, PointFileKind::Kml, "Красная площадь", "", false},
      // A named kind wins over the extension.
      {folder.Write("points.txt", kml), PointFileKind::Kml, PointFileKind::Kml, "Красная площадь",
       "", false},
      {folder.Write("kml-inside.chp", kml), PointFileKind::Kml, PointFileKind::Kml,
       "Красная площадь", "", false},
      {test::DataFile("sample-kml.gpx"), {}, PointFileKind::Gpx, "Красная площадь", "", false},
      {test::DataFile("sample.kmz"), {}, PointFileKind::Kmz, "Красная площадь", "", false},
      {folder.Write("UPPER.GPX", gpx), {}, PointFileKind::Gpx, "Красная площадь", "", false},
      // The picker's KML mode takes KMZ files too: their name says which.
      {folder.Write("UPPER.KMZ", kmz), PointFileKind::Kml, PointFileKind::Kmz, "Красная площадь",
       "", false},
      {folder.Write("kmz-inside.kml", kmz), PointFileKind::Kml, PointFileKind::Kml, nullptr,
       kMsgKmlFileDamaged, false},
      {folder.Write("gpx-inside.txt", gpx), PointFileKind::Gpx, PointFileKind::Gpx,
       "Красная площадь", "", false},
      {folder.Path("points.txt"), {}, {}, nullptr, kMsgPointFileKindUnknown, false},
      {folder.Path("noextension"), {}, {}, nullptr, kMsgPointFileKindUnknown, false},
      {folder.Path("gone.chp"),
       {},
       PointFileKind::CheckPoint,
       nullptr,
       kMsgCheckPointFileNotFound,
       true},
      {folder.Path("gone.kml"), {}, PointFileKind::Kml, nullptr, kMsgPointFileNotFound, false},
      {folder.Write("broken.kml", "<kml><Document>"),
       {},
       PointFileKind::Kml,
       nullptr,
       kMsgKmlFileDamaged,
       false},
      {folder.Write("broken.gpx", kml), {}, PointFileKind::Gpx, nullptr, kMsgGpxFileDamaged, false},
      {folder.Write("broken.kmz", kml), {}, PointFileKind::Kmz, nullptr, kMsgKmzFileDamaged, false},
      {folder.Path("gone.gpx"), {}, PointFileKind::Gpx, nullptr, kMsgPointFileNotFound, false},
      {folder.Path("gone.kmz"), {}, PointFileKind::Kmz, nullptr, kMsgPointFileNotFound, false},
      {folder.Write("bare.wpt", "no header\n"),
       {},
       PointFileKind::Waypoint,
       nullptr,
       kMsgWaypointFileUnreadable,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::RecordingSink sink;
    std::vector<PointRow> rows;
    const PointFileRead read = ReadPointRows(c.file, c.asked, rows, sink);
    EXPECT_EQ(read.Kind, c.used);
    EXPECT_EQ(read.Read, c.firstName != nullptr);
    EXPECT_EQ(read.Failure, c.failure);
    if (c.firstName) {
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0].Name, c.firstName);
    } else {
      EXPECT_TRUE(rows.empty());
    }
    ASSERT_EQ(sink.Messages.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(sink.Messages[0].Text, c.failure);
    }
  }
}

} // namespace
} // namespace kx
