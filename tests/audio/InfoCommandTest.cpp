// The kxroute tool's info command, run as a process.

#include <string>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace kx {
namespace {

using test::ToolRun;

// Builds one shell command from the tool path, the word info and the arguments exactly as given,
// so callers must quote each path themselves.
ToolRun RunInfo(const std::string& arguments) {
  return test::RunCommand(std::string(KX_ROUTE_TOOL) + " info " + arguments);
}

// Quoting makes each fixture path reach the tool as one argument, whatever characters the data
// folder's path holds.
std::string Quoted(const std::string& path) { return test::ShellQuoted(path); }

TEST(InfoCommand, OneLinePerFileAndFailsOnlyForForeignFiles) {
  const std::string cbr = test::AudioFile("cbr-mono.mp3");
  const std::string cut = test::AudioFile("cut-mid-frame.mp3");
  const std::string kml = test::AudioFile("kml-renamed.mp3");
  const std::string empty = test::AudioFile("empty.mp3");
  struct Case {
    std::string arguments;
    int status;
    std::string out;
  };
  // Expected stdout holds one line per file in argument order. Status 1 appears once any file is
  // not MP3, yet later files are still reported. No arguments at all gives status 2 and an empty
  // stdout.
  const Case cases[] = {
      {Quoted(cbr), 0,
       cbr + ": MPEG-2 Layer III, 22050 Гц, моно, 64 кбит/с (постоянный), 1,50 с\n"},
      // A damaged file is still MPEG audio.
      {Quoted(cbr) + " " + Quoted(cut), 0,
       cbr + ": MPEG-2 Layer III, 22050 Гц, моно, 64 кбит/с (постоянный), 1,50 с\n" + cut +
           ": повреждён: последний кадр обрезан на 0,76 с\n"},
      {Quoted(kml) + " " + Quoted(cbr) + " " + Quoted(empty), 1,
       kml + ": не является файлом MP3\n" + cbr +
           ": MPEG-2 Layer III, 22050 Гц, моно, 64 кбит/с (постоянный), 1,50 с\n" + empty +
           ": не является файлом MP3: файл пуст\n"},
      {"", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunInfo(c.arguments);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Out, c.out);
  }
}

} // namespace
} // namespace kx
