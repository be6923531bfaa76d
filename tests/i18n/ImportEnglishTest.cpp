/*
 * Tests the point-file readers and the GTFS feed reader and importer in an English session. It
 * covers the reasons a file gives no rows, default names for nameless points, feed errors that
 * start with file and line, and the warnings and refusals of a route import. Throughout, every
 * name or value taken from the user's file must stay as written. Test files are written into
 * temporary folders. FeedCopy gives each feed case a fresh copy of the small feed and breaks one
 * file of it. One part switches back to Russian: the message around a feed error is translated,
 * while its file:line start and quoted value are not.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnglishSession.h"
#include "TestSupport.h"
#include "import/ImportTestSupport.h"
#include "import/PointFiles.h"
#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "import/gtfs/SmallFeed.h"
#include "project/ProjectDocument.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class ImportInEnglish : public test::EnglishSession {};

// Every reason a point file gives no rows, in English: the one the picker
// shows under the list and, where the reader speaks itself, the message box.
TEST_F(ImportInEnglish, PointReadersSayWhyAFileGaveNoRows) {
  // Path only names a file in the folder, which is what the "gone" cases need; Write creates the
  // file with the given text and returns its path.
  test::TempFolder folder;
  // The sample KML's bytes are saved under .gpx and .kmz names to make files whose content does
  // not fit their type.
  const std::string kml = test::ReadFileBytes(test::DataFile("sample.kml"));
  // A valid waypoint header; the datum line follows it in the file.
  const std::string waypointHeader = "OziExplorer Waypoint File Version 1.1\r\n";
  // Per case: the file, the kind forced on the reader (none lets it choose), the expected failure
  // text, and the one message the reader should send to the sink, if any.
  struct Case {
    std::string file;
    std::optional<PointFileKind> asked;
    std::string failure;
    std::optional<test::Message> told; // what the reader itself said
  };
  // Only the .chp and .wpt cases expect a message in the sink; the others report through Failure
  // alone. Forcing Kml on the .kmz file still yields the KMZ error text.
  const Case cases[] = {
      {folder.Path("points.txt"),
       {},
       "Unknown point file type: a .chp, .kml, .kmz, .gpx or .wpt file is needed.",
       {}},
      {folder.Path("gone.chp"),
       {},
       "Check point file not found.",
       test::Message{"RIZuvUrad", "Check point file not found."}},
      {folder.Path("gone.kml"), {}, "File not found.", {}},
      {folder.Path("gone.gpx"), PointFileKind::Gpx, "File not found.", {}},
      {folder.Write("broken.kml", "<kml><Document>"), {}, "Error in the KML file.", {}},
      {folder.Write("broken.gpx", kml), {}, "Error in the GPX file.", {}},
      {folder.Write("broken.kmz", kml), PointFileKind::Kml, "Error in the KMZ file.", {}},
      {folder.Write("bare.wpt", "no header\n"),
       {},
       "Could not read the OziExplorer waypoint file.",
       test::Message{"Kestrix Route Editor", "Could not read the OziExplorer waypoint file."}},
      {folder.Path("gone.wpt"),
       {},
       "Could not read the OziExplorer waypoint file.",
       test::Message{"Kestrix Route Editor", "Could not read the OziExplorer waypoint file."}},
      // The datum is the file's own text: it stays as written.
      {folder.Write("pulkovo.wpt", waypointHeader + "Пулково 1942\r\nReserved 2\r\nReserved 3\r\n"),
       {},
       "The file's coordinate system is not supported: Пулково 1942",
       test::Message{"Kestrix Route Editor",
                     "The file's coordinate system is not supported: Пулково 1942"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The sink records every message the reader sends, so the test can tell a silent failure from
    // a reported one.
    test::RecordingSink sink;
    std::vector<PointRow> rows;
    const PointFileRead read = ReadPointRows(c.file, c.asked, rows, sink);
    EXPECT_FALSE(read.Read);
    EXPECT_EQ(read.Failure, c.failure);
    // A reader that speaks must send exactly that one message, and a silent one must send none.
    if (c.told) {
      EXPECT_EQ(sink.Messages, std::vector<test::Message>{*c.told});
    } else {
      EXPECT_TRUE(sink.Messages.empty());
    }
  }
}

// Points the file leaves nameless get an English default; every name the
// file gives is shown as written.
TEST_F(ImportInEnglish, DefaultPointNamesAreEnglishAndTheFilesNamesStay) {
  test::TempFolder folder;
  struct Case {
    std::string file;
    std::vector<std::string> names;
  };
  // Nameless KML and WPT points become "Untitled". Nameless GPX points become "Point N", with N
  // the point's 1-based place in the file, which is why 1 and 3 are shown. The GPX name is taken
  // from desc here. A .chp name of a single space also counts as nameless.
  const Case cases[] = {
      {folder.Write("nameless.kml",
                    "<kml><Document>"
                    "<Placemark><Point><coordinates>37.5,55.5</coordinates></Point></Placemark>"
                    "<Placemark><name>Кремль</name>"
                    "<Point><coordinates>37.6,55.7</coordinates></Point></Placemark>"
                    "</Document></kml>"),
       {"Untitled", "Кремль"}},
      {folder.Write("nameless.gpx", "<gpx><wpt lat=\"55.5\" lon=\"37.5\"/>"
                                    "<wpt lat=\"55.6\" lon=\"37.6\"><desc>Мост</desc></wpt>"
                                    "<wpt lat=\"55.7\" lon=\"37.7\"/></gpx>"),
       {"Point 1", "Мост", "Point 3"}},
      {folder.Write("nameless.wpt", "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\n"
                                    "Reserved 2\r\nReserved 3\r\n"
                                    "1,,55.5,37.5\r\n2,Сосны,55.6,37.6\r\n"),
       {"Untitled", "Сосны"}},
      {folder.Write("nameless.chp", "Name= \r\nPExt=(55.5 37.5 R30)\r\nPrms=0\r\n"
                                    "Name=1,Berg\r\nPExt=(55.6 37.6 R30)\r\nPrms=0\r\n"),
       {"Untitled", "Berg"}}, // sorted by the names the file gives
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::RecordingSink sink;
    std::vector<PointRow> rows;
    // No kind is forced, so each file is read by its extension.
    ASSERT_TRUE(ReadPointRows(c.file, {}, rows, sink).Read);
    std::vector<std::string> names;
    for (const PointRow& row : rows)
      names.push_back(row.Name);
    EXPECT_EQ(names, c.names);
  }
  // A fixture's own Russian names come through unchanged.
  test::RecordingSink sink;
  std::vector<PointRow> rows;
  // The bundled sample proves that names already in Russian in a file pass through the English
  // session untouched.
  ASSERT_TRUE(ReadPointRows(test::DataFile("sample.kml"), {}, rows, sink).Read);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().Name, "Красная площадь");
}

// A copy of the small feed to break one file of.
class FeedCopy {
public:
  // The small feed is copied recursively into a "feed" folder inside this object's own temporary
  // folder. Each case therefore breaks its own copy, and no edit reaches the next case.
  FeedCopy() {
    fs::copy(fs::path(KX_TEST_DATA_DIR) / "gtfs" / "small", Folder(), fs::copy_options::recursive);
  }
  std::string Folder() const { return folder_.Path("feed"); }
  // Binary append mode adds the text after the existing bytes with no newline translation; the
  // stream closes at the end of the statement.
  void Append(const std::string& file, const std::string& text) const {
    std::ofstream(Path(file), std::ios::binary | std::ios::app) << text;
  }
  // Only the first occurrence of `from` is replaced. If it is absent, the fatal assertion returns
  // from Replace alone: the test is marked failed and the file stays unchanged.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = test::ReadFileBytes(Path(file));
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    test::WriteFileBytes(Path(file), text);
  }
  // Paths are joined with "/" on the folder's string.
  std::string Path(const std::string& file) const { return Folder() + "/" + file; }

private:
  test::TempFolder folder_;
};

// The feed's errors in English keep their "file:line: " start; the feed's
// own values are quoted as they stand in it.
TEST_F(ImportInEnglish, FeedErrorsNameFileAndLine) {
  // Three edits come from the two pointers: removal, appending, or a first-match replacement.
  struct Case {
    const char* file;
    const char* from; // null: `to` is added at the end
    const char* to;   // null: the file is removed
    const char* message;
  };
  const Case cases[] = {
      {"stop_times.txt", "", nullptr, "The GTFS feed has no file stop_times.txt"},
      {"stop_times.txt", nullptr, "K1,08:00:00,08:00:00,Ы,5\n",
       "stop_times.txt:33: stop_id «Ы» not found in stops.txt"},
      {"stop_times.txt", nullptr, "T9,08:00:00,08:00:00,D,1\n",
       "stop_times.txt:33: trip_id «T9» not found in trips.txt"},
      {"stop_times.txt", "D,20", "D,2.5",
       "stop_times.txt:4: stop_sequence «2.5» is not a whole number"},
      {"stop_times.txt", "stop_sequence", "seq", "stop_times.txt:1: no column stop_sequence"},
      {"trips.txt", nullptr, "WD,T9,0,R99\n",
       "trips.txt:9: route_id «R99» not found in routes.txt"},
      {"trips.txt", "WD,T5,1", "WD,T5,2", "trips.txt:5: direction_id «2» must be 0 or 1"},
      {"trips.txt", nullptr, "WD,T1,0,R10\n", "trips.txt:9: trip_id «T1» appears twice"},
      {"stops.txt", "55.720000", "abc", "stops.txt:5: stop_lat «abc» is not a number"},
      {"stops.txt", "55.760000", "95", "stops.txt:8: stop_lat «95» is out of range -90 to 90"},
      {"stops.txt", "\"Вокзал, южный выход\"", "\"Вокзал, южный выход",
       "stops.txt:9: unclosed quotes"},
      {"stops.txt", nullptr, "37.7,Ещё,SH,0,,55.8\r\n", "stops.txt:11: stop_id «SH» appears twice"},
      {"routes.txt", nullptr, "\n3,Без номера,,7,A\n", "routes.txt:4: empty route_id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const FeedCopy feed;
    // The check order matters: `to` is tested before `from`, so a null `to` always removes the
    // file.
    if (!c.to)
      fs::remove(feed.Path(c.file));
    else if (!c.from)
      feed.Append(c.file, c.to);
    else
      feed.Replace(c.file, c.from, c.to);
    // On any error the result carries no feed, only the message.
    const gtfs::FeedRead read = gtfs::ReadFeed(feed.Folder());
    EXPECT_FALSE(read.feed);
    EXPECT_EQ(read.error.message, c.message);
  }

  const test::TempFolder folder;
  // A file named feed.zip that holds CSV text instead of an archive; the message ends with the
  // path exactly as given.
  const std::string notAFeed = folder.Write("feed.zip", "stop_id,stop_name\n");
  EXPECT_EQ(gtfs::ReadFeed(notAFeed).error.message, "Could not open the GTFS feed: " + notAFeed);

  // Switched back here instead of waiting for TearDown, so the same kind of error can be seen in
  // Russian. The file:line prefix and the quoted «X» stay, and the rest is translated.
  TranslateCore(UiLanguage::Russian);
  const FeedCopy feed;
  feed.Append("stop_times.txt", "K1,08:00:00,08:00:00,X,5\n");
  EXPECT_EQ(gtfs::ReadFeed(feed.Folder()).error.message,
            "stop_times.txt:33: stop_id «X» не найден в stops.txt");
}

// What the import tells about the routes it changed or left out, in English;
// the routes it makes keep the feed's names.
TEST_F(ImportInEnglish, ImportWarningsAndRefusalsAroundTheFeedsNames) {
  // Six route_ids are asked for, R9 among them, which the feed does not have.
  const gtfs::ImportResult result =
      gtfs::ImportRoutes(gtfs::test::SmallFeed(), {"R1", "R2", "R3", "R4", "R5", "R9"});
  // A number that does not fit is a warning, not a refusal: the route is still made, without a
  // number.
  EXPECT_EQ(result.warnings,
            (std::vector<std::string>{"Route «Red» (route_id R3): the number «Red» does not fit "
                                      "the display; the route was added without a number"}));
  // Refusals come in this order: a route whose stop lies south or west, which the project cannot
  // store; a route with no trips; and a route_id missing from routes.txt. The stop's own name and
  // coordinates are quoted as the feed gives them.
  EXPECT_EQ(result.refusals,
            (std::vector<std::string>{
                "Route «9» not imported: the coordinates of stop «Юг» (stop_id S) -33.868820, "
                "151.209290 cannot be stored: the project holds only northern latitudes and "
                "eastern longitudes",
                "Route «10» not imported: it has no trips",
                "No route with route_id «R9» in routes.txt"}));
  // Six asked, minus two refused and one not found, leaves three routes.
  ASSERT_EQ(result.routes.size(), 3u);
  std::vector<std::string> names;
  // Each imported route is its own XML document; its Name child holds the name built from the
  // feed's own texts.
  for (const auto& route : result.routes)
    names.emplace_back(ChildText(route->document_element(), tag::Name));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Вокзал — Школа", "Рынок, центр — Рынок, другая сторона", "Красная линия"}));
  // Stop names inside a route come from the feed too: the first forward stop keeps "Вокзал".
  const pugi::xml_node first = FindChild(
      FindChild(result.routes[0]->document_element(), tag::StationsForward), tag::Station);
  EXPECT_EQ(ChildText(first, tag::Name), "Вокзал");
}

} // namespace
} // namespace kx
