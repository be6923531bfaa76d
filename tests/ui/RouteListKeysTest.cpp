// The route list and the main window under the keyboard, with keys as X11
// delivers them: Delete, Tab and Escape carry control-character texts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "MainFormFixture.h"
#include "RealKeys.h"
#include "ui/QtText.h"
#include "ui/ToolImages.h"

namespace kx {
namespace {

using test::MainFormTest;
using test::ReadFileBytes;
using test::SendKey;
using test::TypeText;


class RouteListKeys : public MainFormTest {
protected:
  // Opens the cell editor of `column` on the first route.
  QLineEdit* EditCell(int column) {
    // Settling first clears any editor left by an earlier edit, so the findChild after F2 finds
    // the editor F2 opens, not one still waiting for deletion. Throwing when none appears fails
    // the test loudly instead of handing back null.
    Settle();
    Grid()->setFocus();
    SetCurrent(0, column);
    QTest::keyClick(Grid(), Qt::Key_F2);
    auto* editor = Grid()->findChild<QLineEdit*>();
    if (!editor)
      throw std::runtime_error("no cell editor");
    return editor;
  }
  // Runs the queued calls and deletions that follow a closed cell editor.
  static void Settle() {
    QApplication::processEvents();
    // Deferred deletions are sent explicitly, so a closed editor's QLineEdit is really gone before
    // a later findChild looks for it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool Editing() {
    Settle();
    // An open cell editor is a QLineEdit child of the grid, so finding none after settling means
    // editing has ended.
    return Grid()->findChild<QLineEdit*>() != nullptr;
  }
  // Cancels the route editor about to open, keeping its caption.
  static void CancelNextModal(QString& caption) {
    // The click or key that opens the route editor blocks in its modal loop. This zero-delay timer
    // fires inside that loop, once the dialog is up. The caption is captured by reference, so the
    // caller's string must still exist when the timer runs.
    QTimer::singleShot(0, [&caption] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      caption = modal->windowTitle();
      // Clicking Cancel ends the modal loop, so the test resumes right after the call that opened
      // the dialog.
      modal->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
  }
  // Window shortcuts act only in the active window.
  void Activate() {
    // Shortcuts sent to the form only fire once the window is really active, so the test waits for
    // that before going on.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
};

TEST_F(RouteListKeys, EscapeInACellLeavesTheProjectAsItWas) {
  const std::string path = StartWithProject();
  // Saving before any edit gives the byte image to compare with at the end, so the test can check
  // that the discarded edits leave nothing new to write.
  form->SaveProjectClick(); // the file as we write it
  const std::string before = ReadFileBytes(path);

  QLineEdit* name = EditCell(1);
  name->selectAll();
  TypeText(name, QStringLiteral("Zzz"));
  SendKey(name, Qt::Key_Escape);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Центр"));

  QLineEdit* number = EditCell(0);
  number->end(false);
  TypeText(number, QStringLiteral("q"));
  // The number editor takes a letter after digits, as in LetterAfterDigits below, so Escape has a
  // real change to throw away here.
  EXPECT_EQ(number->text(), QStringLiteral("7q"));
  SendKey(number, Qt::Key_Escape);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));

  // Escape must leave the modified flag clear and the save button disabled. A save made afterwards
  // must then write the same bytes as before.
  EXPECT_FALSE(form->Project().IsModified());
  EXPECT_FALSE(Enabled("tbSaveProject"));
  form->SaveProjectClick(); // whatever saves the project next
  EXPECT_EQ(ReadFileBytes(path), before);
}

struct NumberKeyCase {
  const char* label;
  const char* start;
  // With selectionLength 0 no text is selected, and selectionStart only places the caret.
  int selectionStart; // the caret when nothing is selected
  int selectionLength;
  int key;
  const char* text;
  const char* expected;
};

class RouteNumberKeys : public RouteListKeys,
                        public ::testing::WithParamInterface<NumberKeyCase> {};

TEST_P(RouteNumberKeys, JudgeTheTextThatResults) {
  StartWithProject();
  const NumberKeyCase& c = GetParam();
  QLineEdit* editor = EditCell(0);
  ASSERT_NE(editor, nullptr);
  // setText replaces the first route's number before the key, so each case starts from its own
  // text rather than the project's.
  editor->setText(QString::fromUtf8(c.start));
  if (c.selectionLength > 0)
    editor->setSelection(c.selectionStart, c.selectionLength);
  else
    editor->setCursorPosition(c.selectionStart);
  // The key goes with the text the window system gives it. For Delete and Backspace that text is a
  // control character, which the editor must not insert.
  SendKey(editor, c.key, Qt::NoModifier, QString::fromUtf8(c.text));
  EXPECT_EQ(editor->text(), QString::fromUtf8(c.expected));
}

// A few cases traced: in "123" with the caret at 1, Delete removes "2" and leaves "13". A fourth
// digit after "123" is refused, so the text stays "123". A letter is kept after digits ("123q"),
// but dropped before them or into an empty field. A letter typed over selected digits is refused,
// so "12" stays. The label becomes the name of each instance.
INSTANTIATE_TEST_SUITE_P(
    Keys, RouteNumberKeys,
    ::testing::Values(
        NumberKeyCase{"DeleteWithItsX11Text", "123", 1, 0, Qt::Key_Delete, "\x7f", "13"},
        NumberKeyCase{"Backspace", "123а", 4, 0, Qt::Key_Backspace, "\b", "123"},
        NumberKeyCase{"LetterOverSelectedDigits", "12", 0, 2, Qt::Key_unknown, "а", "12"},
        NumberKeyCase{"DigitOverAFullNumber", "123", 0, 3, Qt::Key_5, "5", "5"},
        NumberKeyCase{"DigitInTheMiddle", "12а", 1, 0, Qt::Key_5, "5", "152а"},
        NumberKeyCase{"FourthDigit", "123", 3, 0, Qt::Key_4, "4", "123"},
        NumberKeyCase{"LetterAfterDigits", "123", 3, 0, Qt::Key_Q, "q", "123q"},
        NumberKeyCase{"LetterBeforeDigits", "12", 0, 0, Qt::Key_Q, "q", "12"},
        NumberKeyCase{"LetterIntoEmpty", "", 0, 0, Qt::Key_A, "a", ""},
        NumberKeyCase{"Dot", "12", 2, 0, Qt::Key_Period, ".", "12"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RouteListKeys, PastingIsJudgedLikeTyping) {
  StartWithProject();
  QLineEdit* editor = EditCell(0);
  editor->clear();
  QApplication::clipboard()->setText(QStringLiteral("4x5"));
  // Ctrl+V is sent with its control-character text. "4x5" is refused as a whole and leaves the
  // field empty, while "45б" passes the same rule as typed digits followed by a letter.
  SendKey(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  EXPECT_EQ(editor->text(), QString());
  QApplication::clipboard()->setText(QStringLiteral("45б"));
  SendKey(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  EXPECT_EQ(editor->text(), QStringLiteral("45б"));
}

TEST_F(RouteListKeys, EnterInAnEmptyNumberCellIsDropped) {
  StartWithProject();
  QLineEdit* editor = EditCell(0);
  editor->clear();
  // Return in an empty number cell is ignored. The editor stays open and the route keeps "7"; only
  // after "9" is typed does Return commit and close it.
  SendKey(editor, Qt::Key_Return);
  EXPECT_TRUE(Editing());
  EXPECT_EQ(ChildText(form->Project().CurrentRoute(), "NumRoute"), "7");
  TypeText(editor, QStringLiteral("9"));
  SendKey(editor, Qt::Key_Return);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(ChildText(form->Project().CurrentRoute(), "NumRoute"), "9");
}

TEST_F(RouteListKeys, TheEditCommandJudgesTheOpenEditorsText) {
  StartWithProject();
  QLineEdit* name = EditCell(1);
  name->clear();
  // With the name cleared in the open editor, the Edit command shows one message and opens
  // nothing. The second try shows that the editor's text is committed before the route editor
  // opens, since both its caption and row 0 carry the new name.
  Click("tbEdit");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Введите название маршрута"));

  name = EditCell(1);
  name->setText(QStringLiteral("Новое"));
  QString caption;
  CancelNextModal(caption);
  Click("tbEdit");
  EXPECT_EQ(caption, QStringLiteral("Новое - Редактирование маршрута"));
  EXPECT_EQ(form->Project().Rows()[0].Name, "Новое");
}

TEST_F(RouteListKeys, KeyboardReachesEveryRouteCommand) {
  StartWithProject();
  QStringList menus;
  for (QAction* menu : form->menuBar()->actions())
    menus << menu->text();
  // The menu titles are compared with their & markers, so each menu is reachable by Alt and its
  // letter.
  EXPECT_EQ(menus, (QStringList{QStringLiteral("&Проект"), QStringLiteral("&Правка"),
                                QStringLiteral("&Маршрут"), QStringLiteral("&Вид"),
                                QStringLiteral("&Справка")}));

  Activate();
  Grid()->setFocus();
  SetCurrent(0, 1);
  // These keys go to the window, not the grid, so they depend on its shortcuts and on Activate
  // above. Ctrl+Shift+N adds a third route and makes it current. Ctrl+D then copies route 0 to the
  // end as the fourth.
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(CurrentRow(), 2);
  SetCurrent(0, 1);
  QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(RowCount(), 4);
  EXPECT_EQ(Cell(3, 1), QStringLiteral("Копия Центр"));
  // The copy goes up the list and down again, and stays the current route.
  QTest::keyClick(form.get(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Cell(2, 1), QStringLiteral("Копия Центр"));
  EXPECT_EQ(CurrentRow(), 2);
  QTest::keyClick(form.get(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Cell(3, 1), QStringLiteral("Копия Центр"));
  EXPECT_EQ(CurrentRow(), 3);

  // Enter on a route opens the route editor, as a double click does.
  SetCurrent(0, 1);
  QString caption;
  CancelNextModal(caption);
  // Return goes to the grid itself, not to the window.
  SendKey(Grid(), Qt::Key_Return);
  EXPECT_EQ(caption, QStringLiteral("Центр - Редактирование маршрута"));
}

TEST_F(RouteListKeys, UndoAndRedoKeysReachTheWindowFromTheList) {
  StartWithProject();
  Activate();
  EXPECT_EQ(test::TypeIntoCell(Grid(), 1, 1, QStringLiteral("Новое")), QStringLiteral("Новое"));
  ASSERT_EQ(form->Project().Rows()[1].Name, "Новое");
  SetCurrent(0, 0);
  // Ctrl+Z sent with the grid focused still reaches the window's undo. Undo also makes row 1, the
  // route it changed, current, even though row 0 was current before.
  QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->Project().Rows()[1].Name, "");
  EXPECT_EQ(CurrentRow(), 1); // the route acted on
  // Undoing back to the saved state disables saving again. Both Ctrl+Shift+Z and Ctrl+Y redo the
  // step.
  EXPECT_FALSE(Enabled("tbSaveProject"));
  QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Новое"));
  QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(form->Project().Rows()[1].Name, "Новое");
  EXPECT_TRUE(Enabled("tbSaveProject"));

  // Inside an open cell editor the keys belong to its text.
  QLineEdit* name = EditCell(1);
  name->end(false);
  TypeText(name, QStringLiteral("х"));
  // Inside the editor, Ctrl+Z undoes only the typed letter. The project's name for row 1 stays as
  // it was.
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QStringLiteral("Центр"));
  EXPECT_EQ(form->Project().Rows()[1].Name, "Новое");
}

TEST_F(RouteListKeys, AFailedOpenLeavesTheKeptProjectUsable) {
  StartWithProject();
  // The chosen file does not exist, so the open fails with one message. The project already loaded
  // must stay editable, which the enabled commands and the third row from Add confirm.
  prompts.fileNames = {PathToQ(dir.File("gone.kxrtp"))};
  Click("tbOpenProject");
  ASSERT_EQ(prompts.messages.size(), 1u);
  for (const char* name : {"tbAdd", "tbClone", "tbEdit", "tbDelete", "tbFlashExport"})
    EXPECT_TRUE(Enabled(name)) << name;
  Click("tbAdd");
  EXPECT_EQ(RowCount(), 3);
}

TEST_F(RouteListKeys, AHugeStoredLayoutIsFittedToTheScreen) {
  // The stored layout asks for a 100000-by-100000 window. The stream output reports frame and
  // screen sizes if the frame is not fitted.
  Start("[COMMON]\nMainForm=0,0,100000,100000,100,100,100\n");
  const QRect screen = form->screen()->availableGeometry();
  const QRect frame = form->frameGeometry();
  EXPECT_TRUE(screen.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
      << screen.width() << "x" << screen.height();
}

TEST(ToolImages, TheDesktopThemeIsUsedWhenItHasThePicture) {
  ToolImage(0); // chooses a theme when the desktop names none
  // The check follows the call above, so it sees whatever theme ToolImage chose. Without a theme
  // that has the picture, the test is skipped.
  if (!QIcon::hasThemeIcon(QStringLiteral("document-open")))
    GTEST_SKIP() << "no icon theme with document-open is installed";
  EXPECT_EQ(ToolImage(1).name(), QStringLiteral("document-open"));
  EXPECT_EQ(ToolImage(4).name(), QStringLiteral("list-add"));
}

TEST(ToolImages, EveryCommandHasAPictureOfItsOwn) {
  std::vector<QImage> images;
  for (int i = 0; i < kToolImageCount; ++i)
    images.push_back(ToolImage(i).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
  for (int i = 0; i < kToolImageCount; ++i)
    for (int j = i + 1; j < kToolImageCount; ++j)
      EXPECT_NE(images[static_cast<std::size_t>(i)], images[static_cast<std::size_t>(j)])
          << i << " and " << j;
}

} // namespace
} // namespace kx
