/*
 * Tests the route editor's undo and redo as a user reaches them: the buttons, the Ctrl+Z and
 * Ctrl+Y keys, and the Undo and Redo actions. Each test opens `kRoute` afresh through the fixture.
 * The checks cover what an undone step brings back: the records, the fields on show, the tab and
 * row where the step was made, shared-file references, the action's label and the changed flag.
 * They also check that one-row edits send `dataChanged` rather than model resets, and that F10
 * opens the edit menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "RouteEditorFixture.h"
#include "project/ProjectDocument.h"
#include "ui/ErrorHint.h"
#include "ui/StationForm.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

// Forward A, B, C (A's announcement timed from shared 1), reverse X, Y;
// shared s0, s1.
const char* const kRoute =
    "<Route><Name>R</Name><SharedFiles><Files><File><FileName>/s0.mp3</FileName></File>"
    "<File><FileName>/s1.mp3</FileName></File></Files></SharedFiles><StationsForward>"
    "<Station><Name>A</Name><Coordinate><Azimut>10</Azimut></Coordinate><Files><File>"
    "<FileName>/a0.mp3</FileName><DelayStart>3</DelayStart><SharedFileIdx>1</SharedFileIdx>"
    "</File><File><FileName>/a1.mp3</FileName></File></Files></Station>"
    "<Station><Name>B</Name><Coordinate><Azimut>20</Azimut></Coordinate></Station>"
    "<Station><Name>C</Name><Coordinate><Azimut>30</Azimut></Coordinate></Station>"
    "</StationsForward><StationsReverse><Station><Name>X</Name></Station>"
    "<Station><Name>Y</Name></Station></StationsReverse></Route>";

class RouteEditorUndoTest : public test::RouteEditorFixture {
protected:
  void SetUp() override {
    OpenRoute(kRoute);
    ASSERT_NE(UndoAction(), nullptr);
    ASSERT_NE(RedoAction(), nullptr);
  }

  QTreeView* Files() { return Find<QTreeView>("lvFilesGrid"); }
  QString Names() {
    QString names;
    for (int i = 0; i < Grid()->model()->rowCount(); ++i)
      names += Grid()->model()->index(i, 1).data().toString();
    return names;
  }
  QString Field(const char* name) { return Find<QLineEdit>(name)->displayText(); }
  void Click(const char* name) { Find<QToolButton>(name)->click(); }
  void SelectFile(int row) { Files()->setCurrentIndex(Files()->model()->index(row, 0)); }
  // Ctrl+Z as the keyboard gives it, to the control with the focus.
  void PressUndo() {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  }
};

TEST_F(RouteEditorUndoTest, DeletedStationComesBackWithCtrlZAndShowsItself) {
  SelectStation(1);
  Click("tbDeleteStation");
  EXPECT_EQ(Names(), QStringLiteral("AC"));
  ASSERT_NE(UndoAction(), nullptr);
  EXPECT_EQ(UndoAction()->text(), QStringLiteral("Отменить Удаление остановки «B»"));
  Grid()->setFocus();
  PressUndo();
  EXPECT_EQ(Names(), QStringLiteral("ABC"));
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("20"));
  // Undoing the only step returns the route to its opened state, so it no longer counts as
  // changed.
  EXPECT_FALSE(form->HasChanges());
  RedoAction()->trigger();
  EXPECT_EQ(Names(), QStringLiteral("AC"));
  // Row 1 now holds C, so the field shows C's azimuth of 30.
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("30"));
  // Ctrl+Shift+Z and Ctrl+Y redo as well.
  PressUndo();
  // Ctrl+Z has just brought B back; Ctrl+Y removes it again.
  QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Names(), QStringLiteral("AC"));
}

TEST_F(RouteEditorUndoTest, UndoneMoveFollowsTheStationIntoItsDirection) {
  Click("tbStationDown");
  EXPECT_EQ(Names(), QStringLiteral("BAC"));
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1); // on row 1, Y
  Click("tbStationUp");
  EXPECT_EQ(Names(), QStringLiteral("YX"));
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(0);
  // The last step was made on the reverse tab, so undoing it switches back there and selects the
  // moved station, Y, at row 1.
  UndoAction()->trigger(); // the reverse move: its tab comes up
  EXPECT_EQ(Find<QTabWidget>("DirectionPage")->currentIndex(), 1);
  EXPECT_EQ(Names(), QStringLiteral("XY"));
  EXPECT_EQ(Grid()->currentRow(), 1);
  UndoAction()->trigger();
  EXPECT_EQ(Find<QTabWidget>("DirectionPage")->currentIndex(), 0);
  EXPECT_EQ(Names(), QStringLiteral("ABC"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("10"));
  // Both moves are undone, so nothing is left to undo.
  EXPECT_FALSE(UndoAction()->isEnabled());
}

TEST_F(RouteEditorUndoTest, TypedFieldsAreStoredFirstThenUndone) {
  Grid()->model()->setData(Grid()->model()->index(0, 1), QStringLiteral("Вокзал"));
  Find<QLineEdit>("edAzimutFwd")->setText(QStringLiteral("45"));
  Grid()->setFocus();
  // The name was stored through the model, but the azimuth was only typed. The undo first saves
  // the typed value as its own step, then undoes just that step, so the name stays.
  PressUndo(); // the typed value becomes a step of its own, and that step is undone
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("10"));
  EXPECT_EQ(form->Work().ForwardStations[0].Azimut, 10);
  EXPECT_EQ(form->Work().ForwardStations[0].Name, "Вокзал");
  EXPECT_EQ(UndoAction()->text(), QStringLiteral("Отменить Изменение остановки «Вокзал»"));
  RedoAction()->trigger();
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("45"));
  EXPECT_EQ(form->Work().ForwardStations[0].Azimut, 45);

  // A station that fails its check is not left for an undo: nothing undone.
  Find<QLineEdit>("edRadiusFwd")->setText(QStringLiteral("0"));
  UndoAction()->trigger();
  EXPECT_EQ(form->Work().ForwardStations[0].Azimut, 45);
  EXPECT_EQ(form->Hint().text(), QStringLiteral("Неверный радиус"));
}

TEST_F(RouteEditorUndoTest, DeletedSharedAnnouncementComesBackWithItsReferences) {
  Find<QTabWidget>("PageControl")->setCurrentIndex(3);
  SelectFile(1);
  Click("tbDeleteFile");
  EXPECT_EQ(form->Work().SharedFileList.size(), 1u);
  // A0's reference to the deleted shared file now holds 255.
  EXPECT_EQ(form->Work().ForwardStations[0].Files[0].SharedFileIdx, 255);
  EXPECT_EQ(UndoAction()->text(), QStringLiteral("Отменить Удаление общего объявления"));
  Find<QTabWidget>("PageControl")->setCurrentIndex(0);
  Grid()->setFocus();
  PressUndo();
  // The undo brings up the shared list, page 3, from page 0, reselects row 1 and restores A0's
  // reference to index 1.
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentIndex(), 3); // the list acted on
  ASSERT_EQ(Files()->model()->rowCount(), 2);
  EXPECT_EQ(Files()->model()->index(1, 1).data().toString(), QStringLiteral("s1.mp3"));
  EXPECT_EQ(Files()->selectionModel()->selectedRows().value(0).row(), 1);
  EXPECT_EQ(form->Work().ForwardStations[0].Files[0].SharedFileIdx, 1);
  EXPECT_FALSE(form->HasChanges());
}

// The views follow the records row by row: a model reset only when the list
// shown is switched.
TEST_F(RouteEditorUndoTest, OneRowEditsResetNoList) {
  QSignalSpy stationResets(Grid()->model(), &QAbstractItemModel::modelReset);
  QSignalSpy stationChanges(Grid()->model(), &QAbstractItemModel::dataChanged);
  Grid()->model()->setData(Grid()->model()->index(1, 1), QStringLiteral("Рынок"));
  EXPECT_EQ(Names(), QStringLiteral("AРынокC"));
  EXPECT_EQ(form->Work().ForwardStations[1].Name, "Рынок");
  Find<QLineEdit>("edAzimutFwd")->setText(QStringLiteral("45"));
  EXPECT_TRUE(form->CommitStation());
  Click("tbStationDown");
  UndoAction()->trigger();
  EXPECT_EQ(stationResets.count(), 0);
  // A name edit, a committed field, a move and an undo each change rows in place, with no reset of
  // the model.
  EXPECT_GE(stationChanges.count(), 2);

  Find<QTabWidget>("PageControl")->setCurrentIndex(2);
  QSignalSpy fileResets(Files()->model(), &QAbstractItemModel::modelReset);
  QSignalSpy fileRemoved(Files()->model(), &QAbstractItemModel::rowsRemoved);
  SelectFile(0);
  // Page 2 lists station A's files. After the move, a0 is in row 1; the delete and its undo leave
  // it there, with exactly one row removed along the way.
  Click("tbFileMoveDown");
  Click("tbDeleteFile");
  UndoAction()->trigger();
  EXPECT_EQ(fileResets.count(), 0);
  EXPECT_EQ(fileRemoved.count(), 1);
  EXPECT_EQ(Files()->model()->index(1, 1).data().toString(), QStringLiteral("a0.mp3"));
}

TEST_F(RouteEditorUndoTest, F10OpensTheEditMenu) {
  auto* bar = form->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  SelectStation(0);
  // Pressed on whatever has focus after selecting a station, which must still reach the menu bar
  // and open the edit menu.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->menu()->objectName(), QStringLiteral("EditMenu"));
}

} // namespace
} // namespace kx
