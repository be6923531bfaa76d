// A small feed read from its folder and from zips of it, and broken
// variants of it, each refused with its message.
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestSupport.h"
#include "import/gtfs/GtfsFeed.h"

namespace kx::gtfs {
namespace {

namespace fs = std::filesystem;

// Every test reads this fixture folder (under the data directory fixed at build time) or a copy of
// it. Tests that change the feed first copy it into a temporary folder, so the fixture itself is
// never edited.
const fs::path kFixture = fs::path(KX_TEST_DATA_DIR) / "gtfs" / "small";

// Joins the ids of the stops at the given indices into feed.stops, with a space before every id
// but the first. at() throws on an index past the stop list rather than reading beyond it.
std::string Sequence(const Feed& feed, const std::vector<std::uint32_t>& stops) {
  std::string text;
  for (const std::uint32_t stop : stops)
    text += (text.empty() ? "" : " ") + feed.stops.at(stop).id;
  return text;
}

// One line per direction: its trip count, then each pattern as its stop ids, its trip count and
// its first trip id. For example: "forward 3: [N1 M SH R D] x2 T1; [N1 M SH PK] x1 T2;". Patterns
// are printed in the order the feed keeps them, so the expected texts also check that order.
std::string DirectionText(const Feed& feed, const char* name, const Direction& direction) {
  std::string text = std::string(name) + " " + std::to_string(direction.trips) + ":";
  for (const Pattern& pattern : direction.patterns)
    text += " [" + Sequence(feed, pattern.stops) + "] x" + std::to_string(pattern.trips) + " " +
            pattern.firstTripId + ";";
  return text + "\n";
}

// The whole feed as text, for comparing one read with another.
std::string Describe(const Feed& feed) {
  // Coordinates are printed to six decimals, so two reads compare as plain text.
  std::string text = feed.hasDirectionIds ? "directions\n" : "no directions\n";
  for (const Stop& stop : feed.stops) {
    // snprintf cuts the text to the buffer rather than writing past it.
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.6f %.6f", stop.latitude, stop.longitude);
    text += stop.id + "|" + stop.name + "|" + coordinates + "|" + stop.parentStation + "\n";
  }
  for (const Route& route : feed.routes) {
    text += route.id + "|" + route.shortName + "|" + route.longName + "\n";
    text += DirectionText(feed, "forward", route.forward);
    text += DirectionText(feed, "reverse", route.reverse);
  }
  return text;
}

// The stop lines Describe prints for the fixture, in the feed's stop order. Both expected texts
// share them because stops do not depend on directions. N1 and N2 name ST in the last field; an
// empty last field means no parent station.
const char* const kStops = "N1|Вокзал, северный выход|55.700000 37.600000|ST\n"
                           "ST|Вокзал|55.701000 37.601000|\n"
                           "M|Улица \"Мира\"|55.710000 37.610000|\n"
                           "SH|Школа|55.720000 37.620000|\n"
                           "R|Рынок|55.730000 37.630000|\n"
                           "D|Депо|55.750000 37.650000|\n"
                           "PK|Парк|55.760000 37.660000|\n"
                           "N2|Вокзал, южный выход|55.699000 37.602000|ST\n";

// Worked out by hand from the fixture's stop_times.txt: T1 and T3 follow the
// main line (T1's sequence numbers 1, 2, 10, 11, 20 sort as numbers; T3's
// first row and K1's have swapped places in the file), T2 the
// branch to the park; back, T4 and T5 tie on trips and T4's is longer; on the
// ring K1 and K2 tie on trips and length and K1 is the smaller trip_id.
const std::string kExpected = std::string("directions\n") + kStops +
                              "R10|10|Вокзал — Депо, через \"Мира\"\n"
                              "forward 3: [N1 M SH R D] x2 T1; [N1 M SH PK] x1 T2;\n"
                              "reverse 2: [D R SH M N1] x1 T4; [D R SH N1] x1 T5;\n"
                              "R5K|5к|Кольцевой\n"
                              "forward 2: [N2 R SH N1] x1 K1; [N1 SH R N2] x1 K2;\n"
                              "reverse 0:\n";

// Zips every file of the folder, under `prefix` inside the zip.
void MakeZip(const fs::path& folder, const std::string& zipPath, const std::string& prefix,
             bool stored = false) {
  // ZIP_TRUNCATE drops any archive already at zipPath, so the zip holds only this folder's files.
  int error = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // A fatal assertion here returns only from MakeZip. The caller goes on and fails later, when it
  // reads the incomplete zip.
  ASSERT_NE(archive, nullptr);
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Start 0 and length -1 take the whole file. libzip reads the data when the archive is closed,
    // so the files must still exist at zip_close.
    zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, -1);
    ASSERT_NE(source, nullptr);
    const std::string name = prefix + entry.path().filename().string();
    // ZIP_FL_OVERWRITE replaces a member of the same name instead of failing.
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    // A stored member keeps its bytes verbatim inside the zip. The damaged-bytes test relies on
    // this to find and edit a row of stop_times.txt directly in the archive.
    if (stored) {
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
  }
  // The archive is written only here; a nonzero result means no usable zip exists.
  ASSERT_EQ(zip_close(archive), 0);
}

// A failed read becomes "error: " plus its message, so a failure shows the reader's message in the
// EXPECT_EQ output instead of a bare mismatch.
std::string Read(const std::string& path) {
  const FeedRead read = ReadFeed(path);
  if (!read.feed)
    return "error: " + read.error.message;
  return Describe(*read.feed);
}

// The same fixture is read three ways: as a folder, as a zip with the files at its root, and as a
// zip named .bin with every file under feed/. All three must give the same text, so the reader
// neither goes by extension nor needs the files at the archive's root.
TEST(GtfsFeedTest, ReadsTheFeedFromItsFolderAndFromZipsOfIt) {
  const test::TempDir temp;
  MakeZip(kFixture, temp.File("feed.zip"), "");
  MakeZip(kFixture, temp.File("nested.bin"), "feed/");
  EXPECT_EQ(Read(kFixture.string()), kExpected);
  EXPECT_EQ(Read(temp.File("feed.zip")), kExpected);
  EXPECT_EQ(Read(temp.File("nested.bin")), kExpected) << "the files in one folder of the zip";
  // Representative gives the stops of the most-travelled pattern: for R10 forward that is T1's,
  // run twice. R5K's reverse has no patterns, so it gives an empty list.
  const FeedRead read = ReadFeed(kFixture.string());
  ASSERT_TRUE(read.feed);
  EXPECT_EQ(Sequence(*read.feed, read.feed->routes[0].forward.Representative()), "N1 M SH R D");
  EXPECT_TRUE(read.feed->routes[1].reverse.Representative().empty());
}

// Copies the fixture into a temporary folder to be changed.
fs::path CopyOfFixture(const test::TempDir& temp) {
  // The copy goes to temp/feed; recursive also copies any subfolders.
  const fs::path folder = temp.path() / "feed";
  fs::copy(kFixture, folder, fs::copy_options::recursive);
  return folder;
}

// Only the first occurrence of `from` is replaced. If it is absent the assertion names the missing
// text and leaves Replace early, so the file is not rewritten.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = test::ReadFileBytes(file.string());
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  test::WriteFileBytes(file.string(), text);
}

// trips.txt is rewritten without direction_id and with its rows shuffled. All five R10 trips then
// fall into forward. T1's pattern comes first with two trips. Among the one-trip patterns, T4's
// five stops outrank T2's and T5's four, and between those two, T2 precedes T5 by trip_id.
TEST(GtfsFeedTest, WithoutTheDirectionColumnEveryTripGoesForward) {
  const test::TempDir temp;
  const fs::path feed = CopyOfFixture(temp);
  test::WriteFileBytes((feed / "trips.txt").string(),
                       "trip_id,route_id\nT3,R10\nT1,R10\nT2,R10\nT5,R10\nT4,R10\nK2,R5K\nK1,R5K\n");
  // Ties on trips go to the longer sequence, then to the smaller trip_id.
  EXPECT_EQ(Read(feed.string()),
            std::string("no directions\n") + kStops +
                "R10|10|Вокзал — Депо, через \"Мира\"\n"
                "forward 5: [N1 M SH R D] x2 T1; [D R SH M N1] x1 T4; [N1 M SH PK] x1 T2; "
                "[D R SH N1] x1 T5;\n"
                "reverse 0:\n"
                "R5K|5к|Кольцевой\n"
                "forward 2: [N2 R SH N1] x1 K1; [N1 SH R N2] x1 K2;\n"
                "reverse 0:\n");
}

// One damaged variant of the fixture and the exact message the reader must give for it.
struct Broken {
  const char* file;
  const char* from; // null: `to` is added at the end
  const char* to;   // null: the file is removed
  const char* message;
};

TEST(GtfsFeedTest, ABrokenFeedGivesNoFeedAndNamesFileAndLine) {
  const Broken cases[] = {
      {"stop_times.txt", "", nullptr, "В наборе GTFS нет файла stop_times.txt"},
      {"routes.txt", "", nullptr, "В наборе GTFS нет файла routes.txt"},
      {"stop_times.txt", nullptr, "K1,08:00:00,08:00:00,X,5\n",
       "stop_times.txt:33: stop_id «X» не найден в stops.txt"},
      {"stop_times.txt", nullptr, "T9,08:00:00,08:00:00,D,1\n",
       "stop_times.txt:33: trip_id «T9» не найден в trips.txt"},
      {"stop_times.txt", "D,20", "D,2.5",
       "stop_times.txt:4: stop_sequence «2.5» не является целым числом"},
      {"stop_times.txt", "N1,5", "N1,-5",
       "stop_times.txt:20: stop_sequence «-5» не является целым числом"},
      {"stop_times.txt", "stop_sequence", "seq", "stop_times.txt:1: нет столбца stop_sequence"},
      {"trips.txt", nullptr, "WD,T9,0,R99\n", "trips.txt:9: route_id «R99» не найден в routes.txt"},
      {"trips.txt", "WD,T5,1", "WD,T5,2", "trips.txt:5: direction_id «2» должен быть 0 или 1"},
      {"stops.txt", "55.720000", "abc", "stops.txt:5: stop_lat «abc» не является числом"},
      {"stops.txt", "37.630000", "37.6.3", "stops.txt:6: stop_lon «37.6.3» не является числом"},
      {"stops.txt", "55.760000", "95", "stops.txt:8: stop_lat «95» вне пределов от -90 до 90"},
      {"stops.txt", "stop_id", "stop_code", "stops.txt:1: нет столбца stop_id"},
      {"stops.txt", "\"Вокзал, южный выход\"", "\"Вокзал, южный выход",
       "stops.txt:9: незакрытые кавычки"},
      {"stops.txt", nullptr, "37.7,Ещё,SH,0,,55.8\r\n", "stops.txt:11: stop_id «SH» встречается дважды"},
  };
  // Each case gets a fresh copy of the fixture, so exactly one thing is broken at a time.
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.message);
    const test::TempDir temp;
    const fs::path feed = CopyOfFixture(temp);
    const fs::path file = feed / c.file;
    // A null `to` is checked first: the file is removed, and `from` is never looked at.
    if (!c.to) {
      fs::remove(file);
    } else if (!c.from) {
      // Appended in binary mode, so the "\r\n" of the last case reaches the file unchanged. The
      // added row is the one the expected line number points to.
      std::ofstream(file, std::ios::binary | std::ios::app) << c.to;
    } else {
      Replace(file, c.from, c.to);
    }
    // The broken folder is read directly, then zipped and read again. Both reads must refuse the
    // feed with the same message.
    const FeedRead read = ReadFeed(feed.string());
    EXPECT_FALSE(read.feed);
    EXPECT_EQ(read.error.message, c.message);
    MakeZip(feed, temp.File("feed.zip"), "");
    EXPECT_EQ(ReadFeed(temp.File("feed.zip")).error.message, c.message) << "the same from a zip";
  }
}

// A text file named .zip and a path that does not exist both fail to open. The message ends with
// the path that was given.
TEST(GtfsFeedTest, WhatIsNeitherAZipNorAFolderIsNoFeed) {
  const test::TempDir temp;
  const std::string text = temp.Write("feed.zip", "stop_id,stop_name\n");
  for (const std::string& path : {text, temp.File("absent.zip")}) {
    const FeedRead read = ReadFeed(path);
    EXPECT_FALSE(read.feed);
    EXPECT_EQ(read.error.message, "Не удалось открыть набор GTFS: " + path);
  }
}

// The zip is built stored, so Replace can find the row's text in the raw archive bytes.
TEST(GtfsFeedTest, DamagedBytesInAZipMemberAreAnErrorNotOtherData) {
  const test::TempDir temp;
  const std::string zipPath = temp.File("feed.zip");
  MakeZip(kFixture, zipPath, "", /*stored=*/true);
  // Another valid stop on K1's last row: only the member's checksum tells.
  Replace(zipPath, "K1,08:00:00,08:00:00,N1,4", "K1,08:00:00,08:00:00,N2,4");
  const FeedRead read = ReadFeed(zipPath);
  EXPECT_FALSE(read.feed);
  // The message names the member that failed to read.
  EXPECT_EQ(read.error.message, "Не удалось прочитать файл stop_times.txt набора GTFS");
}

} // namespace
} // namespace kx::gtfs
