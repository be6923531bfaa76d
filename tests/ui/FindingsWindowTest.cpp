// "Проверить проект" in the main window: F7 opens the findings of a project
// with three planted faults, a finding opens the route editor where it can be
// mended, and mending it there takes it off the panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "MainFormFixture.h"
#include "ui/ExportForm.h"
#include "ui/FindingsPanel.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

// Builds one Coordinate element from the given latitude and longitude text, with fixed Radius,
// Azimut and DeltaAzimut values.
std::string Zone(const char* latitude, const char* longitude) {
  return std::string("<Coordinate><Latitude>") + latitude + "</Latitude><Longitude>" + longitude +
         "</Longitude><Radius>50</Radius><Azimut>0</Azimut><DeltaAzimut>0</DeltaAzimut>"
         "</Coordinate>";
}

// Wraps each path in a File element inside one Files element; an empty list gives an empty Files
// element, which is how reverse "Рынок" ends up with no announcement.
std::string Files(const std::vector<std::string>& paths) {
  std::string out = "<Files>";
  for (const std::string& path : paths)
    out += "<File><FileName>" + path + "</FileName></File>";
  return out + "</Files>";
}

// Passing an empty `zone` leaves the Coordinate element out, which is how forward "Рынок" ends up
// without coordinates.
std::string Station(const char* name, const std::string& zone, const std::string& files) {
  return std::string("<Station><Name>") + name + "</Name><StationType>0</StationType>" + zone +
         files + "</Station>";
}

// Drives the main window over a project with planted faults: F7, the findings panel, the route
// editor a finding opens, and the export wizard's check line.
class FindingsWindowTest : public test::MainFormTest {
protected:
  // The one real mp3 that every sound station names, so the only file finding comes from the
  // never-written missing.mp3.
  std::string ok = dir.File("ok.mp3");

  // Route 7: forward "Вокзал" names a missing file as its second
  // announcement, forward "Рынок" has no coordinates, reverse "Рынок" has no
  // announcement. Every other station is sound.
  void StartWithFaults() {
    test::WriteMp3(ok);
    const std::string project =
        "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>Центр</Name><Type>1</Type>"
        "<NumRoute>7</NumRoute><StationsForward>" +
        Station("Вокзал", Zone("5545000", "3737000"), Files({ok, dir.File("missing.mp3")})) +
        Station("Рынок", "", Files({ok})) + "</StationsForward><StationsReverse>" +
        Station("Рынок", Zone("5546000", "3737000"), Files({})) +
        Station("Вокзал", Zone("5545000", "3737000"), Files({ok})) +
        "</StationsReverse></Route><Route><Name>Порт</Name><Type>2</Type><NumRoute>8</NumRoute>"
        "<StationsForward>" +
        Station("Порт", Zone("5544000", "3736000"), Files({ok})) +
        "</StationsForward></Route></Project>";
    StartWithProject(project.c_str());
    // Key clicks such as F7 are sent to the grid, so the form must be the active window for them
    // to reach it.
    QApplication::setActiveWindow(form.get());
  }

  FindingsPanel& Panel() { return form->Findings(); }
  QTreeView* View() { return Find<QTreeView>("FindingsView"); }
  void Settle() {
    // Waits for the background check to end, failing after 5 s.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Panel().Checking(); }, 5000));
  }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (int row = 0; row < Panel().Model().rowCount(); ++row)
      codes.push_back(Panel().Model().At(row)->Code);
    return codes;
  }
  // Returns the message-column index of the first finding with this code; a code that is absent
  // fails the test and gives an invalid index.
  QModelIndex RowOf(const char* code) {
    for (int row = 0; row < Panel().Model().rowCount(); ++row)
      if (Panel().Model().At(row)->Code == code)
        return Panel().Model().index(row, FindingsModel::MessageColumn);
    ADD_FAILURE() << "no finding " << code;
    return {};
  }
  // As a mouse gives it: the first click selects, the second opens.
  void DoubleClick(const QModelIndex& index) {
    // Scrolls first so the row's rectangle is on screen before clicking at its centre.
    View()->scrollTo(index);
    const QPoint at = View()->visualRect(index).center();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  // Where the route editor stands when it has opened.
  struct EditorPlace {
    // Each field stays -1 until the editor is inspected; an editor with no current file also gives
    // -1, since an invalid index has row -1.
    int direction = -1, station = -1, page = -1, file = -1;
  };
  // Runs `inside` on the route editor once it is up; closes it unless told.
  void OnEditor(EditorPlace& place, std::function<void(QWidget*)> inside = {}) {
    // The zero-delay timer runs from the event loop that the modal editor starts, so the posted
    // lambda runs after the key or click that opens the editor. `place` is captured by reference
    // and must outlive that moment. The ASSERT only leaves the lambda, not the test.
    QTimer::singleShot(0, form.get(), [&place, inside] {
      QWidget* editor = QApplication::activeModalWidget();
      ASSERT_NE(editor, nullptr);
      place.direction = test::Find<QTabWidget>(editor, "DirectionPage")->currentIndex();
      place.station = test::Find<StationGrid>(editor, "StationGrid")->currentRow();
      place.page = test::Find<QTabWidget>(editor, "PageControl")->currentIndex();
      place.file = test::Find<QTreeView>(editor, "lvFilesGrid")->currentIndex().row();
      if (inside)
        inside(editor);
      else
        editor->close();
    });
  }
};

TEST_F(FindingsWindowTest, F7ShowsTheFindingsBelowTheRouteList) {
  StartWithFaults();
  auto* dock = Find<QDockWidget>("dockFindings");
  EXPECT_FALSE(dock->isVisible());
  EXPECT_TRUE(Enabled("tbCheckProject"));
  // F7 works from the route grid, with no button click.
  QTest::keyClick(Grid(), Qt::Key_F7);
  EXPECT_TRUE(dock->isVisible());
  EXPECT_EQ(form->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
  Settle();
  // The order is file-missing, no-coordinates, no-announcements; the count line below shows two
  // errors and one warning, and the filters below split them that way.
  EXPECT_EQ(Codes(),
            (std::vector<std::string>{"file-missing", "no-coordinates", "no-announcements"}));
  const Finding& first = *Panel().Model().At(0);
  EXPECT_EQ(Panel().Model().index(0, FindingsModel::PlaceColumn).data().toString(),
            QString::fromStdString(FormatPlace(first)));
  EXPECT_EQ(Panel().Model().index(0, FindingsModel::MessageColumn).data().toString(),
            QString::fromStdString(first.Message));
  EXPECT_FALSE(Panel()
                   .Model()
                   .index(0, FindingsModel::SeverityColumn)
                   .data(Qt::DecorationRole)
                   .value<QIcon>()
                   .isNull());
  EXPECT_EQ(Find<QLabel>("lblFindingsCount")->text(),
            QStringLiteral("Ошибок: 2, предупреждений: 1"));
  // The route list's Delete acts on a route, never from the findings.
  View()->setFocus();
  // Delete in the findings view must not reach the route list: both routes remain.
  QTest::keyClick(View(), Qt::Key_Delete);
  EXPECT_EQ(RowCount(), 2);

  auto* filter = Find<QComboBox>("cbFindingsFilter");
  filter->setCurrentIndex(static_cast<int>(FindingsFilter::Warnings));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"no-announcements"}));
  filter->setCurrentIndex(static_cast<int>(FindingsFilter::Errors));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"file-missing", "no-coordinates"}));
}

TEST_F(FindingsWindowTest, AFileFindingOpensItsAnnouncementAndCentresTheMap) {
  StartWithFaults();
  QTest::keyClick(Grid(), Qt::Key_F7);
  Settle();
  // Route 1, "Порт", is made current first, so CurrentRow() == 0 afterwards shows that opening the
  // finding switched to its route.
  SetCurrent(1, 1); // another route: the finding's becomes current
  const QModelIndex missing = RowOf("file-missing");
  View()->setCurrentIndex(missing);
  EditorPlace place;
  OnEditor(place);
  // Return on the current finding opens the editor on forward station 0, page 2, file row 1, which
  // is missing.mp3, the station's second file.
  QTest::keyClick(View(), Qt::Key_Return);
  EXPECT_EQ(place.direction, 0);
  EXPECT_EQ(place.station, 0);
  EXPECT_EQ(place.page, 2); // "Объявления"
  EXPECT_EQ(place.file, 1);
  EXPECT_EQ(CurrentRow(), 0);
  // The project map stands on the station.
  MapView& map = form->Overview().View();
  // The station's marker must sit within 2 pixels of the map's centre.
  const std::optional<int> id = MapStationId(map.Content(), 0, Direction::Forward, 0);
  ASSERT_TRUE(id);
  const QPointF shown = map.ScreenOf(*id) - QPointF(map.rect().center());
  EXPECT_LT(std::hypot(shown.x(), shown.y()), 2.0);

  EditorPlace reverse;
  OnEditor(reverse);
  // no-announcements is reverse "Рынок", the first reverse station, so the editor opens on
  // direction 1, station 0.
  DoubleClick(RowOf("no-announcements"));
  EXPECT_EQ(reverse.direction, 1);
  EXPECT_EQ(reverse.station, 0);
  EXPECT_EQ(reverse.page, 2);
}

TEST_F(FindingsWindowTest, MendingAStationInTheRouteEditorTakesItsFindingOff) {
  StartWithFaults();
  QTest::keyClick(Grid(), Qt::Key_F7);
  Settle();
  EditorPlace place;
  OnEditor(place, [](QWidget* editor) {
    // Gives forward "Рынок" coordinates and saves with OK, which also closes the editor.
    test::Find<QLineEdit>(editor, "edLatFwd")->setText(QStringLiteral("55° 46,000’"));
    test::Find<QLineEdit>(editor, "edLonFwd")->setText(QStringLiteral(" 37° 37,000’"));
    test::Find<QPushButton>(editor, "btnOk")->click();
  });
  DoubleClick(RowOf("no-coordinates"));
  EXPECT_EQ(place.direction, 0);
  EXPECT_EQ(place.station, 1);
  EXPECT_EQ(place.page, 1); // "Координаты"
  // The route editor's Save changed the project: the check waits for a pause.
  QTimer& timer = Panel().RefreshTimer();
  ASSERT_TRUE(timer.isActive());
  EXPECT_EQ(timer.interval(), kFindingsRefreshDelayMs);
  EXPECT_EQ(Codes().size(), 3u);
  Panel().RefreshNow(); // the pause is over
  Settle();
  EXPECT_EQ(Codes(), (std::vector<std::string>{"file-missing", "no-announcements"}));
  // Row 1 held no-coordinates between the two others; the selection stays on that row, now held by
  // no-announcements.
  EXPECT_EQ(View()->currentIndex().row(), 1); // where the mended finding stood
  EXPECT_EQ(Find<QLabel>("lblFindingsCount")->text(),
            QStringLiteral("Ошибок: 1, предупреждений: 1"));

  // Closed, the panel no longer follows the project.
  Find<QDockWidget>("dockFindings")->close();
  // A route is deleted after the panel closes; no refresh may be scheduled for it.
  Click("tbDelete");
  EXPECT_FALSE(timer.isActive());
}

TEST_F(FindingsWindowTest, TheExportWizardsCheckLineLeadsToTheFindings) {
  StartWithFaults();
  // The wizard gets the test's prompts and the system's volumes and file system, and is handed to
  // the form so that its link can open the form's panel.
  TExportForm wizard(prompts, SystemVolumes(), SystemFileSystem(), form.get());
  form->SetExportForm(&wizard);
  wizard.PrepareExport(&form->Project().Document());
  wizard.show();
  auto* line = test::Find<QLabel>(&wizard, "lblCheck");
  // The check line turns into a link once the wizard's own check ends; its counts match the
  // panel's, two errors and one warning.
  ASSERT_TRUE(
      QTest::qWaitFor([line] { return line->text().contains(QStringLiteral("href")); }, 5000));
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("Проверка: ошибок 2, предупреждений 1")));
  // Emitting linkActivated stands for a click on the link: the wizard hides and the findings dock
  // shows.
  emit line->linkActivated(QStringLiteral("findings"));
  EXPECT_FALSE(wizard.isVisible());
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return Find<QDockWidget>("dockFindings")->isVisible(); }, 2000));
  Settle();
  EXPECT_EQ(Codes().size(), 3u);
  // The wizard is a local, so every background job must end before it is destroyed.
  EXPECT_TRUE(QTest::qWaitFor([] { return RunningBackgroundJobs() == 0; }, 5000));
}

} // namespace
} // namespace kx
