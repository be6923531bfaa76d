/*
 * Tests of the point picker dialog, run by clicks and keys on its widgets. An object records every
 * dialog filter and message box, and the file names queued on it answer the open dialog. Each test
 * builds a picker with Make: the ini text is written, AppSettings reads the picker's keys from it,
 * and StoreSettings is wired so that destroying the form writes those keys back. Checks read the
 * list rows, the file field, the error label and the stored keys. Each picker keeps state across
 * calls, so the order of Make, OpenFor..., show and Choose in a test decides what is listed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/AppPaths.h"
#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "ui/GetPointForm.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::TempDir;
using test::WriteFileBytes;

// Circle points out of name order, and one polygon point that gives no row.
const char* const kCheckPoints =
    "[Points]\r\n"
    "Name=1, beta\r\nPExt=(55.755833 37.617222 R50)\r\nPrms=10 ,0 ,0 ,0 ,0\r\n"
    "Name=2, Alpha\r\nPExt=(-33.5 -73.98765 R120)\r\nPrms=0 ,0 ,0 ,0 ,0\r\n"
    "Name=3, depot\r\nPExt=(55.1 37.1,55.2 37.2,55.3 37.3)\r\nPrms=0\r\n"
    "Name=4, gamma\r\nPExt=(10 20 R40000)\r\nPrms=0 ,0 ,0 ,0 ,0\r\n";
// Its only point is a polygon, so the file reads but gives no rows.
const char* const kPolygonsOnly = "Name=1, depot\nPExt=(55.1 37.1,55.2 37.2,55.3 37.3)\nPrms=0\n";
// Written over points.chp mid-test: if the single row delta appears, the file was read again.
const char* const kOtherCheckPoint = "Name=1, delta\nPExt=(1 2 R300)\nPrms=0\n";

const char* const kKml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml><Document>
  <Placemark><name>Вокзал</name><Point><coordinates>37.61729,55.75582,0</coordinates></Point></Placemark>
  <Folder><Placemark><name>Депо</name><Point><coordinates>37.6,55.7</coordinates></Point></Placemark></Folder>
</Document></kml>)";
// Written over places.kml mid-test: if the single row Z appears, the file was read again.
const char* const kOtherKml = R"(<kml><Document><Placemark><name>Z</name><Point>
  <coordinates>1.5,2.5</coordinates></Point></Placemark></Document></kml>)";

// Four header lines and one waypoint. The tests expect it as a row named Start, with radius 30.
const char* const kWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
    "1,Start,55.755833,37.617222,,0,1,3,0,65535,Start,0,0,0,-777,6,0,17\r\n";

class GetPointFormTest : public ::testing::Test {
public: // the case tables below reach the helpers from lambdas
  TempDir dir;
  std::string ini = dir.File("RERurudAzuzad.ini");
  FakePrompts prompts;
  AppSettings settings{ini}; // the owner, as the main window holds it
  std::unique_ptr<TGetPointForm> form;

  std::string Fixture(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  // A picker whose keys the owner read from the given file text, as at
  // program start, and to which it hands them back at its end.
  void Make(const std::string& text = {}) {
    form.reset(); // an earlier picker hands its keys back as it goes
    // Empty text leaves the ini as the last picker wrote it, so a test can build a picker over
    // keys handed back earlier.
    if (!text.empty())
      WriteFileBytes(ini, text);
    form = std::make_unique<TGetPointForm>(prompts);
    // StoreSettings is the only way the picker's keys reach disk; a picker without it writes
    // nothing.
    form->StoreSettings = [this](const PickerSettings& keys) {
      settings.WritePickerSettings(keys);
    };
    form->LoadPickerSettings(settings.ReadPickerSettings());
  }
  std::string Settings(const std::string& lastChp, const std::string& lastKml = {},
                       const std::string& layout = {}) {
    // An empty argument still writes its key, with no value, so the picker starts with no
    // remembered file of that kind.
    return "[COMMON]\nGetPointForm=" + layout + "\nLastChpFile=" + lastChp +
           "\nLastKmlFile=" + lastKml + "\n";
  }
  // Reads from disk, so it sees only keys a destroyed picker has already handed back.
  std::string Stored(const char* key) { return IniFile::Load(ini).Read("COMMON", key); }

  template <typename T = QWidget> T* Find(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  QTreeWidget* List() { return Find<QTreeWidget>("lvPoints"); }
  QString EdFile() { return Find<QLineEdit>("edFile")->text(); }
  // What the window says about a file that gave no rows; empty while hidden.
  QString FileError() {
    auto* label = Find<QLabel>("lblFileError");
    // A missing label gives a text no expectation matches, so the test fails instead of using a
    // null pointer.
    if (!label)
      return QStringLiteral("(no such label)");
    return label->isHidden() ? QString() : label->text();
  }
  bool OkEnabled() { return Find<QPushButton>("btnOk")->isEnabled(); }
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      names << List()->topLevelItem(i)->text(0);
    return names;
  }
  // The texts of row i in all four columns, in header order.
  QStringList Row(int i) {
    QStringList texts;
    for (int column = 0; column < 4; ++column)
      texts << List()->topLevelItem(i)->text(column);
    return texts;
  }
  // The user picks a file in the open dialog ("" cancels it).
  void Choose(const std::string& path) {
    if (!path.empty())
      prompts.fileNames.push_back(PathToQ(path));
    QTest::mouseClick(Find<QPushButton>("btnOpen"), Qt::LeftButton);
  }
  void ClickRow(int i) {
    // Clicks the centre of the row's rectangle in the viewport, so the row is chosen through the
    // list's own mouse handling.
    const QRect rect = List()->visualItemRect(List()->topLevelItem(i));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
  }
  QStringList MessageTexts() {
    QStringList texts;
    for (const auto& shown : prompts.messages)
      texts << shown.text;
    return texts;
  }
};

TEST_F(GetPointFormTest, WindowAndListAsTheRouteEditorExpects) {
  Make();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Выбор точки"));
  EXPECT_EQ(form->windowType(), Qt::Tool);
  EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("Файл"));
  EXPECT_TRUE(Find<QLineEdit>("edFile")->isReadOnly());
  EXPECT_EQ(Find<QPushButton>("btnOpen")->text(), QStringLiteral("..."));
  EXPECT_EQ(Find<QPushButton>("btnOk")->text(), QStringLiteral("ОК"));
  EXPECT_EQ(Find<QPushButton>("btnCancel")->text(), QStringLiteral("Отмена"));
  QTreeWidget* list = List();
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  const QStringList headers = {QStringLiteral("Название"), QStringLiteral("Широта"),
                               QStringLiteral("Долгота"), QStringLiteral("Радиус")};
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(list->headerItem()->text(column), headers[column]);
    // Only the name column is left-aligned; columns 1 to 3 are right-aligned.
    EXPECT_EQ(bool(list->headerItem()->textAlignment(column) & Qt::AlignRight), column > 0)
        << column;
  }
  EXPECT_EQ(list->columnWidth(0), 200);
  EXPECT_EQ(list->columnWidth(1), 100);
  EXPECT_EQ(list->columnWidth(2), 100);
  // Dragging a column narrower stops at its minimum.
  list->header()->resizeSection(0, 20);
  list->header()->resizeSection(1, 20);
  EXPECT_EQ(list->columnWidth(0), 100);
  EXPECT_EQ(list->columnWidth(1), 50);
}

TEST_F(GetPointFormTest, FirstCheckPointUseThenAFileChosenAndAPointTaken) {
  Make();
  // No remembered file, so opening reads nothing: an empty list, an empty field and OK disabled.
  form->OpenForCheckPoints();
  form->show();
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_FALSE(OkEnabled());
  EXPECT_TRUE(EdFile().isEmpty());

  const std::string file = Fixture("points.chp", kCheckPoints);
  Choose(file);
  ASSERT_EQ(prompts.dialogs.size(), 1u);
  EXPECT_EQ(prompts.dialogs[0].filter,
            QStringLiteral("Контрольные точки Кестрикс'а (*.chp);;Все файлы (*)"));
  // Rows are sorted by name without regard to case. depot is a polygon and gives no row.
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                  QStringLiteral("gamma")}));
  // -33.5 gives 33 degrees and 0.5 * 60 = 30,000 minutes south; -73.98765 gives 0.98765 * 60 =
  // 59,259 minutes west.
  EXPECT_EQ(Row(0), (QStringList{QStringLiteral("Alpha"), QStringLiteral("33° 30,000’ S"),
                                 QStringLiteral("73° 59,259’ W"), QStringLiteral("120")}));
  // Nothing is selected after a read, so OK needs a row to be chosen first.
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(EdFile(), PathToQ(file));
  EXPECT_EQ(form->LastChpFile(), file);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(form->focusWidget(), List());
  EXPECT_TRUE(prompts.messages.empty());

  // After sorting, row 2 is gamma, stored as (10 20 R40000).
  ClickRow(2);
  QTest::mouseClick(Find<QPushButton>("btnOk"), Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  // Whole degrees give 00,000 minutes. Both signs are positive, so north and east.
  EXPECT_EQ(form->SelectedLatitude(), "10° 00,000’ N");
  EXPECT_EQ(form->SelectedLongitude(), "20° 00,000’ E");
  // gamma's stored radius of 40000 comes back as 32500.
  EXPECT_EQ(form->SelectedRadius(), 32500);
}

TEST_F(GetPointFormTest, CheckPointFileWithOnlyPolygonsIsRememberedButOffersNothing) {
  Make();
  form->OpenForCheckPoints();
  form->show();
  const std::string file = Fixture("polygons.chp", kPolygonsOnly);
  Choose(file);
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_EQ(EdFile(), PathToQ(file));
  EXPECT_EQ(form->LastChpFile(), file);
  // A file is remembered even when it gives no rows, and OK stays disabled.
  EXPECT_FALSE(OkEnabled());
}

TEST_F(GetPointFormTest, MissingCheckPointFileKeepsTheRememberedOne) {
  const std::string good = Fixture("points.chp", kCheckPoints);
  // The remembered file is read at the first opening, so three rows are there before any dialog.
  Make(Settings(good));
  form->OpenForCheckPoints();
  form->show();
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  EXPECT_EQ(EdFile(), PathToQ(good));

  // A cancelled dialog changes nothing.
  Choose("");
  EXPECT_EQ(List()->topLevelItemCount(), 3);
  EXPECT_TRUE(OkEnabled());

  // A path with no file behind it, answered as if typed in the dialog.
  Choose(dir.File("typed-name.chp"));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("RIZuvUrad"));
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Файл контрольных точек не найден."));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  // The failed read empties the list and disables OK, but the remembered file is still the good
  // one.
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_FALSE(OkEnabled());
  EXPECT_EQ(form->LastChpFile(), good);
  // The empty list stands under no file's name; the window says which file failed.
  EXPECT_EQ(EdFile(), QString());
  EXPECT_EQ(FileError(), QStringLiteral("Не удалось прочитать файл: ") +
                             PathToQ(dir.File("typed-name.chp")) +
                             QStringLiteral("\nФайл контрольных точек не найден."));

  // The list no longer holds the remembered file's rows, so the next opening reads it again.
  form->reject();
  form->OpenForCheckPoints();
  EXPECT_EQ(List()->topLevelItemCount(), 3);
  EXPECT_EQ(EdFile(), PathToQ(good));
  EXPECT_EQ(FileError(), QString());
}

TEST_F(GetPointFormTest, OkWithoutAChosenPointIsRefusedHoweverAsked) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  const std::string missing = dir.File("gone.chp");
  struct Case {
    const char* what;
    // Points to either the readable file or the missing path, which becomes the remembered file
    // the case starts from.
    const std::string* remembered;
    void (*ask)(GetPointFormTest&);
  };
  // Every case asks for OK with no row chosen, even on an empty list with OK disabled, and expects
  // the same single refusal while the window stays open.
  const Case cases[] = {
      {"Enter on an empty list, OK disabled", &missing,
       [](GetPointFormTest& t) { QTest::keyClick(t.List(), Qt::Key_Return); }},
      {"keypad Enter in the list", &chp,
       [](GetPointFormTest& t) { QTest::keyClick(t.List(), Qt::Key_Enter); }},
      {"Enter in the file field", &chp,
       [](GetPointFormTest& t) { QTest::keyClick(t.Find<QLineEdit>("edFile"), Qt::Key_Return); }},
      {"double click on an empty list", &missing,
       [](GetPointFormTest& t) {
         QTest::mouseClick(t.List()->viewport(), Qt::LeftButton);
         QTest::mouseDClick(t.List()->viewport(), Qt::LeftButton);
       }},
      {"OK clicked with rows but none chosen", &chp,
       [](GetPointFormTest& t) {
         QTest::mouseClick(t.Find<QPushButton>("btnOk"), Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Make destroys the last case's picker first, so each case starts from a fresh one.
    Make(Settings(*c.remembered));
    form->OpenForCheckPoints();
    form->show();
    prompts.messages.clear(); // a missing remembered file has had its say
    c.ask(*this);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс Редактор Маршрутов"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Выберите точку"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(form->isVisible());
    // An empty latitude means no point was taken.
    EXPECT_EQ(form->SelectedLatitude(), "");
  }

  // Once a row is chosen, Enter in the list takes it.
  prompts.messages.clear();
  // The picker left by the last case still lists the readable file. Row 0 is Alpha, stored with
  // R120.
  ClickRow(0);
  QTest::keyClick(List(), Qt::Key_Return);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->SelectedLatitude(), "33° 30,000’ S");
  EXPECT_EQ(form->SelectedRadius(), 120);
}

TEST_F(GetPointFormTest, EscapeAndTheCloseButtonCancelWithoutTakingTheRow) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  Make(Settings(chp));
  form->OpenForCheckPoints();
  form->show();
  ClickRow(1);
  // Escape rejects even with a row chosen, so the selected values stay empty and the radius stays
  // 0.
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->SelectedLatitude(), "");
  EXPECT_EQ(form->SelectedRadius(), 0);

  form->OpenForCheckPoints(); // rows still listed: nothing is read
  form->show();
  EXPECT_EQ(List()->selectedItems().size(), 1); // the earlier choice stays in the list
  // Closing the shown window counts as a rejection, like Escape, and shows no message.
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GetPointFormTest, KmlPointTakenByDoubleClickInAModalShow) {
  const std::string kml = Fixture("places.kml", kKml);
  Make(Settings({}, kml));
  form->OpenForKml();
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(Row(0), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("55° 45,349’ N"),
                                 QStringLiteral("37° 37,037’ E"), QStringLiteral("30")}));
  EXPECT_EQ(Names()[1], QStringLiteral("Депо"));
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(EdFile(), PathToQ(kml));

  // exec runs its own event loop, so the clicks are queued on a zero-delay timer that fires once
  // that loop starts.
  QTimer::singleShot(0, form.get(), [this] {
    const QRect rect = List()->visualItemRect(List()->topLevelItem(1));
    // A real double click: the first click chooses the row.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
  });
  QTimer::singleShot(5000, form.get(), [this] { form->reject(); }); // a hung test fails, not waits
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  // KML gives longitude first: 37.6,55.7 gives 0.7 * 60 = 42,000 minutes north and 0.6 * 60 =
  // 36,000 east.
  EXPECT_EQ(form->SelectedLatitude(), "55° 42,000’ N");
  EXPECT_EQ(form->SelectedLongitude(), "37° 36,000’ E");
  // KML points carry no radius, and the radius shown is 30.
  EXPECT_EQ(form->SelectedRadius(), 30);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GetPointFormTest, UnreadableKmlIsSilentAndKeepsTheRememberedFile) {
  const std::string kml = Fixture("places.kml", kKml);
  Make(Settings({}, kml));
  form->OpenForKml();
  form->show();
  // A KML file cut off mid-element. The picker shows no message, empties the list, disables OK and
  // keeps the earlier file remembered.
  Choose(Fixture("broken.kml", "<kml><Document><Placemark>"));
  EXPECT_EQ(prompts.dialogs.back().filter,
            QStringLiteral("Google Earth KML файл (*.kml);;Google Earth KMZ файл (*.kmz);;Все "
                           "файлы (*)"));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_EQ(form->LastKmlFile(), kml);
  EXPECT_EQ(EdFile(), QString());
  EXPECT_FALSE(OkEnabled());
}

TEST_F(GetPointFormTest, FileThatGivesNoRowsIsNamedInTheWindowWithTheReason) {
  const std::string missingChp = dir.File("gone.chp");
  const std::string missingKml = dir.File("gone.kml");
  const std::string brokenKml = Fixture("broken.kml", "<kml><Document><Placemark>");
  const std::string badWpt = Fixture("bad.wpt", "not a waypoint file\n");
  struct Case {
    const char* what;
    PointFileKind mode;
    const std::string* file;
    bool remembered; // read at the opening rather than chosen in the dialog
    const char* reason;
    bool fileShown; // edFile names the file all the same
  };
  const Case cases[] = {
      {"remembered check-point file gone", PointFileKind::CheckPoint, &missingChp, true,
       "Файл контрольных точек не найден.", false},
      {"chosen KML file gone", PointFileKind::Kml, &missingKml, false, "Файл не найден.", false},
      {"remembered KML file broken", PointFileKind::Kml, &brokenKml, true, "Ошибка в файле KML.",
       false},
      {"chosen waypoint file without its header", PointFileKind::Waypoint, &badWpt, false,
       "Не удалось прочитать файл точек OziExplorer.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only a remembered case puts its file in the ini. A chosen case starts with no remembered
    // file and picks it in the dialog.
    const std::string remembered = c.remembered ? *c.file : std::string();
    // KML mode reads LastKmlFile and the others LastChpFile. Settings writes no waypoint key, so
    // the waypoint case starts with none.
    if (c.mode == PointFileKind::Kml)
      Make(Settings({}, remembered));
    else
      Make(Settings(remembered));
    form->OpenFor(c.mode);
    form->show();
    if (!c.remembered)
      Choose(*c.file);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(FileError(), QStringLiteral("Не удалось прочитать файл: ") + PathToQ(*c.file) +
                               QLatin1Char('\n') + QString::fromUtf8(c.reason));
    // Only the waypoint case keeps the name in the field, as a waypoint file is remembered
    // whatever its reader says.
    EXPECT_EQ(EdFile(), c.fileShown ? PathToQ(*c.file) : QString());
  }
  // A file that reads clears the account.
  Choose(Fixture("good.wpt", kWaypoints));
  EXPECT_EQ(List()->topLevelItemCount(), 1);
  EXPECT_EQ(FileError(), QString());
}

TEST_F(GetPointFormTest, AButtonReachedByKeyboardAnswersEnterItself) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  Make(Settings(chp));
  form->OpenForCheckPoints();
  form->show();
  // Tab order: the list (focused with rows), OK, Cancel, the file field, "...".
  auto* list = List();
  ASSERT_EQ(form->focusWidget(), list);
  // Each Tab moves focus to the next widget in the order above.
  for (const char* name : {"btnOk", "btnCancel", "edFile", "btnOpen"}) {
    test::SendKeyToFocus(form.get(), Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), Find(name)) << name;
  }
  // Return on the focused "..." opens the dialog rather than asking for OK. No name is queued for
  // that dialog.
  test::SendKeyToFocus(form.get(), Qt::Key_Return);
  EXPECT_EQ(prompts.dialogs.size(), 1u); // the open dialog, not "Выберите точку"
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(form->isVisible());

  // Down picks the row below the current one, Enter takes it; Enter on a focused Cancel cancels.
  list->setFocus();
  // The expected latitude is beta's (row 1), so Down moves from row 0 to row 1 even with no row
  // selected.
  test::SendKey(list, Qt::Key_Down);
  test::SendKey(list, Qt::Key_Return);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->SelectedLatitude(), "55° 45,349’ N");
  form->show();
  // Shown again with the row still chosen; Return on the focused Cancel must still reject.
  Find("btnCancel")->setFocus();
  test::SendKeyToFocus(form.get(), Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GetPointFormTest, RememberedFilesAreReadOnceWhileTheirRowsStayListed) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  const std::string kml = Fixture("places.kml", kKml);
  Make(Settings(chp, kml));

  form->OpenForKml();
  EXPECT_EQ(Names().size(), 2);
  // Replacing the file on disk lets the next opening show whether it was read again.
  Fixture("places.kml", kOtherKml);
  form->OpenForKml(); // the same rows: the changed file is not read
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Депо")}));
  EXPECT_TRUE(EdFile().isEmpty());

  form->OpenForCheckPoints();
  EXPECT_EQ(Names().size(), 3);
  EXPECT_EQ(EdFile(), PathToQ(chp));
  form->OpenForKml(); // another mode emptied the list: read anew
  EXPECT_EQ(Names(), QStringList{QStringLiteral("Z")});
  Fixture("points.chp", kOtherCheckPoint);
  form->OpenForCheckPoints();
  // The check-point rows were replaced by KML rows, so the changed check-point file is read and
  // gives only delta.
  EXPECT_EQ(Names(), QStringList{QStringLiteral("delta")});

  // No remembered waypoint file: the rows of the last file stay.
  form->OpenForWaypoints();
  EXPECT_EQ(Names(), QStringList{QStringLiteral("delta")});
  EXPECT_TRUE(EdFile().isEmpty());
  EXPECT_EQ(form->Mode(), PointFileKind::Waypoint);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GetPointFormTest, WaypointFileIsRememberedWhateverItsReaderSays) {
  Make();
  form->OpenForWaypoints();
  form->show();
  const std::string bad = Fixture("notes.wpt", "just some notes\n");
  Choose(bad);
  EXPECT_EQ(prompts.dialogs.back().filter,
            QStringLiteral("Файл точек Ozi Explorer (*.wpt);;Все файлы (*)"));
  // The name is remembered and shown even though the reader failed on its text.
  EXPECT_EQ(form->LastWptFile(), bad);
  EXPECT_EQ(EdFile(), PathToQ(bad));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс Редактор Маршрутов"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_FALSE(OkEnabled());
  // Not loaded, so reopening tries the remembered file again.
  form->OpenForWaypoints();
  // Opening again reads the remembered file again, and its error makes the second message.
  EXPECT_EQ(prompts.messages.size(), 2u);

  const std::string good = Fixture("track.wpt", kWaypoints);
  // A good file replaces the remembered bad one and gives the row Start.
  Choose(good);
  EXPECT_EQ(form->LastWptFile(), good);
  EXPECT_EQ(Row(0), (QStringList{QStringLiteral("Start"), QStringLiteral("55° 45,349’ N"),
                                 QStringLiteral("37° 37,033’ E"), QStringLiteral("30")}));
  EXPECT_TRUE(OkEnabled());
  form->OpenForWaypoints(); // loaded: read once
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(List()->topLevelItemCount(), 1);
}

TEST_F(GetPointFormTest, StoredLayoutIsAppliedOnlyWhenWholeAndReplacedOnlyWhenChanged) {
  struct Case {
    const char* stored;
    QRect geometry; // empty: the designed size is kept
    int columns[3];
    bool rewritten; // at a close without moving: false keeps the stored text as it was
  };
  // Every shown window must fit this area, whatever the stored layout asks for.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A layout reads top, left, width, height, then three column widths: "10,20,600,400" gives x 20,
  // y 10, 600 by 400. A text with six numbers, or an empty one, keeps the designed size and widths
  // 200, 100, 100. Negative or too-small widths give way, so -5,20,30 shows as 200, 50, 50. The
  // text with spaces is applied, and with the window unmoved it is kept word for word.
  const Case cases[] = {
      {"10,20,600,400,0,0,0", {20, 10, 600, 400}, {200, 70, 70}, true},
      {"0,0,100000,100000,210,80,90", {}, {210, 80, 90}, true}, // fitted to the screen
      {"10, 20,600, 400,210,80,90", {20, 10, 600, 400}, {210, 80, 90}, false},
      {"10,20,600,400,-5,20,30", {20, 10, 600, 400}, {200, 50, 50}, true},
      {"10,20,600,400,210,80", {}, {200, 100, 100}, true},
      {"", {}, {200, 100, 100}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Make(Settings({}, {}, c.stored));
    form->OpenForCheckPoints();
    form->show();
    // Only cases with a rectangle check the exact position; all of them must fit the screen.
    if (!c.geometry.isEmpty()) {
      EXPECT_EQ(form->geometry(), c.geometry);
    }
    const QRect shown = form->geometry();
    EXPECT_TRUE(screen.contains(shown.center()));
    EXPECT_LE(shown.width(), screen.width());
    EXPECT_LE(shown.height(), screen.height());
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(List()->columnWidth(column), c.columns[column]) << column;
    form->reject();
    const QRect now = form->geometry();
    // Builds the text in stored order, top before left, from the geometry after closing and the
    // expected column widths.
    const std::string current = std::to_string(now.y()) + "," + std::to_string(now.x()) + "," +
                                std::to_string(now.width()) + "," + std::to_string(now.height()) +
                                "," + std::to_string(c.columns[0]) + "," +
                                std::to_string(c.columns[1]) + "," + std::to_string(c.columns[2]);
    EXPECT_EQ(form->LayoutText(), c.rewritten ? current : std::string(c.stored));
  }
}

TEST_F(GetPointFormTest, LayoutFollowsTheUserAndIsRememberedOnlyAtTheNextShow) {
  Make(Settings({}, {}, "10,20,600,400,210,80,90"));
  form->OpenForKml();
  form->show();
  form->resize(700, 450);
  List()->setColumnWidth(1, 120);
  form->reject();
  // The resize and the new width of column 1 show in the layout text as soon as the window is
  // closed.
  EXPECT_EQ(form->LayoutText(), "10,20,700,450,210,120,90");

  // Shown again and closed unchanged: the new numbers are the remembered ones now.
  form->show();
  form->reject();
  EXPECT_EQ(form->LayoutText(), "10,20,700,450,210,120,90");
  form->show();
  form->move(30, 40);
  const QRect moved = form->geometry(); // the window's frame is outside the stored rectangle
  form->reject();
  EXPECT_EQ(form->LayoutText(),
            std::to_string(moved.y()) + "," + std::to_string(moved.x()) + ",700,450,210,120,90");
}

TEST_F(GetPointFormTest, SettingsWrittenAtTheEndEveryTimeAndOnlyTheirOwnKeys) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  const std::string kml = Fixture("places.kml", kKml);
  const std::string layout = "10,20,600,400,210,80,90";
  Make("[COMMON]\nMainForm=1,2,3\nGetPointForm=" + layout + "\nLastChpFile=" + chp + "\n");
  form->OpenForKml();
  form->show();
  Choose(kml);
  form->reject(); // the window was not moved
  WriteFileBytes(
      ini, "[COMMON]\nMainForm=1,2,3\n"); // what the picker writes does not depend on the file now
  form.reset();
  // The window was not moved, so the stored layout is written back exactly as it was read.
  EXPECT_EQ(Stored("GetPointForm"), layout);
  // The remembered check-point file is written back even though this session only used KML mode.
  EXPECT_EQ(Stored("LastChpFile"), chp);
  EXPECT_EQ(Stored("LastKmlFile"), kml);
  EXPECT_EQ(Stored("MainForm"), "1,2,3");
  EXPECT_NE(test::ReadFileBytes(ini).find("LastWptFile="), std::string::npos); // empty, but written

  // A picker that never got its keys leaves them alone.
  form = std::make_unique<TGetPointForm>(prompts);
  form->StoreSettings = [this](const PickerSettings& keys) { settings.WritePickerSettings(keys); };
  form.reset();
  EXPECT_EQ(Stored("LastChpFile"), chp);
  EXPECT_EQ(Stored("GetPointForm"), layout);

  // A settings file that cannot be read (here: larger than any of ours) is
  // not replaced by the picker's four keys.
  const std::string huge = "[COMMON]\nMainForm=1,2,3\n" + std::string(2 << 20, ';') + "\n";
  Make(Settings(chp));
  // The file is replaced after Make read the keys, so at destruction the picker finds a file it
  // cannot read and leaves it.
  WriteFileBytes(ini, huge);
  form.reset();
  EXPECT_EQ(test::ReadFileBytes(ini), huge);
}

TEST_F(GetPointFormTest, KeysComeFromAndGoBackToTheMainWindowsSettingsOnly) {
  const std::string chp = Fixture("points.chp", kCheckPoints);
  const std::string kml = Fixture("places.kml", kKml);
  const std::string program = dir.File("program") + "/";
  std::filesystem::create_directories(program);
  // The main window's own settings file, under the program folder; it is the only file the
  // picker's keys may reach.
  const std::string programIni = SettingsPath(program);
  WriteFileBytes(programIni, "[COMMON]\nMainForm=1,2,3\nLastChpFile=" + chp + "\n");
  {
    TMainForm main(program, prompts);
    auto picker = std::make_unique<TGetPointForm>(prompts, &main);
    // Links the picker to the main window, whose settings take the picker's keys.
    main.SetPointPicker(picker.get());
    main.show(); // the first show hands the picker its keys
    EXPECT_EQ(picker->LastChpFile(), chp);
    picker->OpenForKml();
    prompts.fileNames.push_back(PathToQ(kml));
    QTest::mouseClick(test::Find<QPushButton>(picker.get(), "btnOpen"), Qt::LeftButton);
    ASSERT_EQ(picker->LastKmlFile(), kml);

    // Alone, with nobody to hand its keys to, a picker writes no file at all.
    {
      TGetPointForm alone(prompts);
      // Given keys but no StoreSettings, this picker writes nothing when it goes out of scope.
      alone.LoadPickerSettings({"1,2,3,4,5,6,7", chp, {}, kml, {}});
      alone.OpenForCheckPoints();
    }
    EXPECT_EQ(IniFile::Load(programIni).Read("COMMON", "LastKmlFile"), "");
    // The fixture's own ini was never written, because this test never calls Make.
    EXPECT_FALSE(std::filesystem::exists(ini));

    picker.reset(); // hands its keys to the main window's settings
    EXPECT_EQ(IniFile::Load(programIni).Read("COMMON", "LastKmlFile"), kml);
    EXPECT_EQ(IniFile::Load(programIni).Read("COMMON", "LastChpFile"), chp);
  }
  // The main window's own end keeps what the picker handed back.
  const IniFile stored = IniFile::Load(programIni);
  EXPECT_EQ(stored.Read("COMMON", "LastKmlFile"), kml);
  // The picker was never shown, and its layout key is stored empty.
  EXPECT_EQ(stored.Read("COMMON", "GetPointForm"), "");
  EXPECT_NE(stored.Read("COMMON", "MainForm"), "1,2,3"); // not a whole layout: replaced
  EXPECT_NE(test::ReadFileBytes(programIni).find("LastWptFile="), std::string::npos);
}

} // namespace
} // namespace kx
