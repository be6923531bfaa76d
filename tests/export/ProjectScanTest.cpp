/*
 * Checks the scan that walks a project document's routes, stations and announcement files before
 * an export: it counts them, sums the bytes of the files it can read and lists problems. Most
 * tests give ScanProject a MemoryFileSystem whose Sources, Unreadable and Sound maps decide which
 * files exist, which cannot be opened and how each is judged as sound; one test scans real files
 * through the overload that takes no file system. The expected lists fix the order: document
 * order, an element's limit lines before its files' lines, sound lines last. A missing file, a
 * broken limit or a non-MPEG file blocks export; the rest only warn.
 */
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "MemoryFileSystem.h"
#include "export/DeviceLimits.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

using test::MemoryFileSystem;
namespace xml = test::xml;

// Route One has three stations across its two station lists (F1, F2 with no files, R1) plus two
// shared files, and route Two adds one station, giving 4 stations and 7 file uses; size is counted
// per use, so a.mp3 adds its 1000 bytes twice.
TEST(export_Scan, CountsSumsAndListsProblemsInDocumentOrder) {
  MemoryFileSystem files;
  files.Sources = {{"/s/a.mp3", std::string(1000, 'a')}, {"/s/b.mp3", std::string(24, 'b')}};
  files.Unreadable = {"/s/locked.mp3"};
  pugi::xml_document document = test::ProjectFromXml(xml::Project(
      {xml::Route("One", "1",
                  {xml::Station("F1", {xml::File("/s/a.mp3"), xml::File("/s/gone1.mp3")}),
                   xml::Station("F2")},
                  {xml::Station("R1", {xml::File("/s/locked.mp3"), xml::File("/s/a.mp3")})},
                  {xml::File("/s/shared-gone.mp3"), xml::File("/s/b.mp3")}),
       xml::Route("Two", "2", {xml::Station("F", {xml::File("/s/gone1.mp3")})})}));
  const ScanResult scan = ScanProject(document, files);
  EXPECT_EQ(scan.RouteCount, 2);
  EXPECT_EQ(scan.StationCount, 4);
  EXPECT_EQ(scan.FileCount, 7);
  EXPECT_EQ(scan.TotalSize, 2024u); // a.mp3 twice, b.mp3 once; nothing for the others
  EXPECT_FALSE(scan.ExportAllowed);
  // A missing file is reported once per use, so gone1.mp3 appears for route One and again for
  // route Two; the unreadable file gets its own wording and adds no size.
  EXPECT_EQ(scan.Errors, (std::vector<std::string>{
                             "Не найден файл: /s/gone1.mp3",
                             "Нет доступа к файлу: /s/locked.mp3",
                             "Не найден файл: /s/shared-gone.mp3",
                             "Не найден файл: /s/gone1.mp3",
                         }));
}

// The locked file is the only problem, so export stays allowed, and it adds nothing to the total
// because its size cannot be read.
TEST(export_Scan, UnreadableFilesWarnWithoutBlocking) {
  MemoryFileSystem files;
  files.Unreadable = {"/s/locked.mp3"};
  pugi::xml_document document = test::ProjectFromXml(
      xml::Project({xml::Route("R", "1", {xml::Station("S", {xml::File("/s/locked.mp3")})})}));
  const ScanResult scan = ScanProject(document, files);
  EXPECT_TRUE(scan.ExportAllowed);
  EXPECT_EQ(scan.TotalSize, 0u);
  EXPECT_EQ(scan.Errors, std::vector<std::string>{"Нет доступа к файлу: /s/locked.mp3"});
}

TEST(export_Scan, EmptyProjectAndEmptyFileName) {
  MemoryFileSystem files;
  // With no routes every count is zero and export is allowed; the total still prints with two
  // decimals and the separator passed in.
  pugi::xml_document empty = test::ProjectFromXml(xml::Project({}));
  const ScanResult nothing = ScanProject(empty, files);
  EXPECT_EQ(nothing.RouteCount + nothing.StationCount + nothing.FileCount, 0);
  EXPECT_TRUE(nothing.ExportAllowed);
  EXPECT_EQ(FormatTotalSize(nothing.TotalSize, ","), "0,00 Kb");

  // A File element with no text counts as a file use and is reported missing under an empty name,
  // which blocks the export.
  pugi::xml_document unnamed = test::ProjectFromXml(
      "<Project><Route><StationsForward><Station><Files><File/></Files></Station>"
      "</StationsForward></Route></Project>");
  const ScanResult scan = ScanProject(unnamed, files);
  EXPECT_EQ(scan.FileCount, 1);
  EXPECT_FALSE(scan.ExportAllowed);
  EXPECT_EQ(scan.Errors, std::vector<std::string>{"Не найден файл: "});
}

// Sound comes last: one line per use of a file that is not MPEG audio or is
// damaged, naming route and station; only a file that is not sound blocks.
TEST(export_Scan, ListsEachUseOfAFileThatIsNotSoundAfterTheOtherLines) {
  // Damage carries a problem text that is appended to its line; a file that is not MPEG audio
  // needs no text.
  Mp3Facts damaged;
  damaged.verdict = Mp3Facts::Verdict::Damaged;
  damaged.problem = "последний кадр обрезан на 0,76 с";
  Mp3Facts foreign;
  foreign.verdict = Mp3Facts::Verdict::NotMpeg;
  struct Case {
    const char* what;
    std::map<std::string, Mp3Facts> sound;
    std::vector<std::string> errors;
    bool allowed;
  };
  const std::string gone = "Не найден файл: /s/gone.mp3";
  // In every case gone.mp3 is missing, so its line comes first even though a.mp3 precedes it in
  // the station, and export is blocked. a.mp3 is used at station Вокзал and among the shared
  // announcements, so damage yields two lines, each naming the route by its number 7 rather than
  // its name Центр.
  const Case cases[] = {
      {"all sound", {}, {gone}, false},
      {"damaged",
       {{"/s/a.mp3", damaged}},
       {gone,
        "Файл MP3 повреждён: /s/a.mp3: последний кадр обрезан на 0,76 с (маршрут 7, остановка «Вокзал»)",
        "Файл MP3 повреждён: /s/a.mp3: последний кадр обрезан на 0,76 с (маршрут 7, общие объявления)"},
       false},
      {"not sound",
       {{"/s/b.mp3", foreign}},
       {gone, "Файл не является файлом MP3: /s/b.mp3 (маршрут 7, остановка «Рынок»)"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.Sources = {{"/s/a.mp3", "a"}, {"/s/b.mp3", "b"}};
    files.Sound = c.sound;
    pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
        "Центр", "7", {xml::Station("Вокзал", {xml::File("/s/a.mp3"), xml::File("/s/gone.mp3")})},
        {xml::Station("Рынок", {xml::File("/s/b.mp3")})}, {xml::File("/s/a.mp3")})}));
    const ScanResult scan = ScanProject(document, files);
    EXPECT_EQ(scan.Errors, c.errors);
    EXPECT_EQ(scan.ExportAllowed, c.allowed);
  }
  // Without the missing file, damage alone lets the export go; a foreign file does not.
  for (const Case& c : {cases[1], cases[2]}) {
    MemoryFileSystem files;
    files.Sources = {{"/s/a.mp3", "a"}, {"/s/b.mp3", "b"}};
    files.Sound = c.sound;
    pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
        "Центр", "7", {xml::Station("Вокзал", {xml::File("/s/a.mp3")})},
        {xml::Station("Рынок", {xml::File("/s/b.mp3")})}, {})}));
    // With gone.mp3 dropped, the verdict follows from the case: the damaged case names a.mp3 and
    // must allow export, the not-sound case names only b.mp3 and must block it.
    EXPECT_EQ(ScanProject(document, files).ExportAllowed, c.sound.count("/s/a.mp3") == 1) << c.what;
  }
}

// Scans real paths on disk, one of each kind, to show that only regular files, or links to them,
// are read as announcements.
TEST(export_Scan, OnlyRegularFilesCountAsAnnouncements) {
  test::TempDir folder;
  const std::string real = (folder.path() / "real.mp3").string();
  // The expected total of 6006 counts this file's 3000 bytes twice, once through the link, plus
  // the 6 bytes of points.mp3.
  test::WriteMp3(real, 3000);
  std::filesystem::create_symlink(real, folder.path() / "link.mp3");
  std::filesystem::create_directory(folder.path() / "folder.mp3");
  const std::string fifo = (folder.path() / "pipe.mp3").string();
  // ASSERT stops the test if the pipe cannot be made, since the expected error list relies on it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A regular file holding KML text: it is found and sized, but judged not MPEG.
  const std::string kml = folder.Write("points.mp3", "<kml/>");
  std::vector<std::string> names = {real, (folder.path() / "link.mp3").string(),
                                    (folder.path() / "folder.mp3").string(), fifo, "/dev/zero",
                                    (folder.path() / "missing.mp3").string(), kml};
  std::string station;
  for (const std::string& name : names)
    station += xml::File(name);
  pugi::xml_document document = test::ProjectFromXml(
      "<Project><Route><StationsForward><Station><Files>" + station +
      "</Files></Station></StationsForward></Route></Project>");

  // Twice: the second scan takes the sound from the run's cache.
  for (int pass = 0; pass < 2; ++pass) {
    const ScanResult scan = ScanProject(document);
    EXPECT_EQ(scan.TotalSize, 6006u);
    EXPECT_FALSE(scan.ExportAllowed);
    // The folder, the pipe, /dev/zero and the absent file are all reported as not found, in
    // document order, while the link is not; the sound line shows an empty route number and
    // station name because the hand-written XML sets neither.
    EXPECT_EQ(scan.Errors, (std::vector<std::string>{
                               "Не найден файл: " + names[2], "Не найден файл: " + names[3],
                               "Не найден файл: /dev/zero", "Не найден файл: " + names[5],
                               "Файл не является файлом MP3: " + kml + " (маршрут , остановка «»)"}));
  }
}

// Builds long names and runs of repeated XML elements for the limit cases.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// One limit case: the project XML, the exact lines the scan must list and whether export stays
// allowed.
struct LimitCase {
  const char* what;
  std::string projectXml;
  std::vector<std::string> errors;
  bool allowed;
};

// Lets gtest print a case by its label instead of the struct's raw bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.what; }

class export_ScanLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(export_ScanLimits, ListEachCauseInTheSystemsWords) {
  MemoryFileSystem files;
  // Only a file named a exists, so the cases' files add no missing-file lines and the lists hold
  // limit lines alone.
  files.Sources = {{"a", "a"}};
  pugi::xml_document document = test::ProjectFromXml(GetParam().projectXml);
  const ScanResult scan = ScanProject(document, files);
  EXPECT_EQ(scan.Errors, GetParam().errors);
  EXPECT_EQ(scan.ExportAllowed, GetParam().allowed);
  // The worker refuses a route exactly when the scan blocks the project for that route.
  pugi::xml_node first = document.document_element().first_child();
  // The over-1000-routes case blocks the whole project rather than any single route, so its first
  // route must still pass RouteLimitProblems.
  const bool tooManyRoutes = scan.RouteCount > 1000;
  // Skips the per-route check when the project has no route element.
  if (first) {
    EXPECT_EQ(RouteLimitProblems(first, 0).empty(), GetParam().allowed || tooManyRoutes);
  }
}

const std::string kLongName = Repeat("ж", 238); // 238 bytes in Windows-1251
// One character shorter, the same name is accepted.
const std::string kFitName = Repeat("ж", 237);
// 256 single-byte characters; the station case shows this length is refused.
const std::string kLongStation = Repeat("x", 256);

std::vector<LimitCase> LimitCases() {
  // Traces: 255 announcements on a station pass and 256 fail; 3000 on one station give two lines,
  // count first, then record length; 256 shared ones fail; 65536 bare S children in the reverse
  // list fail; 1001 routes fail. Number 1234 is refused while 123б and an empty number fit. A
  // delay of 65536 or -5 warns but allows export; 65535 and 0 give no line.
  const std::string a = xml::File("a");
  return {
      {"route name fits", xml::Project({xml::Route(kFitName, "1")}), {}, true},
      {"route name too long", xml::Project({xml::Route(kLongName, "1")}),
       {kRouteNameTooLong + kLongName}, false},
      {"number too long", xml::Project({xml::Route("R", "1234")}),
       {"Номер маршрута не помещается в метку: 1234"}, false},
      {"letter number fits", xml::Project({xml::Route("R", "123б")}), {}, true},
      {"empty number fits", xml::Project({xml::Route("R", "")}), {}, true},
      {"station name too long",
       xml::Project({xml::Route("R", "1", {xml::Station(kLongStation, {a})})}),
       {kStationNameTooLong + kLongStation}, false},
      {"announcements per station",
       xml::Project({xml::Route("R", "1", {xml::Station("Full", {Repeat(a, 255)}),
                                           xml::Station("Over", {Repeat(a, 256)})})}),
       {"Слишком много объявлений у остановки: Over"}, false},
      {"station record too long",
       xml::Project({xml::Route("R", "1", {}, {xml::Station("Huge", {Repeat(a, 3000)})})}),
       {"Слишком много объявлений у остановки: Huge", "Слишком длинная запись остановки: Huge"},
       false},
      {"shared announcements",
       xml::Project({xml::Route("R", "1", {}, {}, {Repeat(a, 256)})}),
       {"Слишком много общих объявлений у маршрута: R"}, false},
      {"stations per direction",
       "<Project><Route><Name>R</Name><StationsReverse>" + Repeat("<S/>", 65536) +
           "</StationsReverse></Route></Project>",
       {"Слишком много остановок в обратном направлении маршрута: R"}, false},
      {"routes", "<Project>" + Repeat("<Route/>", 1001) + "</Project>",
       {"Слишком много маршрутов (не более 1000)"}, false},
      {"long delay warns only",
       xml::Project({xml::Route("R", "1", {xml::Station("S", {xml::File("a", "<DelayLen>65536</DelayLen>"),
                                                              xml::File("a", "<DelayLen>65535</DelayLen>")})})}),
       {"Задержка больше 65535 мс: a"}, true},
      {"negative delay warns like a long one",
       xml::Project({xml::Route("R", "1", {xml::Station("S", {xml::File("a", "<DelayLen>-5</DelayLen>"),
                                                              xml::File("a", "<DelayLen>0</DelayLen>")})})}),
       {"Задержка больше 65535 мс: a"}, true},
  };
}

// Names each instance after its case label.
INSTANTIATE_TEST_SUITE_P(Causes, export_ScanLimits, ::testing::ValuesIn(LimitCases()),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // gtest names allow only letters, digits and underscores, so every
                           // other byte, each byte of a Cyrillic letter included, becomes an
                           // underscore; the cast to unsigned char is needed because isalnum is
                           // undefined for negative values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

// The route's number line comes first, then the station's name line, then the station's file, then
// the shared file: each element's limit line precedes the file lines below it.
TEST(export_Scan, LimitLinesStandBeforeTheFilesOfTheirElement) {
  MemoryFileSystem files;
  pugi::xml_document document = test::ProjectFromXml(xml::Project(
      {xml::Route("R", "99999", {xml::Station(kLongStation, {xml::File("f1")})}, {},
                  {xml::File("s1")})}));
  EXPECT_EQ(ScanProject(document, files).Errors,
            (std::vector<std::string>{"Номер маршрута не помещается в метку: 99999",
                                      kStationNameTooLong + kLongStation, "Не найден файл: f1",
                                      "Не найден файл: s1"}));
}

struct SizeCase {
  std::uint64_t bytes;
  const char* text;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.bytes; }

class export_TotalSize : public ::testing::TestWithParam<SizeCase> {};

// Sizes up to and including 1 MiB print in Kb, up to and including 1 GiB in Mb, beyond that in Gb,
// always with two decimals.
TEST_P(export_TotalSize, UsesTheLargestUnitBelowTheSize) {
  EXPECT_EQ(FormatTotalSize(GetParam().bytes, ","), GetParam().text);
}

// 128 bytes is 0.125 Kb, which rounds up to 0,13; 1048577 bytes, one over a mebibyte, already
// switches to Mb and shows 1,00; the largest uint64 stays in Gb, since 2^64 / 2^30 = 17179869184.
INSTANTIATE_TEST_SUITE_P(
    Sizes, export_TotalSize,
    ::testing::Values(SizeCase{0, "0,00 Kb"}, SizeCase{128, "0,13 Kb"}, // half rounds up
                      SizeCase{1536, "1,50 Kb"}, SizeCase{1048575, "1024,00 Kb"},
                      SizeCase{1048576, "1024,00 Kb"}, SizeCase{1048577, "1,00 Mb"},
                      SizeCase{1073741824, "1024,00 Mb"}, SizeCase{1073741825, "1,00 Gb"},
                      SizeCase{5368709120ull, "5,00 Gb"},
                      SizeCase{18446744073709551615ull, "17179869184,00 Gb"}));

} // namespace
} // namespace kx
