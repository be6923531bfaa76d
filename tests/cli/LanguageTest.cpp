// The tool's messages in the language of the system locale, run as a process:
// an English locale gives English, any other one the source texts (Russian).
// Exit statuses are the same in both.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

using test::ToolRun;

// The locale is set as an environment assignment in front of the command, so only the tool's
// process sees it and the test's own locale is left alone.
constexpr const char* kEnglish = "LC_ALL=en_US.UTF-8";
constexpr const char* kRussian = "LC_ALL=C.UTF-8";

// Builds one command line of locale, tool and arguments; paths inside the arguments must already
// be shell-quoted by the caller.
ToolRun Tool(const char* locale, const std::string& arguments) {
  return test::RunCommand(std::string(locale) + " " + KX_ROUTE_TOOL + " " + arguments);
}

// Paths under the build's test data folder; they go quoted on the command line and unquoted into
// the expected text.
std::string AudioFile(const std::string& name) {
  return std::string(KX_TEST_DATA_DIR) + "/audio/" + name;
}

// Each line with its line break.
std::string Lines(std::initializer_list<std::string> lines) {
  // Every line, the last one included, ends with a line break, as the tool prints them; an empty
  // list gives an empty string.
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// One invocation with its exit status and the whole expected output for each locale.
struct Case {
  std::string Arguments;
  int Status;
  std::string English; // standard output, then standard error
  std::string Russian;
};

// Runs each case once per locale; comparing Out + Err fixes what is printed and that standard
// output comes before standard error, but not which stream a given line uses.
void ExpectBothLanguages(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Tags every failure with the arguments, so a failing case among several can be found.
    SCOPED_TRACE(c.Arguments);
    const ToolRun english = Tool(kEnglish, c.Arguments);
    EXPECT_EQ(english.Status, c.Status);
    EXPECT_EQ(english.Out + english.Err, c.English);
    // Every case must print something; with an empty expected text the comparison above would pass
    // on a silent run.
    EXPECT_FALSE(english.Out.empty() && english.Err.empty());
    const ToolRun russian = Tool(kRussian, c.Arguments);
    // The exit status must not depend on the language.
    EXPECT_EQ(russian.Status, c.Status);
    EXPECT_EQ(russian.Out + russian.Err, c.Russian);
  }
}

// A project whose station names a missing file and a damaged one: the scan's
// lines keep the paths, the route and the stop as written.
TEST(ToolLanguage, ScanAndExportSpeakTheLocalesLanguage) {
  const test::TempDir folder;
  // A copy of the damaged MP3 in the temporary folder; the scan reports its last frame cut short
  // at 0.76 s.
  const std::string cut =
      folder.Write("cut.mp3", test::ReadFileBytes(AudioFile("cut-mid-frame.mp3")));
  // This path is never written, so the scan reports the file as not found.
  const std::string gone = folder.File("gone.mp3");
  const std::string project = folder.Write(
      "project.kxrtp",
      Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
             "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>Центр</Name>",
             "<NumRoute>7</NumRoute><StationsForward><Station><Name>Вокзал</Name><Files>",
             "<File><FileName>" + gone + "</FileName></File>",
             "<File><FileName>" + cut + "</FileName></File>",
             "</Files></Station></StationsForward></Route></Project>"}));
  // A project with one good file, so the export fails only because its destination cannot be
  // created.
  const std::string sound = folder.Write(
      "sound.kxrtp",
      "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>R</Name><NumRoute>1</NumRoute>"
      "<StationsForward><Station><Name>S</Name><Files><File><FileName>" +
          AudioFile("cbr-mono.mp3") +
          "</FileName></File></Files></Station></StationsForward></Route></Project>");
  // Both locales' numbers have a decimal point.
  const std::string size = FormatTotalSize(test::ReadFileBytes(cut).size(), ".");
  // Reused as the gtfs --out target: the project file already exists, so gtfs reports that and
  // exits 1 without a complaint about feed.zip.
  const std::string quoted = test::ShellQuoted(project);
  ExpectBothLanguages({
      {"scan " + quoted, 1,
       Lines({"Routes: 1", "Announcements: 1", "Files: 2", "Total file size: " + size,
              "Export errors:", "File not found: " + gone,
              "Damaged MP3 file: " + cut +
                  ": last frame cut short at 0.76 s (route 7, stop «Вокзал»)"}),
       Lines({"Маршрутов: 1", "Объявлений: 1", "Файлов: 2", "Общий размер файлов: " + size,
              "Ошибки при экспорте:", "Не найден файл: " + gone,
              "Файл MP3 повреждён: " + cut +
                  ": последний кадр обрезан на 0,76 с (маршрут 7, остановка «Вокзал»)"})},
      {"export " + test::ShellQuoted(sound) + " " + test::ShellQuoted(folder.File("no/such/dir")),
       1, folder.File("no/such/dir") + ": Could not create a file in the destination folder.\n",
       folder.File("no/such/dir") + ": Не удалось создать файл в каталоге назначения.\n"},
      {"gtfs feed.zip --route 1 --out " + quoted, 1, "File already exists: " + project + "\n",
       "Файл уже существует: " + project + "\n"},
  });
}

// A renamed non-MP3 gives status 1; a constant-bitrate mono file prints its format line, with a
// decimal comma and Russian units in the Russian text.
TEST(ToolLanguage, InfoDescribesFilesInTheLocalesLanguage) {
  const std::string cbr = AudioFile("cbr-mono.mp3");
  const std::string kml = AudioFile("kml-renamed.mp3");
  ExpectBothLanguages({
      {"info " + test::ShellQuoted(kml), 1, kml + ": not an MP3 file\n",
       kml + ": не является файлом MP3\n"},
      {"info " + test::ShellQuoted(cbr), 0,
       cbr + ": MPEG-2 Layer III, 22050 Hz, mono, 64 kbit/s (constant), 1.50 s\n",
       cbr + ": MPEG-2 Layer III, 22050 Гц, моно, 64 кбит/с (постоянный), 1,50 с\n"},
  });
}

} // namespace
} // namespace kx
