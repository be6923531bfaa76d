// The findings panel on its own, over a project and its route list: what the
// check reads follows every command, a check overtaken by a change shows
// nothing, a closed panel checks nothing, and the filter and the selection.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <condition_variable>
#include <mutex>

#include "TestSupport.h"
#include "WidgetDriver.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "ui/FindingsPanel.h"
#include "ui/RouteListModel.h"

namespace kx {
namespace {

using test::PrintRaw;

const char* const kThreeRoutes =
    "<Project Version=\"2\"><Route><Name>Центр</Name><NumRoute>7</NumRoute><StationsForward>"
    "<Station><Name>A</Name></Station><Station><Name>B</Name></Station></StationsForward>"
    "</Route><Route><Name>Вокзал</Name><NumRoute>8</NumRoute></Route>"
    "<Route><Name>Порт</Name><NumRoute>9</NumRoute></Route></Project>";

// What the checks were handed, and a gate that can hold them.
struct CheckLog {
  std::mutex mutex;
  std::condition_variable opened;
  bool held = false;
  std::vector<std::string> documents;

  // One finding per named route: an error for a route with stations, else a
  // warning; the message is the route's name.
  CheckReport Check(const pugi::xml_document& document) {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return !held; });
    documents.push_back(PrintRaw(document));
    CheckReport report;
    std::size_t index = 0;
    for (pugi::xml_node route : document.document_element().children()) {
      if (!*route.child_value("Name")) {
        ++index;
        continue;
      }
      Finding finding;
      finding.Severity = route.child("StationsForward").first_child() ? FindingSeverity::Error
                                                                      : FindingSeverity::Warning;
      finding.Code = "test";
      finding.Route = index++;
      finding.Number = route.child_value("NumRoute");
      finding.Message = route.child_value("Name");
      (finding.Severity == FindingSeverity::Error ? report.Errors : report.Warnings)++;
      report.Findings.push_back(finding);
    }
    return report;
  }
  void Hold(bool hold) {
    {
      std::lock_guard lock(mutex);
      held = hold;
    }
    opened.notify_all();
  }
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return documents.size();
  }
  std::string Last() {
    std::lock_guard lock(mutex);
    return documents.empty() ? std::string() : documents.back();
  }
};

class FindingsPanelTest : public ::testing::Test {
protected:
  test::TempDir dir;
  test::RecordingReporter errors;
  ProjectOperations project{errors};
  RouteListModel routes{project};
  std::shared_ptr<CheckLog> log = std::make_shared<CheckLog>();
  std::unique_ptr<FindingsPanel> panel;
  int refreshed = 0;

  void SetUp() override {
    project.SetRowObserver(&routes);
    const std::string path = dir.File("p.kxrtp");
    test::WriteFileBytes(path, kThreeRoutes);
    ASSERT_TRUE(project.LoadProject(path));
    panel = std::make_unique<FindingsPanel>(
        project, routes, [log = log](const pugi::xml_document& d) { return log->Check(d); });
    QObject::connect(panel.get(), &FindingsPanel::Refreshed, [this] { ++refreshed; });
  }
  void TearDown() override {
    log->Hold(false);
    panel.reset();
    project.SetRowObserver(nullptr);
    // The checks' threads read the log: none may outlive the test.
    EXPECT_TRUE(QTest::qWaitFor([] { return RunningBackgroundJobs() == 0; }, 5000));
  }

  void Settle() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel->Checking(); }, 5000));
  }
  QString Shown(int row, int column) { return panel->Model().index(row, column).data().toString(); }
  QStringList Messages() {
    QStringList shown;
    for (int row = 0; row < panel->Model().rowCount(); ++row)
      shown << Shown(row, FindingsModel::MessageColumn);
    return shown;
  }
  QString CountLine() { return test::Find<QLabel>(panel.get(), "lblFindingsCount")->text(); }
};

// The check reads a copy that the panel keeps by copying only the routes a
// change touched; after every kind of command it must equal the project.
TEST_F(FindingsPanelTest, TheCheckedCopyFollowsEveryCommand) {
  panel->Open();
  Settle();
  ASSERT_EQ(log->Last(), PrintRaw(project.Document()));
  auto same = [this](const char* step) {
    EXPECT_TRUE(panel->RefreshTimer().isActive()) << step; // every command is heard
    panel->RefreshNow();
    Settle();
    EXPECT_EQ(log->Last(), PrintRaw(project.Document())) << step;
  };
  project.SetCurrentRow(1);
  project.CopyRoute();
  same("copy");
  project.MoveRoute(-1);
  same("move up");
  project.MoveRoute(1);
  same("move down");
  project.SetRouteText(1, 0, "Новое имя");
  same("name typed");
  pugi::xml_document edited;
  ASSERT_TRUE(ParseDocument("<Route><Name>Р</Name><StationsForward><Station/></StationsForward>"
                            "</Route>",
                            edited));
  project.SetCurrentRow(2);
  project.ReplaceRoute(edited.document_element());
  same("route editor's save");
  project.RemoveRoute();
  same("delete");
  project.AddNewRoute();
  same("add");
  for (int i = 0; i < 4; ++i) {
    project.Undo();
    same("undo");
  }
  project.Redo();
  same("redo");
  // Every route goes, and the first comes back into an empty project.
  while (project.RouteCount() > 0)
    project.RemoveRoute();
  same("empty");
  project.AddNewRoute();
  same("first of an empty project");
  // Several changes between two checks.
  project.CopyRoute();
  project.SetRouteText(1, 1, "Копия");
  project.MoveRoute(-1);
  same("burst");
  ASSERT_TRUE(project.LoadProject(dir.File("p.kxrtp")));
  same("another project");
}

TEST_F(FindingsPanelTest, AChangeDuringACheckDropsItsFindings) {
  log->Hold(true);
  panel->Open();
  EXPECT_EQ(CountLine(), QStringLiteral("Проверка проекта..."));
  ASSERT_TRUE(panel->Checking());
  project.SetCurrentRow(0);
  project.SetRouteText(1, 0, "Кольцо");
  EXPECT_EQ(panel->RefreshTimer().interval(), kFindingsRefreshDelayMs);
  panel->RefreshNow(); // the pause is over while the first check still runs
  log->Hold(false);
  Settle();
  // The first check's findings (of "Центр") were never shown; the second's are.
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(log->Count(), 2u);
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Кольцо"), QStringLiteral("Вокзал"),
                                     QStringLiteral("Порт")}));
  EXPECT_EQ(CountLine(), QStringLiteral("Ошибок: 1, предупреждений: 2"));
}

TEST_F(FindingsPanelTest, AClosedPanelChecksNothing) {
  panel->Open();
  Settle();
  panel->close();
  project.SetCurrentRow(0);
  project.RemoveRoute();
  EXPECT_FALSE(panel->RefreshTimer().isActive());
  EXPECT_EQ(panel->Model().rowCount(), 0);
  // Closed while a check runs: its findings never show.
  log->Hold(true);
  panel->Open();
  panel->close();
  log->Hold(false);
  EXPECT_TRUE(QTest::qWaitFor([] { return RunningBackgroundJobs() == 0; }, 5000));
  QApplication::processEvents();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(panel->Model().rowCount(), 0);
  // Opened again, it checks the project as it is now.
  panel->Open();
  Settle();
  EXPECT_EQ(log->Last(), PrintRaw(project.Document()));
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Порт")}));
}

TEST_F(FindingsPanelTest, FilterAndSelectionFollowTheFindingAcrossRefreshes) {
  panel->Open();
  Settle();
  auto* filter = test::Find<QComboBox>(panel.get(), "cbFindingsFilter");
  QTreeView& view = panel->View();
  view.setCurrentIndex(panel->Model().index(2, 0)); // "Порт", a warning
  filter->setCurrentIndex(static_cast<int>(FindingsFilter::Warnings));
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Порт")}));
  EXPECT_EQ(view.currentIndex().row(), 1);
  EXPECT_EQ(CountLine(), QStringLiteral("Ошибок: 1, предупреждений: 2; показано: 2"));
  filter->setCurrentIndex(static_cast<int>(FindingsFilter::Errors));
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Центр")}));
  filter->setCurrentIndex(static_cast<int>(FindingsFilter::All));

  // A route moves: its finding's place changes, and the selection keeps its row.
  view.setCurrentIndex(panel->Model().index(2, 0)); // "Порт", route 2
  project.SetCurrentRow(1);
  project.MoveRoute(1);
  panel->RefreshNow();
  Settle();
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Центр"), QStringLiteral("Порт"),
                                     QStringLiteral("Вокзал")}));
  EXPECT_EQ(view.currentIndex().row(), 2);
  // A finding above the selected one goes: the selection follows its finding.
  view.setCurrentIndex(panel->Model().index(1, 0)); // "Порт", route 1
  project.SetRouteText(1, 0, "");
  panel->RefreshNow();
  Settle();
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Порт"), QStringLiteral("Вокзал")}));
  EXPECT_EQ(view.currentIndex().row(), 0);
  // The selected finding goes: the selection stays as near as it can.
  view.setCurrentIndex(panel->Model().index(1, 0)); // "Вокзал", route 2
  project.SetCurrentRow(2);
  project.RemoveRoute();
  panel->RefreshNow();
  Settle();
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Порт")}));
  EXPECT_EQ(view.currentIndex().row(), 0);
}

// Where the route editor opens for each kind of finding.
TEST(EditorStartForTest, AnnouncementsZoneOrTheRouteAsAWhole) {
  struct Case {
    const char* code;
    FindingDirection direction;
    std::optional<std::size_t> station, file;
    std::optional<EditorStart> start;
  };
  using D = FindingDirection;
  const Case cases[] = {
      {"file-missing", D::Reverse, 3, 1,
       EditorStart{Direction::Reverse, 3, EditorPage::Announcements, 1}},
      {"file-damaged", D::Forward, 0, 0,
       EditorStart{Direction::Forward, 0, EditorPage::Announcements, 0}},
      {"shared-reference", D::Forward, 2, 4,
       EditorStart{Direction::Forward, 2, EditorPage::Announcements, 4}},
      {"delay-range", D::Forward, 1, 0,
       EditorStart{Direction::Forward, 1, EditorPage::Announcements, 0}},
      {"no-announcements",
       D::Reverse,
       5,
       {},
       EditorStart{Direction::Reverse, 5, EditorPage::Announcements, -1}},
      {"file-not-mp3",
       D::Shared,
       {},
       2,
       EditorStart{Direction::Forward, 0, EditorPage::SharedAnnouncements, 2}},
      {"zones-overlap",
       D::Forward,
       7,
       {},
       EditorStart{Direction::Forward, 7, EditorPage::Coordinates, -1}},
      {"no-coordinates",
       D::Reverse,
       0,
       {},
       EditorStart{Direction::Reverse, 0, EditorPage::Coordinates, -1}},
      {"empty-direction",
       D::Reverse,
       {},
       {},
       EditorStart{Direction::Reverse, 0, EditorPage::Settings, -1}},
      {"route-number", D::None, {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    Finding finding;
    finding.Code = c.code;
    finding.Direction = c.direction;
    finding.Station = c.station;
    finding.File = c.file;
    const std::optional<EditorStart> start = EditorStartFor(finding);
    ASSERT_EQ(start.has_value(), c.start.has_value()) << c.code;
    if (!start)
      continue;
    EXPECT_EQ(start->Dir, c.start->Dir) << c.code;
    EXPECT_EQ(start->Station, c.start->Station) << c.code;
    EXPECT_EQ(start->Page, c.start->Page) << c.code;
    EXPECT_EQ(start->File, c.start->File) << c.code;
  }
}

} // namespace
} // namespace kx
