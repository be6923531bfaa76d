/*
 * Drives the main window through its buttons, keys, menu actions and fake prompts, then checks the
 * route list, the caption, the project's state and the files written. Answers and file names are
 * queued in prompts before the click that asks for them. Tests that check the written settings
 * reset form first, because the settings are written when the window is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "FakePrompts.h"
#include "MainFormFixture.h"
#include "TestSupport.h"
#include "app/IniFile.h"
#include "project/ProjectDocument.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::MainFormTest;
using test::ReadFileBytes;
using test::TempDir;
using test::TypeText;
using test::WriteFileBytes;

TEST_F(MainFormTest, StartsWithoutSettingsOrProject) {
  Start();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Редактор маршрутов"));
  EXPECT_FALSE(Enabled("tbSaveProject"));
  EXPECT_FALSE(Enabled("tbSaveAsProject"));
  for (const char* name :
       {"tbAdd", "tbClone", "tbEdit", "tbDelete", "tbCreateProject", "tbOpenProject", "tbAbout"})
    EXPECT_TRUE(Enabled(name)) << name;
  // No project: nothing to export, and an empty route list must never
  // overwrite an earlier export.
  EXPECT_FALSE(Enabled("tbFlashExport"));
  EXPECT_FALSE(Find<QAction>("FlashExport")->isEnabled());
  EXPECT_FALSE(Grid()->isEnabled());
  // Even without a project the grid shows one row, and the grid is disabled.
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(Find<QToolButton>("tbAdd")->toolTip(), QStringLiteral("Добавить новый маршрут"));
  EXPECT_EQ(Grid()->horizontalHeader()->objectName(), QStringLiteral("HeaderControl1"));
  EXPECT_TRUE(prompts.messages.empty());
  // Route commands without a project do nothing.
  Click("tbAdd");
  Click("tbDelete");
  EXPECT_EQ(RowCount(), 1);
  // Starting the window makes the gCache folder inside the program folder.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "gCache"));
}

TEST_F(MainFormTest, ReopensTheLastProjectAndListsItsRoutes) {
  StartWithProject();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("p.kxrtp - Редактор маршрутов"));
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Центр"));
  // Route 7's count is 3, from two forward stations and one reverse station.
  EXPECT_EQ(Cell(0, 2), QStringLiteral("3"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("8"));
  EXPECT_EQ(Cell(1, 1), QString());
  EXPECT_TRUE(Grid()->isEnabled());
  // A freshly opened project has nothing to save, but Save As is still offered.
  EXPECT_FALSE(Enabled("tbSaveProject"));
  EXPECT_TRUE(Enabled("tbSaveAsProject"));
  EXPECT_FALSE(form->Project().IsModified());
}

TEST_F(MainFormTest, MissingLastProjectIsReportedAndKept) {
  Start("[COMMON]\nLastProject=" + dir.File("gone.kxrtp") + "\n");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Файл проекта не найден"));
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  // After the failed open, route commands and export stay off.
  EXPECT_FALSE(Enabled("tbAdd"));
  EXPECT_FALSE(Enabled("tbFlashExport"));
  // Destroying the window writes the settings, and the missing path is kept rather than cleared.
  form.reset();
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "LastProject"), dir.File("gone.kxrtp"));
}

TEST_F(MainFormTest, TypingIntoTheNumberCellIsFilteredAndStoredOnCommit) {
  StartWithProject();
  Grid()->setFocus();
  SetCurrent(0, 0);
  QTest::keyClick(Grid(), Qt::Key_F2);
  auto* editor = Grid()->findChild<QLineEdit*>(QStringLiteral("RouteNumberEditor"));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  // Input is filtered as it is typed. From "a1.-234аб" only "123а" is left: the leading letter,
  // the punctuation and the second trailing letter are dropped.
  TypeText(editor, QStringLiteral("a1.-234аб"));
  EXPECT_EQ(editor->text(), QStringLiteral("123а"));
  EXPECT_FALSE(form->Project().IsModified()); // nothing is stored before the edit is committed
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents(); // the editor commits through a queued call
  EXPECT_EQ(Cell(0, 0), QStringLiteral("123а"));
  EXPECT_EQ(ChildText(form->Project().CurrentRoute(), "NumRoute"), "123а");
  EXPECT_TRUE(Enabled("tbSaveProject"));
  EXPECT_TRUE(form->Project().IsModified());

  // The name cell takes anything; the count cell cannot be edited.
  SetCurrent(1, 1);
  QTest::keyClick(Grid(), Qt::Key_F2);
  // The name editor is taken as the widget that holds the focus after F2.
  auto* nameEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(nameEditor, nullptr);
  TypeText(nameEditor, QStringLiteral("Кольцо-2."));
  QTest::keyClick(nameEditor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(form->Project().Rows()[1].Name, "Кольцо-2.");
  // The count column never offers an editor.
  EXPECT_FALSE(Index(0, 2).flags() & Qt::ItemIsEditable);
}

TEST_F(MainFormTest, DeleteAndInsertKeysOutsideEditing) {
  StartWithProject();
  Grid()->setFocus();
  SetCurrent(0, 1);
  // Insert clones the current route, appends it as row 2 with a copy name, and makes the copy
  // current.
  QTest::keyClick(Grid(), Qt::Key_Insert);
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(Cell(2, 1), QStringLiteral("Копия Центр"));
  EXPECT_EQ(CurrentRow(), 2); // the copy
  SetCurrent(1, 1);
  // Delete from the numeric keypad, with the text X11 gives it.
  QKeyEvent keypadDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::KeypadModifier,
                         QStringLiteral("\x7f"));
  // Sent directly so that the keypad modifier and the DEL character reach the grid as X11 delivers
  // them.
  QApplication::sendEvent(Grid(), &keypadDelete);
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Копия Центр"));
  EXPECT_EQ(CurrentRow(), 1); // the row after the deleted one
  EXPECT_TRUE(Enabled("tbSaveProject"));
}

TEST_F(MainFormTest, EditMenuUndoesAndRedoesTheRouteCommands) {
  StartWithProject();
  auto* undo = Find<QAction>("EditUndo");
  auto* redo = Find<QAction>("EditRedo");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));

  SetCurrent(1, 1);
  Click("tbClone"); // a copy of the nameless route 8, as row 2
  SetCurrent(0, 1);
  Click("tbDelete");
  ASSERT_EQ(RowCount(), 2);
  // The undo text names the last step and that route's number.
  EXPECT_EQ(undo->text(), QStringLiteral("Отменить Удаление маршрута 7"));

  undo->trigger();
  // Undoing the delete puts route 7 back at its old row 0 and makes it current.
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Центр"));
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_EQ(redo->text(), QStringLiteral("Повторить Удаление маршрута 7"));
  EXPECT_EQ(undo->text(), QStringLiteral("Отменить Копирование маршрута 8"));
  // The second undo drops the copy and returns to the file's own rows, so the project counts as
  // unmodified.
  undo->trigger();
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(CurrentRow(), 1);
  // Back at the state of the file: nothing to save, nothing to ask.
  EXPECT_FALSE(Enabled("tbSaveProject"));
  EXPECT_FALSE(Find<QAction>("SaveProject")->isEnabled());
  EXPECT_FALSE(form->Project().IsModified());
  EXPECT_FALSE(undo->isEnabled());

  // Redo replays both steps in order: the copy of 8 is made, then 7 is deleted. That leaves the
  // nameless 8 and its copy, whose name is only the prefix.
  redo->trigger();
  redo->trigger();
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(0, 1), QString());
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Копия "));
  EXPECT_TRUE(Enabled("tbSaveProject"));
  // With every step redone, redo has nothing left.
  EXPECT_FALSE(redo->isEnabled());
}

// Opens the route editor on the current route, makes it a ring route with a
// valid zone for its first station and saves.
void SaveRouteEditorAsRing(TMainForm& form) {
  // Queued at zero delay so that it runs inside the modal loop that EditRouteClick enters. Without
  // the queue the test would block in that loop.
  QTimer::singleShot(0, [] {
    QWidget* editor = QApplication::activeModalWidget();
    ASSERT_NE(editor, nullptr);
    // A radius of 40 gives the first station a valid zone, which lets the editor save.
    test::Find<QLineEdit>(editor, "edRadiusFwd")->setText(QStringLiteral("40"));
    test::Find<QRadioButton>(editor, "rbRingRoute")->click();
    test::Find<QPushButton>(editor, "btnOk")->click();
    if (QApplication::activeModalWidget() == editor)
      editor->close(); // refused: the test fails below, it must not hang
  });
  form.EditRouteClick();
}

TEST_F(MainFormTest, RouteEditorSaveIsOneStepThatUndoRestores) {
  StartWithProject();
  // Snapshot of the whole document, so that undo can be checked byte for byte and not only through
  // the list.
  const std::string before = SerializeDocument(form->Project().Document());
  SetCurrent(0, 1);
  SaveRouteEditorAsRing(*form);
  // Type "2" is what the ring route choice leaves in the route.
  ASSERT_EQ(ChildText(form->Project().CurrentRoute(), "Type"), "2");
  const std::string after = SerializeDocument(form->Project().Document());
  auto* undo = Find<QAction>("EditUndo");
  EXPECT_EQ(undo->text(), QStringLiteral("Отменить Изменение маршрута 7"));
  undo->trigger();
  // Undo restores the serialized document exactly, and the file's unmodified state with it.
  EXPECT_EQ(SerializeDocument(form->Project().Document()), before);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Центр"));
  EXPECT_FALSE(Enabled("tbSaveProject"));
  Find<QAction>("EditRedo")->trigger();
  EXPECT_EQ(SerializeDocument(form->Project().Document()), after);
}

TEST_F(MainFormTest, OneCommandChangesItsRowsWithoutResettingTheList) {
  StartWithProject();
  QApplication::setActiveWindow(form.get()); // cell editors take the focus
  QAbstractItemModel* model = Grid()->model();
  QStringList changes;
  // Every model signal is logged, so the test sees that each command touches only its own rows.
  QObject::connect(model, &QAbstractItemModel::modelReset,
                   [&] { changes << QStringLiteral("reset"); });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first) {
    changes << QStringLiteral("inserted %1").arg(first);
  });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first) {
    changes << QStringLiteral("removed %1").arg(first);
  });
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from) {
    changes << QStringLiteral("changed %1").arg(from.row());
  });

  SetCurrent(0, 1);
  // Add appends row 2 and Delete removes row 1. The typed number and the editor save each change
  // row 0.
  Click("tbAdd");
  SetCurrent(1, 1);
  Click("tbDelete");
  EXPECT_EQ(test::TypeIntoCell(Grid(), 0, 0, QStringLiteral("5")), QStringLiteral("5"));
  SaveRouteEditorAsRing(*form);
  // Four commands give four row-level changes and no reset.
  EXPECT_EQ(changes, (QStringList{QStringLiteral("inserted 2"), QStringLiteral("removed 1"),
                                  QStringLiteral("changed 0"), QStringLiteral("changed 0")}));
  // The list shows the project's rows, whatever was typed into the cells.
  for (int row = 0; row < RowCount(); ++row)
    EXPECT_EQ(Cell(row, 1), ToQ(form->Project().Rows()[static_cast<std::size_t>(row)].Name));
  EXPECT_EQ(Cell(0, 0), QStringLiteral("5"));
  // Another project is the one reset.
  Click("tbSaveProject");
  prompts.fileNames = {PathToQ(form->Project().FileName())};
  Click("tbOpenProject");
  // Opening a project resets the model, even when it is the same file.
  EXPECT_EQ(changes.back(), QStringLiteral("reset"));
}

TEST_F(MainFormTest, EditingANamelessRouteIsRefused) {
  StartWithProject();
  SetCurrent(1, 0);
  const QRect cell = Grid()->visualRect(Index(1, 0));
  // A real double click: a click, then the second press as a double click.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  // A double click on route 8, which has no name, refuses to open the editor and shows one
  // message.
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("RERurudAzuzad"));
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Введите название маршрута"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
}

TEST_F(MainFormTest, ClosePromptSavesKeepsOrDrops) {
  const std::string path = StartWithProject();
  const std::string before = ReadFileBytes(path);
  Click("tbAdd");
  // Cancel keeps the window open, and the question asked is the unsaved-project one.
  prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(prompts.questions.back(), QStringLiteral("Проект не сохранен. Сохранить изменения?"));
  prompts.answers = {Answer::No};
  // No closes the window without writing the file.
  EXPECT_TRUE(form->close());
  EXPECT_EQ(ReadFileBytes(path), before);

  // Shown again, the window still holds the added route in memory, so Yes saves it and the file
  // changes.
  form->show();
  prompts.answers = {Answer::Yes};
  EXPECT_TRUE(form->close());
  EXPECT_NE(ReadFileBytes(path), before);
  EXPECT_FALSE(form->Project().IsModified());

  // Nothing changed: no question.
  const std::size_t asked = prompts.questions.size();
  form->show();
  EXPECT_TRUE(form->close());
  EXPECT_EQ(prompts.questions.size(), asked);
}

TEST_F(MainFormTest, OpeningAnotherProjectAsksAboutUnsavedChanges) {
  StartWithProject();
  const std::string other = dir.File("other.kxrtp");
  WriteFileBytes(other, "<Project/>");
  Click("tbAdd");
  prompts.answers = {Answer::Cancel};
  Click("tbOpenProject"); // asked first: Cancel stops before any dialog
  EXPECT_EQ(prompts.questions.size(), 1u);
  EXPECT_TRUE(prompts.dialogs.empty());
  EXPECT_EQ(RowCount(), 3); // still the first project

  prompts.fileNames = {PathToQ(other)};
  prompts.answers = {Answer::No};
  Click("tbOpenProject");
  // With No, the open dialog appears and the other file is opened.
  ASSERT_EQ(prompts.dialogs.size(), 1u);
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Открыть проект"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("other.kxrtp - Редактор маршрутов"));
  // The opened project has no routes, and its grid is disabled.
  EXPECT_FALSE(Grid()->isEnabled());

  // Without changes nothing is asked.
  prompts.fileNames = {PathToQ(other)};
  Click("tbOpenProject");
  // The count stays at two: the unmodified project is opened again without a question.
  EXPECT_EQ(prompts.questions.size(), 2u);
}

TEST_F(MainFormTest, NewProjectIsCreatedWhereTheUserSays) {
  Start();
  const std::string path = dir.File("new.kxrtp");
  prompts.fileNames = {PathToQ(path)};
  Click("tbCreateProject");
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Создать новый проект"));
  EXPECT_EQ(prompts.dialogs.back().defaultSuffix, QStringLiteral("kxrtp"));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("new.kxrtp - Редактор маршрутов"));
  Click("tbAdd");
  Click("tbAdd");
  // The new project starts empty, so two adds make two rows. The second row has the new-route
  // name, and its count column shows 2.
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Маршрут без имени"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("2"));
}

TEST_F(MainFormTest, FailedSaveIsShownAndKeepsTheChanges) {
  const std::string path = StartWithProject();
  Click("tbAdd");
  // The project file is replaced by a folder holding another folder, so saving to that path fails.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path + "/blocked");
  Click("tbSaveProject");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(Enabled("tbSaveProject"));
  EXPECT_TRUE(form->Project().IsModified());
  // The close prompt's Yes with a failing save keeps the window open.
  prompts.answers = {Answer::Yes};
  EXPECT_FALSE(form->close());
}

TEST_F(MainFormTest, StoredLayoutIsAppliedAndWrittenBackOnlyWhenChanged) {
  // The fields are read as y 10, x 20, width 700 and height 500, then three column widths. The
  // stored 0 and -5 come out as 198 and 68.
  Start("[COMMON]\nMainForm=10,20,700,500,0,-5,90\n");
  EXPECT_EQ(form->geometry(), QRect(20, 10, 700, 500));
  EXPECT_EQ(Grid()->columnWidth(0), 198);
  EXPECT_EQ(Grid()->columnWidth(1), 68);
  // The last column fills the rest of the window; its stored width is kept.
  EXPECT_GT(Grid()->columnWidth(2), 88);
  Grid()->horizontalHeader()->resizeSection(1, 148);
  form.reset();
  // Widths are written two more than the grid reports: 198 and 148 come back as 200 and 150. The
  // last column's stored 90 is kept.
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "MainForm"), "10,20,700,500,200,150,90");

  // Started again and left as it was: the file is not touched.
  const std::string text = ReadFileBytes(Ini());
  Start();
  form.reset();
  // The file stays byte-identical, because an unchanged layout is not rewritten.
  EXPECT_EQ(ReadFileBytes(Ini()), text);
}

TEST_F(MainFormTest, SaveAsNamesTheNewFileInTheCaptionAndRedirectsSaves) {
  StartWithProject();
  const std::string other = dir.File("copy.kxrtp");
  prompts.fileNames = {PathToQ(other)};
  Click("tbSaveAsProject");
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Сохранить проект как..."));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("copy.kxrtp - Редактор маршрутов"));
  form.reset();
  // Save As also makes the new file the last project.
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "LastProject"), other);
}

TEST_F(MainFormTest, SettingsThatCannotBeReadArePassedOverInSilence) {
  std::filesystem::create_directory(Ini()); // a folder in the settings file's place
  Start();
  EXPECT_TRUE(prompts.messages.empty());
  Click("tbAdd");
  form.reset(); // writing the settings at the end must not bring the program down
  EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

TEST_F(MainFormTest, FileOnTheCommandLineIsOpenedInsteadOfTheLastProject) {
  const std::string last = dir.File("last.kxrtp");
  const std::string named = dir.File("named.kxrtp");
  WriteFileBytes(last, test::kTwoRoutes);
  WriteFileBytes(named, "<Project/>");
  WriteFileBytes(Ini(), "[COMMON]\nLastProject=" + last + "\n");
  form = std::make_unique<TMainForm>(dir.path().string() + "/", prompts);
  // Set before show, the start file wins over LastProject, and nothing is said about the last
  // project.
  form->SetStartFile(named);
  form->show();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("named.kxrtp - Редактор маршрутов"));
  EXPECT_TRUE(prompts.messages.empty());
  form.reset();
  // The opened start file becomes the last project.
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "LastProject"), named);
}

TEST_F(MainFormTest, HandedFileIsOpenedAsOpenDoesAfterItsDialog) {
  StartWithProject();
  const std::string other = dir.File("other.kxrtp");
  WriteFileBytes(other, "<Project/>");
  Click("tbAdd");
  prompts.answers = {Answer::Cancel};
  // HandOver keeps Open's order: the unsaved question comes first, and Cancel keeps everything
  // without a file dialog.
  form->HandOver(other);
  EXPECT_EQ(prompts.questions,
            std::vector<QString>{QStringLiteral("Проект не сохранен. Сохранить изменения?")});
  EXPECT_EQ(RowCount(), 3); // kept
  EXPECT_TRUE(prompts.dialogs.empty());

  prompts.answers = {Answer::No};
  // With No, the handed file is opened.
  form->HandOver(other);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("other.kxrtp - Редактор маршрутов"));

  // With no file the window only comes to the front.
  form->showMinimized();
  // An empty path opens nothing and asks nothing; it only restores and raises the window.
  form->HandOver("");
  EXPECT_FALSE(form->isMinimized());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("other.kxrtp - Редактор маршрутов"));
  EXPECT_EQ(prompts.questions.size(), 2u);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainFormTest, HandedFileWaitsUntilTheModalWindowCloses) {
  StartWithProject();
  const std::string other = dir.File("other.kxrtp");
  WriteFileBytes(other, "<Project/>");
  // Stands for the route editor, whose route must not vanish under it.
  QDialog editor(form.get());
  editor.setModal(true);
  editor.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &editor);
  // While a modal window is up, the handed file is held back, so after 300 ms the caption still
  // names the first project.
  form->HandOver(other);
  QTest::qWait(300);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("p.kxrtp - Редактор маршрутов"));
  editor.close();
  // Once the modal window closes, the held file opens within two seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form->windowTitle() == QStringLiteral("other.kxrtp - Редактор маршрутов"); },
      2000));
}

} // namespace
} // namespace kx
