// Every change of the route list is a step of the project's history: undone
// and redone it gives back the same bytes, the same rows and the same row
// events a view would follow.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/RouteEdits.h"

namespace kx {
namespace {

using test::RecordingReporter;
using test::TempDir;
using test::WriteFileBytes;

// Keeps the row events as short texts: "inserted 3 1", "changed 0".
class RowLog : public RouteRowObserver {
public:
  std::vector<std::string> events;
  void RowsInserted(int first, int count) override { Add("inserted", first, count); }
  void RowsRemoved(int first, int count) override { Add("removed", first, count); }
  void RowMoved(int from, int to) override { Add("moved", from, to); }
  void RowChanged(int row) override { events.push_back("changed " + std::to_string(row)); }
  void Reset() override { events.push_back("reset"); }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
  void Add(const char* what, int a, int b) {
    events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

// First, middle and last route: a number, only a name, both.
const char* const kThreeRoutes =
    "<Route><Name>Центр</Name><NumRoute>12</NumRoute><StationsForward><Station><Name>S</Name>"
    "</Station><Station/></StationsForward><StationsReverse/></Route>"
    "<Route><Name>Кольцо</Name><Type>2</Type><StationsForward/><StationsReverse><Station/>"
    "</StationsReverse></Route>"
    "<Route><NumRoute>7а</NumRoute><Name>Вокзал</Name><StationsForward/><StationsReverse/></Route>";

class ProjectHistoryTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingReporter errors;
  ProjectOperations project{errors};
  RowLog log;

  void Open(const std::string& routes, const std::string& name = "p.kxrtp") {
    const std::string path = dir.File(name);
    WriteFileBytes(path, "<?xml version=\"1.0\"?><Project Version=\"x\">" + routes + "</Project>");
    ASSERT_TRUE(project.LoadProject(path));
    project.SetRowObserver(&log);
  }
  std::string Bytes() const { return SerializeDocument(project.Document()); }
};

// The rows a fresh load of these bytes lists: the kept rows must match them.
std::vector<RouteRow> ListedRows(const std::string& bytes) {
  pugi::xml_document document;
  EXPECT_TRUE(ParseDocument(bytes, document));
  RouteTable table;
  table.Attach(ProjectRoot(document));
  return table.Rows();
}

struct StepCase {
  const char* label;
  int row; // current before the step
  std::function<void(ProjectOperations&)> step;
  const char* description;
  int rowAfter;                     // the route acted on, after the step and after its redo
  int rowUndone;                    // after the undo
  std::vector<std::string> applied; // row events of the step
  std::vector<std::string> undone;  // row events of its undo
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.label;
}

class ProjectStep : public ProjectHistoryTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ProjectStep, UndoAndRedoGiveBackTheBytesAndRows) {
  const StepCase& c = GetParam();
  Open(kThreeRoutes);
  project.SetCurrentRow(c.row);
  const std::string before = Bytes();
  const std::vector<RouteRow> rowsBefore = project.Rows();

  c.step(project);
  const std::string after = Bytes();
  ASSERT_NE(after, before);
  const std::vector<RouteRow> rowsAfter = project.Rows();
  EXPECT_EQ(rowsAfter, ListedRows(after));
  EXPECT_EQ(project.History().UndoDescription(), c.description);
  EXPECT_EQ(project.CurrentRow(), c.rowAfter);
  EXPECT_EQ(log.Take(), c.applied);
  EXPECT_TRUE(project.IsModified());

  // Twice over: a step undone and redone can be undone again.
  for (int round = 0; round < 2; ++round) {
    project.Undo();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(project.Rows(), rowsBefore);
    EXPECT_EQ(project.CurrentRow(), c.rowUndone);
    EXPECT_EQ(log.Take(), c.undone);
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(project.History().RedoDescription(), c.description);

    project.Redo();
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(project.Rows(), rowsAfter);
    EXPECT_EQ(project.CurrentRow(), c.rowAfter);
    EXPECT_EQ(log.Take(), c.applied);
  }
}

using Strings = std::vector<std::string>;

pugi::xml_document& EditedRoute() {
  static pugi::xml_document document = [] {
    pugi::xml_document d;
    ParseDocument("<Route><Name>Новый</Name><NumRoute>12</NumRoute><StationsForward><Station/>"
                  "</StationsForward><StationsReverse/></Route>",
                  d);
    return d;
  }();
  return document;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProjectStep,
    ::testing::Values(
        StepCase{"Add", 1, [](ProjectOperations& p) { p.AddNewRoute(); }, "Добавление маршрута", 3,
                 2, Strings{"inserted 3 1"}, Strings{"removed 3 1"}},
        // Routes brought in together come and go together.
        StepCase{"ImportTwo", 1,
                 [](ProjectOperations& p) {
                   std::vector<std::unique_ptr<pugi::xml_document>> routes;
                   for (int i = 0; i < 2; ++i) {
                     routes.push_back(std::make_unique<pugi::xml_document>());
                     routes.back()->append_copy(EditedRoute().document_element());
                   }
                   p.AddRoutes(std::move(routes), "Импорт из GTFS");
                 },
                 "Импорт из GTFS", 4, 2, Strings{"inserted 3 1", "inserted 4 1"},
                 Strings{"removed 4 1", "removed 3 1"}},
        StepCase{"CopyFirst", 0, [](ProjectOperations& p) { p.CopyRoute(); },
                 "Копирование маршрута 12", 3, 2, Strings{"inserted 3 1"}, Strings{"removed 3 1"}},
        StepCase{"DeleteFirst", 0, [](ProjectOperations& p) { p.RemoveRoute(); },
                 "Удаление маршрута 12", 0, 0, Strings{"removed 0 1"}, Strings{"inserted 0 1"}},
        StepCase{"DeleteMiddle", 1, [](ProjectOperations& p) { p.RemoveRoute(); },
                 "Удаление маршрута «Кольцо»", 1, 1, Strings{"removed 1 1"},
                 Strings{"inserted 1 1"}},
        StepCase{"DeleteLast", 2, [](ProjectOperations& p) { p.RemoveRoute(); },
                 "Удаление маршрута 7а", 1, 2, Strings{"removed 2 1"}, Strings{"inserted 2 1"}},
        StepCase{"MoveFirstDown", 0, [](ProjectOperations& p) { p.MoveRoute(1); },
                 "Перемещение маршрута 12", 1, 0, Strings{"moved 0 1"}, Strings{"moved 1 0"}},
        StepCase{"MoveLastUp", 2, [](ProjectOperations& p) { p.MoveRoute(-1); },
                 "Перемещение маршрута 7а", 1, 2, Strings{"moved 2 1"}, Strings{"moved 1 2"}},
        StepCase{"ReplaceMiddle", 1,
                 [](ProjectOperations& p) { p.ReplaceRoute(EditedRoute().document_element()); },
                 "Изменение маршрута «Кольцо»", 1, 1, Strings{"changed 1"}, Strings{"changed 1"}},
        StepCase{"ReplaceLast", 2,
                 [](ProjectOperations& p) { p.ReplaceRoute(EditedRoute().document_element()); },
                 "Изменение маршрута 7а", 2, 2, Strings{"changed 2"}, Strings{"changed 2"}},
        // The middle route has no number element: undoing takes the new one away.
        StepCase{"NumberOfMiddle", 0, [](ProjectOperations& p) { p.SetRouteText(0, 1, "5б"); },
                 "Изменение номера маршрута «Кольцо»", 1, 1, Strings{"changed 1"},
                 Strings{"changed 1"}},
        StepCase{"NameOfLast", 0, [](ProjectOperations& p) { p.SetRouteText(1, 2, ""); },
                 "Изменение названия маршрута 7а", 2, 2, Strings{"changed 2"},
                 Strings{"changed 2"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectHistoryTest, TheOnlyRouteComesAndGoesAsTheListsOneRow) {
  Open("");
  project.AddNewRoute();
  EXPECT_EQ(log.Take(), Strings{"changed 0"}); // the empty row becomes the route
  EXPECT_TRUE(project.RouteListEnabled());
  project.RemoveRoute();
  EXPECT_EQ(log.Take(), Strings{"changed 0"});
  EXPECT_EQ(project.Rows(), std::vector<RouteRow>{RouteRow{}});
  EXPECT_FALSE(project.RouteListEnabled());
  project.Undo();
  EXPECT_EQ(log.Take(), Strings{"changed 0"});
  EXPECT_EQ(project.Rows()[0].Name, "Маршрут без имени");
  // Nothing to move past either end, nothing to store over the same text.
  project.MoveRoute(-1);
  project.MoveRoute(1);
  project.SetRouteText(1, 0, "Маршрут без имени");
  EXPECT_EQ(project.History().UndoCount(), 1u);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ProjectHistoryTest, UndoingBackToTheSavedStateClearsModified) {
  Open(kThreeRoutes);
  project.SetRouteText(1, 0, "A");
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.SaveEnabled());
  project.Undo();
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.SaveEnabled());
  EXPECT_TRUE(project.SaveAsEnabled());
  EXPECT_FALSE(project.MustAskBeforeClose());

  // Saved after one edit, then edited again: undoing to the save is clean,
  // undoing past it differs from the file once more.
  project.Redo();
  ASSERT_TRUE(project.WriteProject());
  project.SetRouteText(1, 0, "B");
  project.Undo();
  EXPECT_FALSE(project.IsModified());
  project.Undo();
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.SaveEnabled());
  EXPECT_EQ(project.Rows()[0].Name, "Центр");
}

TEST_F(ProjectHistoryTest, LoadingAProjectClearsTheHistory) {
  Open(kThreeRoutes);
  project.RemoveRoute();
  project.Undo();
  ASSERT_TRUE(project.History().CanRedo());
  Open("<Route><Name>Другой</Name></Route>", "other.kxrtp");
  EXPECT_FALSE(project.History().CanUndo());
  EXPECT_FALSE(project.History().CanRedo());
  const std::string bytes = Bytes();
  project.Redo(); // nothing of the first project reaches the second
  EXPECT_EQ(Bytes(), bytes);
  // A new project starts clean as well.
  project.AddNewRoute();
  ASSERT_TRUE(project.CreateProject(dir.File("new.kxrtp")));
  EXPECT_FALSE(project.History().CanUndo());
}

TEST_F(ProjectHistoryTest, AStepWeighsTheRouteItHoldsAndOnlyThat) {
  std::string stations;
  for (int i = 0; i < 200; ++i)
    stations += "<Station><Name>Остановка " + std::to_string(i) + "</Name><Coordinate><Radius>30" +
                "</Radius></Coordinate></Station>";
  const std::string route = "<StationsForward>" + stations + "</StationsForward><StationsReverse/>";
  // Two routes of the same size: a step holding the project would weigh both.
  Open("<Route><Name>A</Name>" + route + "</Route><Route><Name>B</Name>" + route + "</Route>");
  const std::size_t text = test::PrintRaw(project.CurrentRoute()).size();
  project.RemoveRoute();
  // A parsed route takes several times its text; the history must count that.
  EXPECT_GE(project.History().Bytes(), 2 * text);
  EXPECT_LE(project.History().Bytes(), 7 * text);
  // A name typed into the list weighs little: the route is not copied.
  const std::size_t removal = project.History().Bytes();
  project.SetRouteText(1, 0, "C");
  EXPECT_LT(project.History().Bytes() - removal, 1000u);
}

// A hand-edited file may hold stray text between its routes; undoing puts
// every route back among it exactly, so the bytes come back too.
TEST_F(ProjectHistoryTest, StrayTextBetweenRoutesKeepsItsPlace) {
  const std::function<void(ProjectOperations&)> steps[] = {
      [](ProjectOperations& p) { p.SetCurrentRow(0); p.RemoveRoute(); },
      [](ProjectOperations& p) { p.SetCurrentRow(1); p.RemoveRoute(); },
      [](ProjectOperations& p) { p.SetCurrentRow(0); p.MoveRoute(+1); },
      [](ProjectOperations& p) { p.SetCurrentRow(1); p.MoveRoute(-1); },
      [](ProjectOperations& p) { p.SetCurrentRow(0); p.RemoveRoute(); p.RemoveRoute(); },
  };
  for (const auto& step : steps) {
    Open("a<Route><Name>1</Name></Route>b<!--c--><Route><Name>2</Name></Route>d");
    const std::string before = Bytes();
    step(project);
    const std::string after = Bytes();
    while (project.History().CanUndo())
      project.Undo();
    EXPECT_EQ(Bytes(), before);
    while (project.History().CanRedo())
      project.Redo();
    EXPECT_EQ(Bytes(), after);
  }
}

} // namespace
} // namespace kx
