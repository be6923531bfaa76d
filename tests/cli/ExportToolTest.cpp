// kxroute export to several disks in one run, as a process: every disk holds
// what a single export writes, a bad destination fails alone, and each disk
// gets its own result line.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kx {
namespace {

using test::ToolRun;

// The C.UTF-8 locale gives the Russian result lines expected below.
ToolRun Tool(const std::string& arguments) {
  return test::RunCommand("LC_ALL=C.UTF-8 " + std::string(KX_ROUTE_TOOL) + " " + arguments);
}

// Result line for a disk that was written and then read back, which is what happens without
// --no-verify.
constexpr const char* kVerified = ": Экспорт завершен, записанное проверено\n";

TEST(ExportTool, WritesEveryDiskAndFailsOnlyTheBadOne) {
  const test::TempDir folder;
  const std::string one = folder.File("one.mp3");
  const std::string two = folder.File("two.mp3");
  test::WriteMp3(one, 6000);
  // Larger than the free space of a tiny disk with the check's margin of 1 MiB.
  test::WriteMp3(two, 1'200'000);
  // two.mp3 is used in both directions, yet the count below expects it to be copied once.
  const std::string project = test::ShellQuoted(folder.Write(
      "project.kxrtp",
      "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>R</Name><NumRoute>1</NumRoute>"
      "<StationsForward><Station><Name>S</Name><Files><File><FileName>" +
          one + "</FileName></File><File><FileName>" + two +
          "</FileName></File></Files></Station></StationsForward><StationsReverse><Station>"
          "<Name>T</Name><Files><File><FileName>" +
          two + "</FileName></File></Files></Station></StationsReverse></Route></Project>"));
  const std::string single = folder.File("single");
  std::filesystem::create_directory(single);
  // An unverified single export gives the reference file tree that each disk of a multi-disk run
  // must reproduce.
  ToolRun run = Tool("export " + project + " " + test::ShellQuoted(single) + " --no-verify");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, single + ": Экспорт завершен\n");
  const auto expected = test::FilesBelow(single);
  ASSERT_EQ(expected.size(), 5u); // the list, two direction files, two copies

  {
    SCOPED_TRACE("two good disks");
    // Both disks are written in one run, and their result lines come in argument order.
    const test::DiskFolder a(folder.File("a")), b(folder.File("b"));
    run = Tool("export " + project + " " + test::ShellQuoted(a.path()) + " " +
               test::ShellQuoted(b.path()));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, a.path() + kVerified + b.path() + kVerified);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(test::FilesBelow(a.path()), expected);
    EXPECT_EQ(test::FilesBelow(b.path()), expected);
  }
  {
    SCOPED_TRACE("a destination that cannot be written, and one without room where mounting works");
    const std::string missing = folder.File("no/such/folder");
    const test::DiskFolder good(folder.File("good"));
    // A 16 KiB filesystem cannot hold the 1.2 MB file. Mounting may not be possible where the test
    // runs, so this disk is added only when it mounted.
    const test::DiskFolder tiny(folder.File("tiny"), 0, "size=16k");
    std::string arguments = test::ShellQuoted(missing) + " " + test::ShellQuoted(good.path());
    std::string out =
        missing + ": Не удалось создать файл в каталоге назначения.\n" + good.path() + kVerified;
    if (tiny.mounted()) {
      arguments += " " + test::ShellQuoted(tiny.path());
      out += tiny.path() + ": Недостаточно места на выбранном диске\n";
    }
    run = Tool("export " + project + " " + arguments);
    // One failed destination makes the run exit with status 1. All result lines go to stdout and
    // nothing goes to stderr.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, out);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(test::FilesBelow(good.path()), expected);
    if (tiny.mounted()) {
      // Running out of space leaves the tiny disk empty, with no partial copy.
      EXPECT_TRUE(std::filesystem::is_empty(tiny.path()));
    }
  }
  {
    SCOPED_TRACE("wrong usage");
    const std::string a = test::ShellQuoted(folder.File("a"));
    for (const std::string& arguments :
         {"export " + project, "export " + project + " " + a + " --bogus"}) {
      run = Tool(arguments);
      EXPECT_EQ(run.Status, 2) << arguments;
      EXPECT_EQ(run.Out, "") << arguments;
      EXPECT_EQ(
          run.Err,
          "usage: kxroute export PROJECT.kxrtp DEST_DIR [DEST_DIR...] [--no-verify] [--eject]\n")
          << arguments;
    }
    // Two workers must never write the same folder.
    const std::string again = folder.File("x/../a/");
    // x/../a/ spells the same folder as a differently. The error names the second path exactly as
    // it was typed.
    run = Tool("export " + project + " " + a + " " + test::ShellQuoted(again));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "Каталог назначения указан дважды: " + again + "\n");
  }
}

} // namespace
} // namespace kx
