/*
 * Tests ProjectOperations end to end through real files in a temporary directory. Each test writes
 * or creates a project file and drives the operations object the way a window would. It then
 * checks the listed rows, the enabled commands, the modified flag and the bytes on disk. The
 * fixture shares one TempDir, one RecordingReporter that collects the error messages shown to the
 * user, and one ProjectOperations reporting into it. Several tests reopen saved files with a
 * second ProjectOperations to compare rows or bytes across a save and a load.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/RouteRecords.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::RecordingReporter;
using test::TempDir;
using test::WriteFileBytes;

class ProjectOperationsTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingReporter errors;
  // Declared after errors on purpose: members are built in declaration order, so the reporter
  // already exists when the operations object takes it.
  ProjectOperations project{errors};

  // Opens a project file made of the given routes.
  void Open(const std::string& routes, const std::string& name = "p.kxrtp") {
    const std::string path = dir.File(name);
    WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project Version=\"x\">" +
                             routes + "</Project>");
    ASSERT_TRUE(project.LoadProject(path));
  }

  // Reads the Name child of the index-th element straight from the document, not from the listed
  // rows, so it sees what would be saved.
  std::string RouteName(std::size_t index) const {
    return std::string(ChildText(ElementAt(project.Root(), index), "Name"));
  }
};

TEST_F(ProjectOperationsTest, StartsWithoutAProjectAndRouteCommandsDoNothing) {
  EXPECT_FALSE(project.HasProject());
  EXPECT_EQ(project.Caption(), "Редактор маршрутов");
  // Enabled before any load; a failed load with no project to keep is what turns them off, as
  // FailedLoad checks with a fresh object.
  EXPECT_TRUE(project.RouteCommandsEnabled());
  EXPECT_FALSE(project.SaveEnabled());
  EXPECT_FALSE(project.SaveAsEnabled());
  EXPECT_FALSE(project.RouteListEnabled());
  // Even with no project the list holds one default row, the same shape an empty project shows.
  EXPECT_EQ(project.Rows(), std::vector<RouteRow>{RouteRow{}});

  project.AddNewRoute();
  project.CopyRoute();
  project.RemoveRoute();
  project.SetRouteText(1, 0, "x");
  pugi::xml_document other;
  project.ReplaceRoute(other.append_child("Route"));
  // Both writes refuse without a project, and the check below confirms Save As did not create its
  // file.
  EXPECT_FALSE(project.WriteProject());
  EXPECT_FALSE(project.WriteProjectAs(dir.File("x.kxrtp")));
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.HasProject());
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.kxrtp")));
  EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ProjectOperationsTest, CreatedProjectIsEmptyAndWrittenAtOnce) {
  const std::string path = dir.File("new.kxrtp");
  ASSERT_TRUE(project.CreateProject(path));
  // Exact bytes: the declaration and a self-closing Project element carrying the version, each
  // ending in a newline.
  EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Project Version=\"KXRouteProjectFile 1.0\" />\n");
  EXPECT_EQ(project.FileName(), path);
  EXPECT_EQ(project.Caption(), "new.kxrtp - Редактор маршрутов");
  EXPECT_EQ(project.Rows(), std::vector<RouteRow>{RouteRow{}});
  EXPECT_FALSE(project.RouteListEnabled());
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.SaveEnabled());
  EXPECT_TRUE(project.SaveAsEnabled());
  EXPECT_FALSE(project.MustAskBeforeClose());

  // Saving it at once changes nothing.
  ASSERT_TRUE(project.WriteProject());
  EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Project Version=\"KXRouteProjectFile 1.0\" />\n");
}

TEST_F(ProjectOperationsTest, AddingTwoRoutesListsBothWithNumberOne) {
  ASSERT_TRUE(project.CreateProject(dir.File("p.kxrtp")));
  project.AddNewRoute();
  // Row 0 is current for the second add, yet the new route is appended after it, and both rows
  // show the same defaults.
  project.SetCurrentRow(0);
  project.AddNewRoute();
  const RouteRow added{"1", "Маршрут без имени", "2"};
  EXPECT_EQ(project.Rows(), (std::vector<RouteRow>{added, added}));
  EXPECT_TRUE(project.RouteListEnabled());
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.SaveEnabled());
  EXPECT_TRUE(project.MustAskBeforeClose());
}

TEST_F(ProjectOperationsTest, EveryStructuralChangeKeepsTheRouteActedOnCurrent) {
  Open("<Route><Name>A</Name></Route><Route><Name>B</Name></Route><Route><Name>C</Name></Route>");
  pugi::xml_document edited;
  ASSERT_TRUE(ParseDocument("<Route><Name>B2</Name></Route>", edited));
  // Row counts go 3 → 4 → 5 → 5 → 4: the added and the copied route are
  // last, the replaced one stays, the one after a deleted route moves up.
  const std::vector<std::pair<std::function<void()>, int>> operations = {
      {[&] { project.AddNewRoute(); }, 3},
      {[&] { project.CopyRoute(); }, 4},
      {[&] { project.ReplaceRoute(edited.document_element()); }, 1},
      {[&] { project.RemoveRoute(); }, 1}};
  for (const auto& [operation, current] : operations) {
    // Row 1 is made current before every operation, so copy, replace and remove act on the second
    // route rather than on what the previous step left current.
    project.SetCurrentRow(1);
    operation();
    EXPECT_EQ(project.CurrentRow(), current);
    // The list kept in step matches one rebuilt from the document.
    const std::vector<RouteRow> kept = project.Rows();
    // RefreshRouteList rebuilds the rows from the document; equality shows the rows updated step
    // by step did not drift from it.
    project.RefreshRouteList();
    EXPECT_EQ(project.Rows(), kept);
  }
  // Copy and replace worked on row 1: "B" was copied, then replaced by "B2", then removed.
  std::vector<std::string> names;
  for (const RouteRow& row : project.Rows())
    names.push_back(row.Name);
  // Trace: A,B,C → add → A,B,C,new → copy B → A,B,C,new,Копия B → replace → A,B2,C,… → remove row
  // 1 → A,C,new,Копия B.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "Маршрут без имени", "Копия B"}));
}

TEST_F(ProjectOperationsTest, CopyNamesTheCopyAndCountsBothDirections) {
  std::string stations;
  // Builds one direction element holding n named stations.
  auto direction = [](const char* tag, int n) {
    std::string xml = std::string("<") + tag + ">";
    for (int i = 0; i < n; ++i)
      xml += "<Station><Name>S</Name></Station>";
    return xml + "</" + tag + ">";
  };
  Open("<Route><Name>Центр</Name><NumRoute>12а</NumRoute>" + direction("StationsForward", 5) +
       direction("StationsReverse", 4) + "</Route>");
  project.CopyRoute();
  ASSERT_EQ(project.Rows().size(), 2u);
  // The number is kept, the name gets the "Копия " prefix, and the count adds both directions: 5
  // forward + 4 reverse gives "9".
  EXPECT_EQ(project.Rows()[1], (RouteRow{"12а", "Копия Центр", "9"}));
  EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectOperationsTest, DeletingTheOnlyRouteLeavesOneEmptyDisabledRow) {
  Open("<Route><Name>A</Name></Route>");
  project.RemoveRoute();
  EXPECT_EQ(project.Rows(), std::vector<RouteRow>{RouteRow{}});
  EXPECT_FALSE(project.RouteListEnabled());
  EXPECT_TRUE(project.IsModified());
  // The document has no route element left, although the list still shows one empty row.
  EXPECT_EQ(ElementCount(project.Root()), 0u);
  // Nothing is left to copy, delete or move: no step is recorded.
  project.CopyRoute();
  project.RemoveRoute();
  project.MoveRoute(1);
  // Only the removal is in the history; copy, remove and move on an empty list record nothing.
  EXPECT_EQ(project.History().UndoCount(), 1u);
}

TEST_F(ProjectOperationsTest, NamelessRoutesAndMissingDirectionsAreListed) {
  Open("<Route><NumRoute>5</NumRoute></Route><Route><Name>B</Name><StationsForward>"
       "<Station/><!-- c --><Station/></StationsForward></Route>");
  // A route without Name lists an empty name, and one without stations lists "0"; the comment
  // between stations is not counted, so B shows "2".
  EXPECT_EQ(project.Rows(), (std::vector<RouteRow>{{"5", "", "0"}, {"", "B", "2"}}));
  // Listing completes a route with empty directions.
  pugi::xml_node first = ElementAt(project.Root(), 0);
  EXPECT_TRUE(FindChild(first, "StationsForward"));
  EXPECT_TRUE(FindChild(first, "StationsReverse"));
  EXPECT_FALSE(FindChild(first, "Name"));
  // Adding the missing directions while listing does not mark the project modified.
  EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectOperationsTest, EditedCellsGoIntoTheDocumentWithoutRebuilding) {
  Open("<Route><Name>A</Name></Route><Route/>");
  project.SetCurrentRow(1);
  project.SetRouteText(0, 1, "12а");
  project.SetRouteText(1, 1, "Новый");
  project.SetRouteText(2, 1, "99"); // the station count is never stored
  EXPECT_EQ(project.CurrentRow(), 1);
  // Column 0 is the number and column 1 the name; column 2 changes nothing.
  EXPECT_EQ(project.Rows()[1], (RouteRow{"12а", "Новый", "0"}));
  pugi::xml_node route = ElementAt(project.Root(), 1);
  EXPECT_EQ(ChildText(route, "NumRoute"), "12а");
  EXPECT_EQ(ChildText(route, "Name"), "Новый");
  EXPECT_TRUE(project.IsModified());
  project.SetRouteText(0, 1, "");
  EXPECT_EQ(ChildText(route, "NumRoute"), "");
  // Rows that do not exist are ignored.
  project.SetRouteText(1, 7, "x");
  project.SetRouteText(1, -1, "x");
  EXPECT_EQ(ElementCount(project.Root()), 2u);
}

TEST_F(ProjectOperationsTest, ReplaceRoutePutsTheEditedCopyInPlace) {
  Open("<Route><Name>A</Name></Route><Route><Name>B</Name><StationsReverse/></Route>");
  project.SetCurrentRow(1);
  TWorkRoute work;
  work.OpenWorkRoute(project.CurrentRoute());
  work.ReadSharedFiles();
  work.ForwardStations[0].Name = "Парк";
  work.StoreWorkRoute(true, false);
  project.ReplaceRoute(work.Route());
  // The original B had no forward station and no Type; both come from what the work route stored.
  EXPECT_EQ(project.Rows()[1], (RouteRow{"", "B", "2"}));
  pugi::xml_node route = ElementAt(project.Root(), 1);
  EXPECT_EQ(ChildText(ElementAt(FindChild(route, "StationsForward"), 0), "Name"), "Парк");
  EXPECT_EQ(ChildText(route, "Type"), "2");
  // The first route is left as it was.
  EXPECT_EQ(RouteName(0), "A");
  EXPECT_TRUE(project.IsModified());
}

// The label names the case in test output, bytes is what the bad file holds, and message is the
// one error expected.
struct LoadFailure {
  const char* label;
  const char* bytes; // nullptr: no file at all
  const char* message;
};

// Makes gtest print only the label instead of the raw bytes.
void PrintTo(const LoadFailure& c, std::ostream* out) {
  *out << c.label;
}

class FailedLoad : public ProjectOperationsTest,
                   public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(FailedLoad, ShowsItsMessageAndKeepsTheOpenProject) {
  Open("<Route><Name>A</Name></Route>", "good.kxrtp");
  // Edited before the bad load, so the test can see the edit and the modified flag survive the
  // failure.
  project.SetRouteText(1, 0, "A2");
  const std::string bad = dir.File("bad.kxrtp");
  if (GetParam().bytes)
    WriteFileBytes(bad, GetParam().bytes);

  EXPECT_FALSE(project.LoadProject(bad));
  EXPECT_EQ(errors.errors, std::vector<std::string>{GetParam().message});
  EXPECT_EQ(project.FileName(), dir.File("good.kxrtp"));
  EXPECT_EQ(project.Caption(), "good.kxrtp - Редактор маршрутов");
  EXPECT_EQ(project.Rows(), (std::vector<RouteRow>{{"", "A2", "0"}}));
  EXPECT_TRUE(project.IsModified());
  // The kept project stays fully usable.
  EXPECT_TRUE(project.RouteCommandsEnabled());

  // Saving writes the project that is open, to its own file, never to the bad one.
  ASSERT_TRUE(project.WriteProject());
  // The bad file keeps its bytes after the save; in the missing case both sides are empty and no
  // read happens.
  EXPECT_EQ(GetParam().bytes ? ReadFileBytes(bad) : "", GetParam().bytes ? GetParam().bytes : "");
  EXPECT_NE(ReadFileBytes(dir.File("good.kxrtp")).find("A2"), std::string::npos);

  // Without a project to keep, the route commands are disabled until a good load.
  ProjectOperations fresh(errors);
  EXPECT_FALSE(fresh.LoadProject(bad));
  EXPECT_FALSE(fresh.RouteCommandsEnabled());
  EXPECT_TRUE(fresh.LoadProject(dir.File("good.kxrtp")));
  EXPECT_TRUE(fresh.RouteCommandsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoad,
    ::testing::Values(LoadFailure{"missing", nullptr, "Файл проекта не найден"},
                      LoadFailure{"empty", "", "Ошибка при загрузке файла проекта."},
                      LoadFailure{"truncated", "<Project><Route><Na",
                                  "Ошибка при загрузке файла проекта."},
                      LoadFailure{"binary",
                                  "\x7F"
                                  "ELF\x02\x01\x01",
                                  "Ошибка при загрузке файла проекта."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectOperationsTest, FailedSaveKeepsModifiedAndTheOldFile) {
  std::filesystem::create_directory(dir.File("sub"));
  Open("<Route><Name>A</Name></Route>", "sub/p.kxrtp");
  const std::string before = ReadFileBytes(project.FileName());
  project.SetRouteText(1, 0, "B");
  // The project's folder moves away and a file takes its name: nothing can be
  // written where the project came from.
  std::filesystem::rename(dir.File("sub"), dir.File("moved"));
  // A plain file now sits where the folder was, so writing beneath it fails with ENOTDIR.
  WriteFileBytes(dir.File("sub"), "");
  EXPECT_FALSE(project.WriteProject());
  ASSERT_EQ(errors.errors.size(), 1u);
  // The reporter receives the system's own text for the error.
  EXPECT_EQ(errors.errors[0], std::system_category().message(ENOTDIR));
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.SaveEnabled());
  // The original file, now in the moved folder, still has the bytes from before the edit.
  EXPECT_EQ(ReadFileBytes(dir.File("moved/p.kxrtp")), before);
}

TEST_F(ProjectOperationsTest, SaveAsWritesThereNamesItInTheCaptionAndRedirectsSave) {
  Open("<Route><Name>A</Name></Route>");
  const std::string other = dir.File("other.kxrtp");
  ASSERT_TRUE(project.WriteProjectAs(other));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(project.Caption(), "other.kxrtp - Редактор маршрутов");
  EXPECT_EQ(project.FileName(), other);
  project.SetRouteText(1, 0, "Changed");
  ASSERT_TRUE(project.WriteProject());
  EXPECT_NE(ReadFileBytes(other).find("Changed"), std::string::npos);
  // The first file keeps the name it had when opened; after Save As, Save goes only to the new
  // file.
  EXPECT_EQ(ReadFileBytes(dir.File("p.kxrtp")).find("Changed"), std::string::npos);
  EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectOperationsTest, SavedReopenedAndSavedAgainGivesIdenticalBytes) {
  ASSERT_TRUE(project.CreateProject(dir.File("p.kxrtp")));
  project.AddNewRoute();
  project.AddNewRoute();
  project.SetRouteText(0, 0, "");
  // The ampersand and angle brackets must be escaped on write and come back unchanged.
  project.SetRouteText(1, 1, "Кольцо & <xml>");
  project.SetCurrentRow(1);
  TWorkRoute work;
  work.OpenWorkRoute(project.CurrentRoute());
  work.ReadSharedFiles();
  work.SharedFileList.push_back(TSingleFile{"/s.mp3", 0, 0, 1500, 255, 1, 0, 0});
  work.ForwardStations[0].Files.push_back(TSingleFile{"/a.mp3", 0, 3, 1500, 0, 0, 0, 0});
  // Stores the work route with its shared files and station files so that the save has to write
  // them out.
  work.StoreWorkRoute(true, true);
  project.ReplaceRoute(work.Route());
  project.CopyRoute();
  ASSERT_TRUE(project.WriteProject());
  const std::string first = ReadFileBytes(dir.File("p.kxrtp"));

  RecordingReporter otherErrors;
  ProjectOperations reopened(otherErrors);
  ASSERT_TRUE(reopened.LoadProject(dir.File("p.kxrtp")));
  EXPECT_EQ(reopened.Rows(), project.Rows());
  ASSERT_TRUE(reopened.WriteProjectAs(dir.File("q.kxrtp")));
  // Byte-identical output shows that loading and saving again adds, drops and reorders nothing.
  EXPECT_EQ(ReadFileBytes(dir.File("q.kxrtp")), first);
}

TEST_F(ProjectOperationsTest, OpeningWithoutChangesNeedsNoQuestion) {
  Open("<Route><Name>A</Name></Route>");
  EXPECT_FALSE(project.MustAskBeforeClose());
  project.SetRouteText(1, 0, "B");
  EXPECT_TRUE(project.MustAskBeforeClose());
  ASSERT_TRUE(project.WriteProject());
  // A successful save clears the need to ask, and Save turns off until the next edit.
  EXPECT_FALSE(project.MustAskBeforeClose());
  EXPECT_FALSE(project.SaveEnabled());
  EXPECT_TRUE(project.SaveAsEnabled());
}

TEST_F(ProjectOperationsTest, ProjectOverTheSizeLimitIsRefusedUnread) {
  Open("<Route><Name>A</Name></Route>", "good.kxrtp");
  const std::string huge = dir.File("huge.kxrtp");
  WriteFileBytes(huge, "<Project><Route><Name>B</Name></Route></Project>");
  // Sparse: the file is over the limit without taking the disk or the time to write it.
  std::filesystem::resize_file(huge, kMaxProjectFileBytes + 1);
  EXPECT_FALSE(project.LoadProject(huge));
  EXPECT_EQ(errors.errors, std::vector<std::string>{"Ошибка при загрузке файла проекта."});
  // The project that was open stays loaded with its single route.
  EXPECT_EQ(project.Rows(), (std::vector<RouteRow>{{"", "A", "0"}}));
}

} // namespace
} // namespace kx
