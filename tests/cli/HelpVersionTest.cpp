// kxroute --help, kxroute VERB --help and kxroute --version, run as a process.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kx {
namespace {

using test::ToolRun;

ToolRun Tool(const std::string& arguments) {
  return test::RunCommand(std::string(KX_ROUTE_TOOL) + " " + arguments);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ToolHelp, VersionIsTheBuildsProjectVersion) {
  const ToolRun run = Tool("--version");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, std::string("kxroute ") + KX_PROJECT_VERSION + "\n");
  EXPECT_EQ(run.Err, "");
}

TEST(ToolHelp, OverallHelpGoesToStandardOutputAndNamesEveryVerb) {
  for (const char* option : {"--help", "-h"}) {
    const ToolRun run = Tool(option);
    EXPECT_EQ(run.Status, 0) << option;
    EXPECT_EQ(run.Err, "") << option;
    for (const char* verb : {"export", "verify", "scan", "points", "dump", "info", "gtfs"}) {
      EXPECT_TRUE(Contains(run.Out, std::string("kxroute ") + verb + " ")) << option << " " << verb;
    }
  }
}

// Each verb's help: on standard output, exit 0, and the verb does not run, even
// when the other arguments would make it fail or write a file.
TEST(ToolHelp, EachVerbPrintsItsOwnHelpInsteadOfRunning) {
  test::TempDir folder;
  const std::string made = folder.File("made.kxrtp");
  const std::string missing = test::ShellQuoted(folder.File("none.kxrtp"));
  struct Case {
    std::string Verb;
    std::string Arguments;
    std::vector<std::string> Mentions;
  };
  const std::vector<Case> cases = {
      {"export", "--help", {"kxroute export PROJECT.kxrtp DEST_DIR"}},
      {"verify", missing + " --help", {"kxroute verify PROJECT.kxrtp DEST_DIR"}},
      {"scan", missing + " --help", {"kxroute scan PROJECT.kxrtp"}},
      {"points", "--help", {"kxroute points ", ".chp", ".kml", ".kmz", ".gpx", ".wpt"}},
      {"dump", "--help", {"kxroute dump DEST_DIR"}},
      {"info", "--help", {"kxroute info FILE.mp3"}},
      {"gtfs",
       missing + " --route 1 --out " + test::ShellQuoted(made) + " --help",
       {"--list", "--route", "--radius", "--capture", "--out", "--into", "--help"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Verb + " " + c.Arguments);
    EXPECT_EQ(run.Status, 0) << c.Verb;
    EXPECT_EQ(run.Err, "") << c.Verb;
    EXPECT_EQ(run.Out.rfind("usage", 0), 0u) << c.Verb << ": " << run.Out;
    for (const std::string& mention : c.Mentions) {
      EXPECT_TRUE(Contains(run.Out, mention)) << c.Verb << " lacks " << mention;
    }
    // One verb's help, not another's.
    const std::string other = c.Verb == "dump" ? "kxroute scan" : "kxroute dump";
    EXPECT_FALSE(Contains(run.Out, other)) << c.Verb;
  }
  EXPECT_FALSE(std::filesystem::exists(made));
}

// Wrong usage still goes to standard error with status 2 and nothing on
// standard output, so scripts can tell it from help they asked for.
TEST(ToolHelp, WrongUsageStaysOnStandardError) {
  for (const char* arguments : {"", "frobnicate", "--helpme", "scan", "gtfs feed.zip --bogus"}) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(run.Out, "") << arguments;
    EXPECT_TRUE(Contains(run.Err, "usage")) << arguments;
  }
}

} // namespace
} // namespace kx
