/*
 * Tests drive a TStationForm dialog over a route parsed from XML and check it only through its
 * named child widgets, its work copy and the XML it writes back. Open parses the route into
 * project, builds the form over the fake prompts, opens the route's root element, hooks
 * StoreGeometry and shows the window. An optional layout string is applied before the window is
 * shown. Helpers look widgets up by object name. The grid always shows the direction chosen on
 * DirectionPage. The fake prompts record each question and answer it from a queue the test fills
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <sstream>

#include "FakePrompts.h"
#include "RealKeys.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "project/ProjectDocument.h"
#include "ui/ErrorHint.h"
#include "ui/QtText.h"
#include "ui/StationForm.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

using test::FakePrompts;

using test::PrintRaw;

// Three forward stations A, B and C, of which only A has full coordinates and only B a station
// type (1), and a single reverse station R. That lets moving and deleting be tried on the forward
// side and refused on the reverse side. Copying forward into reverse asks nothing, because the
// target holds just one station.
const char* const kRoute =
    "<Route><Name>Центр</Name><Type>x</Type><NumRoute>7</NumRoute><StationsForward>"
    "<Station><Name>A</Name><Coordinate><Latitude>5512005</Latitude><Longitude>3700500</Longitude>"
    "<Radius>40</Radius><Azimut>10</Azimut></Coordinate></Station>"
    "<Station><Name>B</Name><StationType>1</StationType><Coordinate><Azimut>20</Azimut></"
    "Coordinate></Station>"
    "<Station><Name>C</Name><Coordinate><Azimut>30</Azimut></Coordinate></Station>"
    "</StationsForward><StationsReverse><Station><Name>R</Name></Station></StationsReverse></"
    "Route>";

// Each test gets a fresh project, fresh prompts and a form built by Open. Resetting form destroys
// the dialog, which is when it may hand its layout to storedGeometry.
class StationFormTest : public ::testing::Test {
protected:
  // Tests read questions and questionCaptions to see what was asked, and fill answers before the
  // action that may ask.
  FakePrompts prompts;
  // The form edits a work copy of this document's route. Printing the document before and after an
  // action shows whether anything reached the project.
  pugi::xml_document project;
  // Declared before the form: the form hands its layout here as it is destroyed.
  std::vector<std::string> storedGeometry;
  // Assigning a new form in Open destroys the previous one only after the new one exists. Tests
  // that call Open twice therefore see the old form's layout handed back as well.
  std::unique_ptr<TStationForm> form;

  // StoreGeometry is hooked before ApplyGeometry runs, so a layout that is applied and later
  // changed is still reported on destruction. An empty geometry skips ApplyGeometry entirely, so
  // the form opens at its own default size.
  void Open(const char* route = kRoute, const std::string& geometry = {}) {
    // ASSERT in a void helper only leaves Open. A test whose route fails to parse goes on with the
    // form unset.
    ASSERT_TRUE(ParseDocument(route, project));
    form = std::make_unique<TStationForm>(prompts);
    form->OpenWorkRoute(project.document_element());
    form->StoreGeometry = [this](const std::string& text) { storedGeometry.push_back(text); };
    if (!geometry.empty())
      form->ApplyGeometry(geometry);
    form->show();
  }

  // Looks a child up by object name under the form. T defaults to QWidget for checks that need no
  // particular widget class.
  template <typename T = QWidget> T* Find(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  StationGrid* Grid() { return Find<StationGrid>("StationGrid"); }
  // Column 0 holds the station's one-based number (row 2 shows "3") and column 1 its name.
  QModelIndex Cell(int row, int column) { return Grid()->model()->index(row, column); }
  QString CellText(int row, int column) { return Cell(row, column).data().toString(); }
  // displayText is read rather than text, so the mask's padding and fill characters appear as the
  // user sees them, e.g. "55° 12,  5’".
  QString Field(const char* name) { return Find<QLineEdit>(name)->displayText(); }
  void SetField(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
  bool Enabled(const char* name) { return Find<QToolButton>(name)->isEnabled(); }
  void Click(const char* name) { Find<QToolButton>(name)->click(); }
  // Collects column 1 of every grid row, which lists the stations of whichever direction is
  // current.
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < Grid()->model()->rowCount(); ++i)
      names << CellText(i, 1);
    return names;
  }
  // A key as X11 delivers it, with its text.
  void SendKey(QWidget* to, Qt::Key key, const char* text, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_NE(to, nullptr);
    // The text travels with the key event, so the form sees the same text a real keyboard sends,
    // e.g. "\x7f" for Delete.
    test::SendKey(to, key, modifiers, QString::fromLatin1(text));
  }
  // Focus changes need the window to be the active one.
  void Activate() {
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    // Fails the test when the window manager never activates the window within QTest's default
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The user clicks a row's name cell.
  void ClickRow(int row) {
    // The click goes to the viewport, which is the widget that receives mouse events in an item
    // view, at the cell's centre in viewport coordinates.
    const QRect cell = Grid()->visualRect(Cell(row, 1));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

TEST_F(StationFormTest, OpensOnTheFirstForwardStation) {
  Open();
  // The title is the route's Name followed by a fixed suffix.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Центр - Редактирование маршрута"));
  EXPECT_TRUE(Find<QRadioButton>("rbClassicRoute")->isChecked()); // "x" is not a ring route
  EXPECT_TRUE(Find<QWidget>("cbRouteControl")->isHidden());
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(CellText(2, 0), QStringLiteral("3"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_EQ(Grid()->currentColumn(), 1);
  // The stored latitude 5512005 reads as 55 degrees, 12 minutes and 005 thousandths; the mask
  // shows the thousandths left-padded as "  5".
  EXPECT_EQ(Field("edLatFwd"), QStringLiteral("55° 12,  5’"));
  // 3700500 gives 37 degrees, 0 minutes and 500 thousandths, with the degrees padded to three
  // places.
  EXPECT_EQ(Field("edLonFwd"), QStringLiteral(" 37°  0,500’"));
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("40"));
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("10"));
  // Row 0 is current, so only moving down is possible.
  EXPECT_FALSE(Enabled("tbStationUp"));
  EXPECT_TRUE(Enabled("tbStationDown"));
  EXPECT_FALSE(Enabled("tbEditStation"));
  EXPECT_FALSE(Find<QWidget>("btnFwdGetFromOzi")->isHidden());
}

// Edits stay in the fields until the current row changes. Leaving the row writes them into Work()
// and loads the next station's values, including the type radio button.
TEST_F(StationFormTest, ChangingRowsStoresTheStationAndShowsTheNext) {
  Open();
  SetField("edAzimutFwd", QStringLiteral("45"));
  ClickRow(1);
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("20"));
  EXPECT_TRUE(Find<QRadioButton>("StationType1")->isChecked());
  // The edited azimuth reached station A only through the row change.
  EXPECT_EQ(form->Work().ForwardStations[0].Azimut, 45);
  // Column 0 never becomes current.
  const QRect number = Grid()->visualRect(Cell(2, 0));
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, number.center());
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Grid()->currentColumn(), 1);
}

// A latitude of 60 minutes and a radius of 0 are both invalid, and the hint names the latitude.
// The form keeps row 0, switches PageControl to page 1 where the field is, and places the hint
// over the field's top right. The hint's right edge sits 2 px inside the field's right edge and
// its bottom 6 px above the field's top. For a field at global x 100 with width 200, hint right +
// 1 equals 298.
TEST_F(StationFormTest, BadFieldBlocksLeavingAndShowsTheHintAboveIt) {
  Open();
  SetField("edLatFwd", QStringLiteral("55° 60,000’"));
  SetField("edRadiusFwd", QStringLiteral("0"));
  ClickRow(2);
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_FALSE(Enabled("tbStationUp")); // the buttons still speak of the station that stayed
  EXPECT_TRUE(Enabled("tbStationDown"));
  ErrorHint& hint = form->Hint();
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.text(), QStringLiteral("Неверная широта"));
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentIndex(), 1);
  auto* field = Find<QLineEdit>("edLatFwd");
  const QPoint origin = field->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(hint.geometry().right() + 1, origin.x() + field->width() - 2);
  EXPECT_EQ(hint.geometry().bottom() + 1, origin.y() - 6);
  EXPECT_LE(hint.width(), ErrorHint::kMaxWidth);
  EXPECT_EQ(hint.HideHintTimer().interval(), 2500);
  EXPECT_TRUE(hint.HideHintTimer().isActive());
  // Firing timeout directly hides the hint without waiting 2.5 s.
  QMetaObject::invokeMethod(&hint.HideHintTimer(), "timeout");
  EXPECT_FALSE(hint.isVisible());
  EXPECT_EQ(form->Work().ForwardStations[0].Latitude, 5512005); // nothing stored

  // The direction cannot be switched either.
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  EXPECT_EQ(Find<QTabWidget>("DirectionPage")->currentIndex(), 0);
  EXPECT_EQ(hint.text(), QStringLiteral("Неверная широта"));
  EXPECT_TRUE(hint.isVisible());
}

// Each step checks both the grid order and which row is current afterwards.
TEST_F(StationFormTest, AddCloneDeleteAndMoveFollowTheirRows) {
  Open();
  ClickRow(2);
  // On the last row a new station with the default name is appended after it, and it becomes
  // current.
  Click("tbAddStation"); // on the last row: appended
  EXPECT_EQ(Names().size(), 4);
  EXPECT_EQ(Grid()->currentRow(), 3);
  EXPECT_EQ(Names()[3], QStringLiteral("Остановка без названия"));
  EXPECT_TRUE(Grid()->findChild<QLineEdit*>() != nullptr); // its name is open for typing
  // Rebuilds the grid rows from the stations between steps.
  form->FillStationGrid();
  ClickRow(1);
  // On row 1, the clone of B goes in at row 1 and stays current, showing B's azimuth 20; the
  // original B moves to row 2.
  Click("tbCloneStation"); // elsewhere: before the current station
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"),
                                  QStringLiteral("C"), QStringLiteral("Остановка без названия")}));
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("20"));
  form->FillStationGrid();
  // The current row 1 swaps with row 0, and the current row follows the moved station.
  Click("tbStationUp");
  EXPECT_EQ(Names()[0], QStringLiteral("B"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  ClickRow(4);
  EXPECT_EQ(Grid()->currentRow(), 4);
  // Row 4 is the appended station. Deleting it leaves C, with azimuth 30, as the new last and
  // current row.
  Click("tbDeleteStation"); // the last row: the new last row is current
  EXPECT_EQ(Names().size(), 4);
  EXPECT_EQ(Grid()->currentRow(), 3);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("30"));
}

// With one station in a direction, delete and both moves are disabled, and the Delete key on the
// grid is ignored too.
TEST_F(StationFormTest, OneStationCannotBeDeletedOrMoved) {
  Open();
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  EXPECT_EQ(Names(), QStringList{QStringLiteral("R")});
  EXPECT_FALSE(Enabled("tbDeleteStation"));
  EXPECT_FALSE(Enabled("tbStationUp"));
  EXPECT_FALSE(Enabled("tbStationDown"));
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_Delete);
  EXPECT_EQ(Names(), QStringList{QStringLiteral("R")});
  // On the reverse page the copy button's tooltip names copying reverse into forward. The button
  // copies the shown direction into the other one.
  EXPECT_EQ(Find<QToolButton>("tbCopyDirection")->toolTip(),
            QStringLiteral("Копировать обратное направление в прямое"));
}

// Copying replaces the other direction with the stations in reverse order, each with its own
// fields. A question is asked only when the replaced direction holds more than one station.
TEST_F(StationFormTest, CopyDirectionReversesAndAsksOnlyOverSeveralStations) {
  Open();
  Click("tbCopyDirection"); // the reverse direction holds one station: no question
  EXPECT_TRUE(prompts.questions.empty());
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
  // Station A ends up last in reverse, keeping its latitude; C comes first with its azimuth 30.
  EXPECT_EQ(form->Work().ReverseStations[2].Latitude, 5512005);
  EXPECT_EQ(form->Work().ReverseStations[0].Azimut, 30);

  // Now on the reverse page, the copy would replace three forward stations, so it asks. Answering
  // No leaves the forward direction untouched.
  prompts.answers = {Answer::No};
  Click("tbCopyDirection");
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0],
            QStringLiteral("При копировании все остановки прямого направления будут удалены. "
                           "Вы уверены что хотите скопировать направление?"));
  EXPECT_EQ(form->Work().ForwardStations.size(), 3u);
}

// Ok writes the route type (the ring choice gives "2"), a RouteControl of "0", the edited radius
// of the current station, and the reverse direction with its single station.
TEST_F(StationFormTest, SaveWritesBothDirectionsAndTheRouteType) {
  Open();
  Find<QRadioButton>("rbRingRoute")->setChecked(true);
  SetField("edRadiusFwd", QStringLiteral("75"));
  Find<QPushButton>("btnOk")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  pugi::xml_node route = form->Route();
  EXPECT_EQ(ChildText(route, "Type"), "2");
  EXPECT_EQ(ChildText(route, "RouteControl"), "0");
  EXPECT_EQ(ChildText(FindChild(ElementAt(FindChild(route, "StationsForward"), 0), "Coordinate"),
                      "Radius"),
            "75");
  EXPECT_EQ(ElementCount(FindChild(route, "StationsReverse")), 1u);
}

// Ok runs the station check first, so an invalid capture angle keeps the dialog open with its
// hint. The later Cancel discards both the fix and the added station, leaving the project's
// printed XML identical.
TEST_F(StationFormTest, SaveRefusesABadStationAndCancelKeepsTheProject) {
  Open();
  const std::string before = PrintRaw(project.document_element());
  SetField("edDeltaAzFwd", QStringLiteral("91"));
  Find<QPushButton>("btnOk")->click();
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Hint().text(), QStringLiteral("Неверный угол захвата"));
  SetField("edDeltaAzFwd", QStringLiteral("5"));
  Click("tbAddStation");
  Find<QPushButton>("btnCancel")->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(PrintRaw(project.document_element()), before);
}

// A StationType of 7 matches no radio button, so neither is checked. Leaving the row does not
// overwrite the 7 with either button's value.
TEST_F(StationFormTest, UnknownStationTypeIsKeptUnlessChosen) {
  Open("<Route><Name>R</Name><StationsForward><Station><Name>A</Name><StationType>1</StationType></"
       "Station>"
       "<Station><Name>B</Name><StationType>7</StationType></Station></StationsForward></Route>");
  ClickRow(1);
  EXPECT_FALSE(Find<QRadioButton>("StationType0")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("StationType1")->isChecked());
  ClickRow(0);
  EXPECT_EQ(form->Work().ForwardStations[1].StationType, 7);
}

TEST_F(StationFormTest, PickedPointFillsTheFields) {
  Open();
  // Only the KML button gets a point; every other kind behaves as a cancelled pick.
  form->PickPoint = [](PointFileKind kind) -> std::optional<PickedPoint> {
    if (kind != PointFileKind::Kml)
      return std::nullopt;
    // The hemisphere letters are dropped when the texts are put into the fields, and the longitude
    // is padded to three degree places.
    return PickedPoint{"55° 45,349’ N", "37° 37,037’ E", "30"};
  };
  Find<QPushButton>("btnFwdGetFromGoogle")->click();
  EXPECT_EQ(Field("edLatFwd"), QStringLiteral("55° 45,349’"));
  EXPECT_EQ(Field("edLonFwd"), QStringLiteral(" 37° 37,037’"));
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("30"));
  Find<QPushButton>("btnFwdGetFromKx")->click(); // cancelled: nothing changes
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("30"));
  ClickRow(1);
  // The picked latitude is stored as 5545349 (55°, 45 minutes and 349 thousandths) once the row
  // changes.
  EXPECT_EQ(form->Work().ForwardStations[0].Latitude, 5545349);
}

TEST_F(StationFormTest, EachPointButtonAsksForItsKindOfFile) {
  Open();
  std::vector<PointFileKind> asked;
  form->PickPoint = [&asked](PointFileKind kind) -> std::optional<PickedPoint> {
    asked.push_back(kind);
    return std::nullopt;
  };
  // Clicked in this order, so asked must list the kinds in the same order.
  const char* const buttons[] = {"btnFwdGetFromGoogle", "btnFwdGetFromKx", "btnFwdGetFromOzi",
                                 "btnGpx"};
  for (const char* name : buttons)
    Find<QPushButton>(name)->click();
  EXPECT_EQ(asked, (std::vector<PointFileKind>{PointFileKind::Kml, PointFileKind::CheckPoint,
                                               PointFileKind::Waypoint, PointFileKind::Gpx}));
  // The GPX button sits beside the others and looks like them.
  auto* gpx = Find<QPushButton>("btnGpx");
  auto* kml = Find<QPushButton>("btnFwdGetFromGoogle");
  EXPECT_EQ(gpx->text(), QStringLiteral("GPX"));
  EXPECT_EQ(gpx->parentWidget(), kml->parentWidget());
  EXPECT_EQ(gpx->y(), kml->y());
  EXPECT_EQ(gpx->icon().isNull(), kml->icon().isNull());
  EXPECT_FALSE(gpx->autoDefault());
  EXPECT_FALSE(gpx->toolTip().isEmpty());
}

// The layout string is ten comma-separated numbers. The first two are the top and left ("10,20"
// puts the window at x 20, y 10), then the width and height, then PageControl's width, then the
// grid's column widths.
TEST_F(StationFormTest, LayoutIsAppliedOnlyWhole) {
  Open(kRoute, "10,20,700,560,360,0,60,30,230,70");
  EXPECT_EQ(form->geometry().topLeft(), QPoint(20, 10));
  EXPECT_EQ(Grid()->columnWidth(0), 150); // 0 means 200, held to the section's bound
  // The fifth number is applied to PageControl's width.
  EXPECT_EQ(Find<QWidget>("PageControl")->width(), 360);
  form.reset();
  EXPECT_TRUE(storedGeometry.empty()); // as applied: nothing to hand back

  // With only five numbers nothing is applied: the window keeps its 900×700 default, and on
  // destruction the layout is handed back.
  Open(kRoute, "10,20,700,560,360");
  EXPECT_EQ(form->size(), QSize(900, 700));
  form.reset();
  EXPECT_EQ(storedGeometry.size(), 1u); // nothing applied: always handed back
}

// Opening with a stored layout and cancelling must not hand anything back, even in the round that
// shows page 2 and lays out its list. A resize changes the width field, so the new layout is
// reported.
TEST_F(StationFormTest, StoredLayoutSurvivesOpeningAndCancellingUnchanged) {
  const std::string stored = "20,30,760,560,400,40,150,30,230,70";
  for (int round = 0; round < 5; ++round) {
    Open(kRoute, stored);
    if (round == 2)
      Find<QTabWidget>("PageControl")->setCurrentIndex(2); // the list laid out for once
    Find<QPushButton>("btnCancel")->click();
    form.reset();
    // gtest streams the message only when the assertion fails, which is exactly when
    // storedGeometry has an element, so index 0 exists.
    ASSERT_TRUE(storedGeometry.empty()) << "round " << round << ": " << storedGeometry[0];
  }
  // What the user changes is handed back.
  Open(kRoute, stored);
  form->resize(780, 560);
  form.reset();
  ASSERT_EQ(storedGeometry.size(), 1u);
  // The first four numbers now read top 20, left 30, width 780 and height 560.
  EXPECT_EQ(storedGeometry[0].substr(0, 14), "20,30,780,560,");

  // A layout stored on a larger screen is brought back onto this one.
  storedGeometry.clear();
  // The position and the 3000 px width do not fit the available screen area. The form moves its
  // top-left onto the screen and narrows to at most the screen's width.
  Open(kRoute, "-4000,5000,3000,560,400,40,150,30,230,70");
  const QRect screen = form->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(form->geometry().topLeft()));
  EXPECT_LE(form->width(), screen.width());
}

// Closing asks only when the work copy differs from what was opened. Escape asks but never closes.
// An answer of Cancel keeps the window, No closes without saving, and Yes saves through the same
// checks as Ok.
TEST_F(StationFormTest, EscapeAndTheCloseBoxAskOnlyAboutChanges) {
  Open();
  SendKey(Grid(), Qt::Key_Escape, "\x1b");
  SendKey(Find<QLineEdit>("edRadiusFwd"), Qt::Key_Escape, "\x1b");
  EXPECT_TRUE(form->isVisible()); // Escape never closes
  EXPECT_TRUE(prompts.questions.empty());
  form->close(); // the close box with nothing changed
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(prompts.questions.empty());

  // A change: Escape asks; Cancel stays, No drops everything.
  Open();
  const std::string before = PrintRaw(project.document_element());
  SetField("edRadiusFwd", QStringLiteral("75"));
  prompts.answers = {Answer::Cancel};
  SendKey(Find<QLineEdit>("edRadiusFwd"), Qt::Key_Escape, "\x1b");
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0], QStringLiteral("Сохранить изменения маршрута?"));
  EXPECT_EQ(prompts.questionCaptions[0], QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_TRUE(form->isVisible());
  // With No, close hides the window, the result is not Accepted and the project stays as printed
  // before.
  prompts.answers = {Answer::No};
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_EQ(PrintRaw(project.document_element()), before);

  // Yes saves; a station that fails its check keeps the window open.
  prompts.questions.clear();
  Open();
  SetField("edAzimutFwd", QStringLiteral("361"));
  prompts.answers = {Answer::Yes};
  // Yes saves, but azimuth 361 fails its check, so the window stays open with the hint. This is
  // the first of two questions.
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Hint().text(), QStringLiteral("Неверный азимут"));
  SetField("edAzimutFwd", QStringLiteral("45"));
  prompts.answers = {Answer::Yes};
  form->close();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(
      ChildText(FindChild(ElementAt(FindChild(form->Route(), "StationsForward"), 0), "Coordinate"),
                "Azimut"),
      "45");
  // Each close asked once, so the failed save and the successful one make two questions.
  EXPECT_EQ(prompts.questions.size(), 2u);

  // Cancel is the user's explicit choice: no question.
  prompts.questions.clear();
  Open();
  Find<QRadioButton>("rbRingRoute")->setChecked(true);
  Find<QPushButton>("btnCancel")->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(prompts.questions.empty());
}

// Escape in the name editor reverts the typed name and is consumed there, so nothing is asked. A
// name committed through the model counts as a change like any field edit.
TEST_F(StationFormTest, EscapeInANameCellOnlyEndsThatEdit) {
  Open();
  ClickRow(1);
  Grid()->edit(Cell(1, 1));
  auto* editor = Grid()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Рынок"));
  SendKey(editor, Qt::Key_Escape, "\x1b");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_EQ(Names()[1], QStringLiteral("B"));
  // A name typed and kept is a change.
  Grid()->model()->setData(Cell(1, 1), QStringLiteral("Рынок"));
  SendKey(Grid(), Qt::Key_Escape, "\x1b");
  EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(StationFormTest, GridKeysWithTheirX11Texts) {
  Open();
  Activate();
  Grid()->setFocus();
  // Delete, sent with the text X11 gives it, removes the current station A. Its keypad form
  // removes the next current station as well.
  SendKey(Grid(), Qt::Key_Delete, "\x7f");
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
  SendKey(Grid(), Qt::Key_Delete, "\x7f", Qt::KeypadModifier);
  EXPECT_EQ(Names(), QStringList{QStringLiteral("C")});
  // Keypad Insert adds a station, just as Insert does, and opens its name for typing. Return
  // commits the name, which lets the next Insert act on the grid again.
  SendKey(Grid(), Qt::Key_Insert, "", Qt::KeypadModifier);
  EXPECT_EQ(Names().size(), 2);
  auto* editor = Grid()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr); // the new name is open for typing; Delete edits it
  SendKey(editor, Qt::Key_Return, "\r");
  Grid()->setFocus();
  SendKey(Grid(), Qt::Key_Insert, "");
  EXPECT_EQ(Names().size(), 3);
  SendKey(Grid()->findChild<QLineEdit*>(), Qt::Key_Return, "\r");

  // Tab and Shift+Tab leave the grid; the current station stays.
  Grid()->setFocus();
  const int row = Grid()->currentRow();
  // Tab moves focus out of the grid instead of moving between cells, and the current row does not
  // change.
  SendKey(Grid(), Qt::Key_Tab, "\t");
  EXPECT_FALSE(Grid()->hasFocus());
  EXPECT_EQ(Grid()->currentRow(), row);
  Grid()->setFocus();
  SendKey(Grid(), Qt::Key_Backtab, "", Qt::ShiftModifier);
  EXPECT_FALSE(Grid()->hasFocus());
  EXPECT_EQ(Grid()->currentRow(), row);
}

// The reverse page lays out the grid differently, so the focus chain is walked there. Tab is
// pressed up to 40 times, or until btnCancel gets focus, recording each widget reached. The checks
// then require the chain to pass through PageControl, the coordinate fields, Ok and Cancel in that
// order.
TEST_F(StationFormTest, TabReachesEveryPartAndEnterDoesNotSave) {
  Open();
  Activate();
  // The reverse tab moves the grid: the order must hold there too.
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  Find<QTabWidget>("PageControl")->setCurrentIndex(1);
  Grid()->setFocus();
  QStringList visited;
  // 40 presses bound the walk if Cancel is never reached, and the ASSERT below stops it if focus
  // is lost.
  for (int i = 0; i < 40 && !visited.contains(QStringLiteral("btnCancel")); ++i) {
    QWidget* focus = QApplication::focusWidget();
    SendKey(focus, Qt::Key_Tab, "\t");
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A tab widget's bar has Qt's own name: the tab widget's name stands for it.
    const bool qtOwn =
        focus->objectName().startsWith(QStringLiteral("qt_")) && focus->parentWidget();
    visited << (qtOwn ? focus->parentWidget()->objectName() : focus->objectName());
  }
  const auto at = [&](const char* name) { return visited.indexOf(QString::fromLatin1(name)); };
  // The recorded chain is printed when PageControl is missing, to show where focus went instead.
  EXPECT_GE(at("PageControl"), 0) << visited.join(QLatin1Char(' ')).toStdString();
  EXPECT_LT(at("PageControl"), at("edLatFwd"));
  EXPECT_LT(at("edLatFwd"), at("edDeltaAzFwd"));
  EXPECT_LT(at("edDeltaAzFwd"), at("btnOk"));
  EXPECT_LT(at("btnOk"), at("btnCancel"));

  // With a pending change, Return and Enter in a field neither trigger Ok nor close the window.
  SetField("edRadiusFwd", QStringLiteral("75"));
  Find<QLineEdit>("edRadiusFwd")->setFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
    SendKey(Find<QLineEdit>("edRadiusFwd"), key, "\r");
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
}

// A latitude of 12345678 needs three degree places, which the two-place field cannot show. The
// field stays blank instead of showing a cut value, and the value is kept unless the user edits
// it. The hint appears only once the page holding the field is shown.
TEST_F(StationFormTest, UnshowableCoordinateIsToldAndKept) {
  Open("<Route><Name>R</Name><StationsForward><Station><Name>A</Name><Coordinate>"
       "<Latitude>12345678</Latitude><Longitude>3700500</Longitude></Coordinate></Station>"
       "<Station><Name>B</Name></Station></StationsForward></Route>");
  EXPECT_EQ(Field("edLatFwd"), QStringLiteral("  °   ,   ’")); // never cut to "23° 45,678’"
  EXPECT_FALSE(form->Hint().isVisible());
  Find<QTabWidget>("PageControl")->setCurrentIndex(1); // told where the field can be seen
  EXPECT_TRUE(form->Hint().isVisible());
  EXPECT_EQ(form->Hint().text(),
            QStringLiteral("Широта 123° 45,678’ не помещается в поле и сохранится без изменений"));
  // The blank field was not edited, so it does not block leaving the row.
  ClickRow(1); // untouched: the station may be left
  EXPECT_EQ(Grid()->currentRow(), 1);
  ClickRow(0);
  Find<QPushButton>("btnOk")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // Ok writes the stored latitude back unchanged.
  EXPECT_EQ(
      ChildText(FindChild(ElementAt(FindChild(form->Route(), "StationsForward"), 0), "Coordinate"),
                "Latitude"),
      "12345678");
}

} // namespace
} // namespace kx
