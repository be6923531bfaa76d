// sample.kmz, sample-nodoc.kmz and sample-doc-second.kmz were made with zip:
// sample.kmz holds sample.kml as doc.kml; sample-nodoc.kmz holds a stand-in
// image and then sample-cp1251.kml as Files/Stops.KML; sample-doc-second.kmz
// holds sample-koi8r.kml as a.kml and then sample.kml as doc.kml.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "ImportTestSupport.h"
#include "TestSupport.h"
#include "import/KmlFile.h"
#include "import/KmzFile.h"

namespace kx {
namespace {

// Writes a zip archive of the named entries, in order.
std::string WriteZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  if (!archive)
    return path;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

std::vector<PointRow> KmlRows(const char* name) {
  std::vector<PointRow> rows;
  EXPECT_TRUE(ReadKmlFile(test::DataFile(name), rows)) << name;
  return rows;
}

TEST(KmzFile, ReadsDocKmlElseTheFirstKmlEntryWithTheKmlReader) {
  const std::pair<const char*, const char*> cases[] = {
      {"sample.kmz", "sample.kml"},
      {"sample-nodoc.kmz", "sample-cp1251.kml"},
      {"sample-doc-second.kmz", "sample.kml"},
  };
  for (const auto& [kmz, kml] : cases) {
    SCOPED_TRACE(kmz);
    const std::vector<PointRow> expected = KmlRows(kml);
    ASSERT_FALSE(expected.empty());
    std::vector<PointRow> rows;
    ASSERT_TRUE(ReadKmzFile(test::DataFile(kmz), rows));
    EXPECT_EQ(rows, expected);
    std::vector<PointRow> fromBytes;
    ASSERT_TRUE(ReadKmzBytes(test::ReadFileBytes(test::DataFile(kmz)), fromBytes));
    EXPECT_EQ(fromBytes, expected);
  }
}

TEST(KmzFile, ArchivesWithoutAReadableKmlEntryFailSilently) {
  test::TempFolder folder;
  const std::string kml = test::ReadFileBytes(test::DataFile("sample.kml"));
  const std::string kmz = test::ReadFileBytes(test::DataFile("sample.kmz"));
  const std::string cases[] = {
      folder.Write("empty.kmz", ""),
      folder.Write("plain.kmz", kml), // a KML file named as a KMZ
      folder.Write("cut.kmz", kmz.substr(0, kmz.size() / 2)),
      WriteZip(folder.Path("nokml.kmz"), {{"doc.txt", kml}, {"kml/", ""}, {"a.kmlx", kml}}),
      WriteZip(folder.Path("broken.kmz"), {{"doc.kml", "<kml><Document>"}}),
      // doc.kml wins even when it is broken and another entry is fine.
      WriteZip(folder.Path("brokendoc.kmz"), {{"good.kml", kml}, {"doc.kml", "not xml"}}),
      folder.Path("missing.kmz"),
  };
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    std::vector<PointRow> rows;
    EXPECT_FALSE(ReadKmzFile(file, rows));
    EXPECT_TRUE(rows.empty());
    std::vector<PointRow> fromBytes;
    EXPECT_FALSE(ReadKmzBytes(test::ReadFileBytes(file), fromBytes));
    EXPECT_TRUE(fromBytes.empty());
  }
  std::vector<PointRow> rows;
  EXPECT_FALSE(ReadKmzFile(folder.Path(""), rows)); // a folder
}

TEST(KmzFile, EntryLargerThanTheLimitIsNotUnpacked) {
  test::TempFolder folder;
  // A valid KML document padded with blanks: within the limit it is read.
  const std::string head = "<kml><Document><Placemark><name>A</name><Point><coordinates>1.5,2.5"
                           "</coordinates></Point></Placemark></Document></kml>";
  std::string kml = head + std::string(kKmzEntryLimit - head.size(), ' ');
  std::vector<PointRow> rows;
  EXPECT_TRUE(ReadKmzFile(WriteZip(folder.Path("limit.kmz"), {{"doc.kml", kml}}), rows));
  EXPECT_EQ(rows.size(), 1u);
  kml += ' ';
  rows.clear();
  EXPECT_FALSE(ReadKmzFile(WriteZip(folder.Path("over.kmz"), {{"doc.kml", kml}}), rows));
  EXPECT_TRUE(rows.empty());
}

} // namespace
} // namespace kx
