// kxroute verify, run as a process after kxroute export: its exit statuses
// and the lines it prints on a good and on a damaged disk.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kx {
namespace {

using test::ToolRun;

// Defaults to C.UTF-8, so messages come in the source (Russian) texts; English checks pass
// en_US.UTF-8 explicitly.
ToolRun Tool(const std::string& arguments, const char* locale = "LC_ALL=C.UTF-8") {
  return test::RunCommand(std::string(locale) + " " + KX_ROUTE_TOOL + " " + arguments);
}

// Exports a project, verifies the good disk, damages it and verifies again, then tries a missing
// project and wrong argument counts.
TEST(VerifyTool, GoodDiskDamagedDiskAndWrongUsage) {
  const test::TempDir folder;
  const std::string one = folder.File("one.mp3");
  const std::string two = folder.File("two.mp3");
  // Two generated MP3 files for one station; their copies become afile000 and afile001.
  test::WriteMp3(one, 6000);
  test::WriteMp3(two, 8000);
  const std::string project = test::ShellQuoted(folder.Write(
      "project.kxrtp",
      "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>R</Name><NumRoute>1</NumRoute>"
      "<StationsForward><Station><Name>S</Name><Files><File><FileName>" + one +
          "</FileName></File><File><FileName>" + two +
          "</FileName></File></Files></Station></StationsForward></Route></Project>"));
  // The destination exists before the export, and the export must succeed, because every later
  // step reads its files.
  const std::string dest = folder.File("disk");
  std::filesystem::create_directory(dest);
  const std::string disk = test::ShellQuoted(dest);
  ASSERT_EQ(Tool("export " + project + " " + disk).Status, 0);

  ToolRun run = Tool("verify " + project + " " + disk);
  EXPECT_EQ(run.Status, 0);
  // The list, two direction files and two copies.
  EXPECT_EQ(run.Out, "Диск совпадает с проектом, проверено файлов: 5\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(Tool("verify " + project + " " + disk, "LC_ALL=en_US.UTF-8").Out,
            "The disk matches the project, files checked: 5\n");

  // afile001 holds the station's second file, as the assertion below confirms before the copy is
  // damaged.
  std::string bytes = test::ReadFileBytes(dest + "/rt000fl/afile001.mp3");
  ASSERT_EQ(bytes, test::ReadFileBytes(two));
  // Flipping one bit keeps the size, so verify has to compare contents; the reported first wrong
  // byte 4321 is the zero-based index of the flipped byte.
  bytes[4321] = static_cast<char>(bytes[4321] ^ 0x40);
  test::WriteFileBytes(dest + "/rt000fl/afile001.mp3", bytes);
  // A removed copy is reported as missing; the missing file's line comes before the differing
  // file's line.
  std::filesystem::remove(dest + "/rt000fl/afile000.mp3");
  run = Tool("verify " + project + " " + disk);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "Нет файла на диске: rt000fl/afile000.mp3\n"
                     "Файл на диске отличается от записанного: rt000fl/afile001.mp3, "
                     "первый неверный байт 4321\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(Tool("verify " + project + " " + disk, "LC_ALL=en_US.UTF-8").Out,
            "File missing on the disk: rt000fl/afile000.mp3\n"
            "File on the disk differs from what was written: rt000fl/afile001.mp3, "
            "first wrong byte 4321\n");

  // A missing project is a runtime failure: status 1 and a message on standard error, not the
  // usage status 2.
  run = Tool("verify " + test::ShellQuoted(folder.File("none.kxrtp")) + " " + disk);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "Файл проекта не найден\n");

  // No arguments, one argument or three after verify all give status 2 and the single usage line.
  for (const std::string& arguments : {std::string("verify"), "verify " + project, "verify " + project + " a b"}) {
    run = Tool(arguments);
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(run.Out, "") << arguments;
    EXPECT_EQ(run.Err, "usage: kxroute verify PROJECT.kxrtp DEST_DIR\n") << arguments;
  }
}

} // namespace
} // namespace kx
