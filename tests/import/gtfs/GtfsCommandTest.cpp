// kxroute gtfs, run as a process on the fixture feed: the list, a new
// project byte for byte, routes added to a project, and what it refuses.
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "project/ProjectDocument.h"

namespace kx {
namespace {

const std::string kFeed = std::string(KX_TEST_DATA_DIR) + "/gtfs/small";
const std::string kExpected = std::string(KX_TEST_DATA_DIR) + "/gtfs/small-expected.kxrtp";

test::ToolRun Gtfs(const std::string& arguments) {
  return test::RunCommand(std::string(KX_ROUTE_TOOL) + " gtfs " + arguments);
}

std::string Q(const std::string& path) { return test::ShellQuoted(path); }

TEST(GtfsCommand, ListsTheRoutesOfAFeed) {
  const test::ToolRun run = Gtfs(Q(kFeed) + " --list");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "R10\t10\tВокзал — Депо, через \"Мира\"\t3\t2\t5\t5\n"
                     "R5K\t5к\tКольцевой\t2\t0\t4\t0\n");
}

// The fixture's routes as a new project: both directions of the line (its
// branch followed by fewer trips left out, the longer of two single-trip
// sequences back), the ring closing on the parent station it left.
TEST(GtfsCommand, WritesTheExpectedProjectAndAddsToAnExistingOne) {
  const test::TempDir folder;
  const std::string out = folder.File("new.kxrtp");
  test::ToolRun run = Gtfs(Q(kFeed) + " --route R10 --route R5K --radius 40 --capture 30 --out " + Q(out));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Импортировано маршрутов: 2\n");
  EXPECT_EQ(test::ReadFileBytes(out), test::ReadFileBytes(kExpected));
  // The library gives the same routes without the tool.
  const gtfs::FeedRead read = gtfs::ReadFeed(kFeed);
  ASSERT_TRUE(read.feed) << read.error.message;
  gtfs::ImportResult result = gtfs::ImportRoutes(*read.feed, {"R10", "R5K"}, {40, 30});
  pugi::xml_document project;
  InitNewProject(project);
  for (const auto& route : result.routes)
    project.document_element().append_copy(route->document_element());
  EXPECT_EQ(SerializeDocument(project), test::ReadFileBytes(kExpected));

  // A new project is never written over a file.
  run = Gtfs(Q(kFeed) + " --route R10 --out " + Q(out));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Файл уже существует: " + out + "\n");
  EXPECT_EQ(test::ReadFileBytes(out), test::ReadFileBytes(kExpected));

  // Added after the routes a project holds, which stay as they were.
  const std::string existing = folder.Write(
      "old.kxrtp", "<?xml version=\"1.0\"?><Project Version=\"x\"><Route><Name>Старый</Name>"
                   "</Route></Project>");
  run = Gtfs(Q(kFeed) + " --route R5K --into " + Q(existing));
  EXPECT_EQ(run.Status, 0) << run.Err;
  pugi::xml_document updated;
  ASSERT_EQ(LoadDocumentFile(existing, updated), LoadStatus::Ok);
  pugi::xml_node root = ProjectRoot(updated);
  ASSERT_EQ(ElementCount(root), 2u);
  EXPECT_EQ(ChildText(ElementAt(root, 0), tag::Name), "Старый");
  EXPECT_EQ(ChildText(ElementAt(root, 1), tag::Name), "Кольцевой");
}

TEST(GtfsCommand, RefusalsAndMistakes) {
  const test::TempDir folder;
  const std::string out = folder.File("p.kxrtp");
  // An unknown route: named, nothing written.
  test::ToolRun run = Gtfs(Q(kFeed) + " --route R99 --out " + Q(out));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Маршрут с route_id «R99» не найден в routes.txt\n"
                     "Ни один маршрут не импортирован\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  // One route refused, the other written: exit 1.
  run = Gtfs(Q(kFeed) + " --route R99 --route R10 --out " + Q(out));
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(std::filesystem::exists(out));
  // A broken feed says where and changes nothing.
  const std::string broken = folder.Write("broken.zip", "not a zip");
  run = Gtfs(Q(broken) + " --list");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Не удалось открыть набор GTFS: " + broken + "\n");
  run = Gtfs(Q(kFeed) + " --route R10 --into " + Q(folder.File("missing.kxrtp")));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Файл проекта не найден\n");
  // Usage: exit 2.
  for (const std::string& arguments :
       {std::string(""), Q(kFeed), Q(kFeed) + " --list --route R10", Q(kFeed) + " --route R10",
        Q(kFeed) + " --route R10 --out a --into b", Q(kFeed) + " --route R10 --radius 0 --out a",
        Q(kFeed) + " --route R10 --capture 91 --out a", Q(kFeed) + " --route"}) {
    EXPECT_EQ(Gtfs(arguments).Status, 2) << arguments;
  }
}

} // namespace
} // namespace kx
