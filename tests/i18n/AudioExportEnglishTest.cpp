/*
 * Runs the audio and export code in an English session and checks the wording the user sees. This
 * covers MP3 descriptions and open errors, the scan's lines for limits the device format cannot
 * hold, progress and failure messages, English catalogue entries for every marked text, and drive
 * lines with free space that must read back to a folder in either language. The last test installs
 * a counting translator to show that text lookups happen once per run. The files live in memory or
 * in a temporary folder, so no test touches real drives.
 */
#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnglishSession.h"
#include "TestSupport.h"
#include "audio/AudioTestSupport.h"
#include "audio/FrameWalk.h"
#include "audio/Mp3Info.h"
#include "audio/Mp3Pcm.h"
#include "export/DeviceLimits.h"
#include "export/ExportResult.h"
#include "export/ExportRun.h"
#include "export/MemoryFileSystem.h"
#include "export/ProjectScan.h"
#include "export/Volumes.h"
#include "text/Translation.h"

namespace kx {
namespace {

namespace xml = test::xml;

// Adds nothing to test::EnglishSession; the expected strings below are its English wording.
class AudioInEnglish : public test::EnglishSession {};

// What a file holds, in one line, with a decimal point; damage says where.
TEST_F(AudioInEnglish, DescriptionsAndProblemsAreEnglishWithADecimalPoint) {
  const test::TempDir folder;
  const std::string sound = test::ReadFileBytes(test::AudioFile("cbr-mono.mp3"));
  // The damaged cases give a time with two decimals and a decimal point. One file is made by
  // appending text to a valid file, and one path is never written, so it cannot be found.
  const std::map<std::string, std::string> cases = {
      {test::AudioFile("cbr-mono.mp3"),
       "MPEG-2 Layer III, 22050 Hz, mono, 64 kbit/s (constant), 1.50 s"},
      {test::AudioFile("vbr-stereo.mp3"),
       "MPEG-2 Layer III, 16000 Hz, stereo, 14 kbit/s (variable), 1.00 s"},
      {test::AudioFile("cut-mid-frame.mp3"), "damaged: last frame cut short at 0.76 s"},
      {test::AudioFile("junk-between-frames.mp3"), "damaged: stray bytes between frames at 0.50 s"},
      {test::AudioFile("zero-padded.mp3"), "damaged: zero bytes after the last frame at 1.50 s"},
      {folder.Write("text-after.mp3", sound + "trailing text"),
       "damaged: stray bytes after the last frame at 1.50 s"},
      {test::AudioFile("kml-renamed.mp3"), "not an MP3 file"},
      {test::AudioFile("empty.mp3"), "not an MP3 file: the file is empty"},
      {folder.File("missing.mp3"), "file not found"},
  };
  for (const auto& [path, line] : cases) {
    // The header scan and the decoder's own probe must give the same description.
    EXPECT_EQ(DescribeMp3(ProbeMp3(path)), line) << path;
    // The decoder's own reading words it the same.
    EXPECT_EQ(DescribeMp3(audio::ProbeMp3ThroughDecoder(path)), line) << path;
  }
  // Rounds to two places and carries into whole seconds, as 59.999 shows.
  EXPECT_EQ(FormatSeconds(59.999), "60.00");
  EXPECT_EQ(FormatSeconds(3.205), "3.21");

  // Why a file cannot be played.
  const std::pair<long, std::string> opens[] = {
      {22050, test::AudioFile("kml-renamed.mp3")},
      {22050, folder.File("missing.mp3")},
      {0, test::AudioFile("cbr-mono.mp3")},
  };
  // Errors are kept in the order of the opens: wrong content, a missing file, and a valid file
  // asked for an output rate of 0.
  std::vector<std::string> errors;
  for (const auto& [rate, path] : opens) {
    Mp3Pcm pcm;
    EXPECT_FALSE(pcm.Open(path, rate, 1)) << path;
    errors.push_back(pcm.Error());
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"not an MP3 file", "cannot open the file",
                                              "unsupported output format"}));
}

class ExportInEnglish : public test::EnglishSession {};

// The lines for what the device format cannot hold name the user's objects
// as written.
TEST_F(ExportInEnglish, LimitLinesAreEnglishAroundTheUsersNames) {
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += text;
    return out;
  };
  const std::string a = xml::File("a");
  // "ж" takes two bytes in UTF-8, so the name is 476 bytes, which the scan must report as too
  // long.
  const std::string longName = repeat("ж", 238);
  struct Case {
    std::string projectXml;
    std::vector<std::string> errors;
  };
  // Each case crosses one limit. 3000 files at one stop give two lines, 1001 routes exceed the
  // 1000 allowed, and a delay of 65536 is one over 65535.
  const Case cases[] = {
      {xml::Project({xml::Route(longName, "1")}), {"Route name too long: " + longName}},
      {xml::Project({xml::Route("R", "1234")}), {"Route number does not fit the label: 1234"}},
      {xml::Project({xml::Route("Кольцо", "1", {}, {xml::Station("Депо", {repeat(a, 3000)})})}),
       {"Too many announcements at stop: Депо", "Stop record too long: Депо"}},
      {xml::Project({xml::Route("Кольцо", "1", {}, {}, {repeat(a, 256)})}),
       {"Too many shared announcements in route: Кольцо"}},
      {"<Project>" + repeat("<Route/>", 1001) + "</Project>", {"Too many routes (1000 at most)"}},
      {xml::Project({xml::Route(
           "R", "1", {xml::Station("S", {xml::File("a", "<DelayLen>65536</DelayLen>")})})}),
       {"Delay over 65535 ms: a"}},
  };
  for (const Case& c : cases) {
    test::MemoryFileSystem files;
    // File "a" is present in memory, so the scan reports only the limit lines and nothing about
    // missing files.
    files.Sources = {{"a", "a"}};
    pugi::xml_document document = test::ProjectFromXml(c.projectXml);
    EXPECT_EQ(ScanProject(document, files).Errors, c.errors);
  }
}

// The progress page's status lines, and the message of a failed export.
TEST_F(ExportInEnglish, StatusLinesAndResultsAreEnglish) {
  test::MemoryFileSystem files;
  files.Sources = {{"/home/op/Звук/вход.mp3", "in"}};
  pugi::xml_document document = test::ProjectFromXml(xml::Project(
      {xml::Route("Центр", "12", {xml::Station("A", {xml::File("/home/op/Звук/вход.mp3")})}, {})}));
  test::ExportRun run = test::RunExport(files, document, 2);
  ASSERT_EQ(run.code, kExportOk);
  std::vector<std::string> operations;
  for (const test::Report& report : run.reports)
    operations.push_back(report.operation);
  // Status is reported repeatedly for the same operation, so consecutive repeats are collapsed
  // before comparing.
  operations.erase(std::unique(operations.begin(), operations.end()), operations.end());
  EXPECT_EQ(operations,
            (std::vector<std::string>{"Creating the route list", "Creating route file  12 Центр",
                                      "Copying file вход.mp3", "Export finished"}));

  test::MemoryFileSystem failing;
  failing.Sources = files.Sources;
  // The first copy fails, so the export ends with the create-failed code and the failure status
  // line.
  failing.FailAt(test::FileOp::Copy, 0);
  run = test::RunExport(failing, document, 2);
  EXPECT_EQ(run.code, kExportCreateFailed);
  EXPECT_EQ(run.finalOperation, "Export finished with an error");
  const std::vector<std::string> messages = {
      Tr(ExportErrorMessage(kExportCreateFailed)), Tr(ExportErrorMessage(kExportWriteFailed)),
      Tr(ExportErrorMessage(kExportProjectError)), Tr(kMsgNoSpace)};
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Could not create a file in the destination folder.",
                          "Could not write to a file in the destination folder.",
                          "Error in the project file.",
                          "Not enough space on the selected disk",
                      }));
}

// Every text the export's headers mark has its English in the catalogue the
// program carries.
TEST_F(ExportInEnglish, EveryMarkedTextOfTheHeadersHasItsEnglish) {
  // Every text here must translate to something non-empty and free of Cyrillic; returning the
  // original untranslated would fail the Cyrillic check.
  const char* const texts[] = {
      kTooManyRoutes,
      kRouteNameTooLong,
      kRouteNumberTooLong,
      kTooManyForwardStations,
      kTooManyReverseStations,
      kStationNameTooLong,
      kTooManyStationFiles,
      kStationRecordTooLong,
      kTooManySharedFiles,
      kSharedBlockTooLong,
      kDelayTooLong,
      kStatusCreatingList,
      kStatusCreatingRoute,
      kStatusCopying,
      kStatusDone,
      kStatusFailed,
      kMsgNoSpace,
      kFreeSpace,
  };
  for (const char* text : texts) {
    const std::string english = Tr(text);
    EXPECT_FALSE(test::HasCyrillic(english)) << text;
    EXPECT_FALSE(english.empty()) << text;
  }
  // Walks every code from kExportCreateFailed to kExportProjectError inclusive.
  for (int code = kExportCreateFailed; code <= kExportProjectError; ++code)
    EXPECT_FALSE(test::HasCyrillic(Tr(ExportErrorMessage(code)))) << code;
}

// One stick with 5 MiB free and a card reader without a card.
class TwoVolumes : public VolumeSource {
public:
  std::vector<MountEntry> Mounts() override {
    return ParseMountTable("/dev/sdb1 /media/stick vfat rw 0 0\n"
                           "/dev/sdc1 /media/card vfat rw 0 0\n");
  }
  // Both mounts count as removable, so both appear in the drive list.
  bool IsRemovable(const MountEntry&) override { return true; }
  // Only paths under the stick report free space, 5 MiB; the card reports none, so its line has no
  // suffix.
  std::optional<std::uint64_t> FreeBytes(const std::string& path) override {
    if (path.rfind("/media/stick", 0) == 0)
      return 5ull << 20;
    return std::nullopt;
  }
};

// A drive line says its free space in English, and a line is read back to
// its folder whether it was made in English or in Russian.
TEST_F(ExportInEnglish, DriveLinesSayFreeSpaceInEnglishAndReadBackInEitherLanguage) {
  TwoVolumes volumes;
  const std::vector<std::string> lines = ListDrives(volumes);
  // 5 << 20 bytes is shown as "5 MB", after four spaces.
  EXPECT_EQ(lines, (std::vector<std::string>{"/media/stick/    (5 MB free)", "/media/card/"}));
  EXPECT_EQ(DriveLineForFolder(lines, "/media/stick/Routes", volumes), 0);
  // Exactly the free space fits, and 7 MiB does not.
  EXPECT_TRUE(CheckFreeSpace(lines[0], 5ull << 20, volumes));
  EXPECT_FALSE(CheckFreeSpace(lines[0], 7ull << 20, volumes));
  // DriveLinePath strips only a final suffix of four spaces, a number and the free-space words, in
  // English or Russian. An earlier look-alike in the folder name stays, and a suffix with a
  // non-numeric, missing or absent amount is left as part of the name.
  const std::map<std::string, std::string> paths = {
      {"/media/stick/    (5 MB free)", "/media/stick/"},
      {"/media/stick/    (5 Мб свободно)", "/media/stick/"},
      {"/media/a    (5 MB free)/    (12 MB free)", "/media/a    (5 MB free)/"},
      // Not a free-space suffix: part of the folder's own name.
      {"/media/x    (y MB free)", "/media/x    (y MB free)"},
      {"/media/x    ( MB free)", "/media/x    ( MB free)"},
      {"/media/x    (free)", "/media/x    (free)"},
  };
  for (const auto& [line, path] : paths)
    EXPECT_EQ(DriveLinePath(line), path) << line;
}

// The scan's lines and the export's status lines are looked up once per run,
// not once per file: a project has thousands.
TEST(CoreTextLookups, DoNotGrowWithTheNumberOfFiles) {
  std::atomic<int> lookups{0};
  // Counts every call to the translator; the empty result means the texts are used as written.
  SetTextTranslator([&lookups](const char*, const char*) {
    ++lookups;
    return std::string(); // the texts as written
  });
  struct Counts {
    int scan = 0;
    int exported = 0;
  };
  // Builds projects with fileCount stations, then counts lookups for a scan and for an export
  // separately.
  auto lookupsFor = [&lookups](int fileCount) {
    test::MemoryFileSystem files;
    std::string present;
    std::string both;
    for (int i = 0; i < fileCount; ++i) {
      const std::string name = "/s/" + std::to_string(i) + ".mp3";
      files.Sources[name] = "x";
      present += xml::Station("P", {xml::File(name)});
      // A file that is missing and waits too long as well: two lines.
      both += xml::Station("B", {xml::File(name), xml::File("/gone/" + std::to_string(i) + ".mp3",
                                                            "<DelayLen>70000</DelayLen>")});
    }
    Counts counts;
    pugi::xml_document scanned =
        test::ProjectFromXml("<Project><Route><Name>R</Name>"
                             "<StationsForward>" +
                             both + "</StationsForward></Route></Project>");
    // The counter is reset only after the project is parsed, so the count covers the scan alone.
    lookups = 0;
    // Each "B" station gives two lines, one for the missing file and one for the long delay, so
    // the scan reports 2 × fileCount errors.
    EXPECT_EQ(ScanProject(scanned, files).Errors.size(), static_cast<std::size_t>(2 * fileCount));
    counts.scan = lookups.load();

    pugi::xml_document exported =
        test::ProjectFromXml("<Project><Route><Name>R</Name>"
                             "<StationsForward>" +
                             present + "</StationsForward></Route></Project>");
    lookups = 0;
    EXPECT_EQ(test::RunExport(files, exported, 1).code, kExportOk);
    counts.exported = lookups.load();
    return counts;
  };
  // Equal counts for 1 file and for 300 files show that lookups do not grow with the number of
  // files.
  const Counts few = lookupsFor(1);
  const Counts many = lookupsFor(300);
  EXPECT_EQ(many.scan, few.scan);
  EXPECT_EQ(many.exported, few.exported);
  // Removes the counting translator so that later tests see the usual lookups.
  SetTextTranslator({});
}

} // namespace
} // namespace kx
