// The announcement dialog and the about window worked from the keyboard, with
// keys as the X server delivers them, and the dialog's stored layout fitted
// to the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "ui/AboutForm.h"
#include "ui/FileEditForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::SendKey;
using test::TempDir;

class DialogKeysTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  // The dialog under test, with its hooks replaced in SetUp so that field errors and the stored
  // layout are recorded instead of shown or saved.
  TFileEditForm dialog{prompts};
  QStringList fieldErrors;
  std::string storedGeometry;

  void SetUp() override {
    dialog.ShowFieldError = [this](QWidget*, const QString& message) { fieldErrors << message; };
    dialog.StoreGeometry = [this](const std::string& text) { storedGeometry = text; };
  }
  template <typename T = QWidget> T* Find(const char* name) { return test::Find<T>(&dialog, name); }
  // Prepares the dialog for a new announcement and waits until it is exposed, so key events reach
  // a visible window.
  void ShowForNewAnnouncement() {
    dialog.PrepareAdd({}, false);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
};

TEST_F(DialogKeysTest, DelayFieldTypesDigitsAndLetsEditingKeysDoTheirWork) {
  struct Press {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text; // nullptr: what the X server sends for the key
  };
  enum class After { Open, Rejected, Accepted };
  struct Case {
    const char* what;
    const char* start;
    int cursor;
    std::vector<Press> presses;
    const char* text; // the field afterwards
    bool focusLeaves; // the field no longer has the focus (Tab)
    After after;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // Each case sets a real file first so Enter can accept, then puts the start text in the delay
  // field, places the caret at `cursor`, and sends the presses to that field.
  const Case cases[] = {
      {"digits type",
       "12",
       2,
       {{Qt::Key_5, none, "5"}, {Qt::Key_0, Qt::KeypadModifier, "0"}},
       "1250",
       false,
       After::Open},
      {"other characters are swallowed",
       "12",
       2,
       {{Qt::Key_A, none, "a"},
        {Qt::Key_Minus, none, "-"},
        {Qt::Key_Space, none, " "},
        {Qt::Key_Period, none, "."}},
       "12",
       false,
       After::Open},
      {"Delete removes the character after the caret",
       "123",
       0,
       {{Qt::Key_Delete, none, nullptr}},
       "23",
       false,
       After::Open},
      {"keypad Delete too",
       "123",
       1,
       {{Qt::Key_Delete, Qt::KeypadModifier, nullptr}},
       "13",
       false,
       After::Open},
      {"Backspace", "123", 3, {{Qt::Key_Backspace, none, nullptr}}, "12", false, After::Open},
      {"Home then Delete",
       "123",
       3,
       {{Qt::Key_Home, none, nullptr}, {Qt::Key_Delete, none, nullptr}},
       "23",
       false,
       After::Open},
      {"Left then Backspace",
       "123",
       3,
       {{Qt::Key_Left, none, nullptr}, {Qt::Key_Backspace, none, nullptr}},
       "13",
       false,
       After::Open},
      {"Ctrl+A then a digit replaces all",
       "123",
       0,
       {{Qt::Key_A, ctrl, "\x01"}, {Qt::Key_7, none, "7"}},
       "7",
       false,
       After::Open},
      {"Ctrl+A, Ctrl+X cuts and Ctrl+V pastes twice",
       "45",
       0,
       {{Qt::Key_A, ctrl, "\x01"},
        {Qt::Key_X, ctrl, "\x18"},
        {Qt::Key_V, ctrl, "\x16"},
        {Qt::Key_V, ctrl, "\x16"}},
       "4545",
       false,
       After::Open},
      {"Ctrl+Z takes back the last typing",
       "12",
       2,
       {{Qt::Key_9, none, "9"}, {Qt::Key_Z, ctrl, "\x1a"}},
       "12",
       false,
       After::Open},
      {"Tab leaves the field", "12", 2, {{Qt::Key_Tab, none, nullptr}}, "12", true, After::Open},
      {"Shift+Tab leaves it backwards",
       "12",
       2,
       {{Qt::Key_Backtab, Qt::ShiftModifier, "\t"}},
       "12",
       true,
       After::Open},
      {"Escape cancels the dialog",
       "12",
       2,
       {{Qt::Key_Escape, none, nullptr}},
       "12",
       false,
       After::Rejected},
      {"Enter accepts it",
       "12",
       2,
       {{Qt::Key_Return, none, nullptr}},
       "12",
       false,
       After::Accepted},
      {"keypad Enter too",
       "12",
       2,
       {{Qt::Key_Enter, Qt::KeypadModifier, nullptr}},
       "12",
       false,
       After::Accepted},
  };
  const std::string mp3 = dir.File("a.mp3");
  test::WriteMp3(mp3);
  // The same dialog is reused: hidden at the end of each case, then prepared and shown again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowForNewAnnouncement();
    Find<QLineEdit>("edFileName")->setText(PathToQ(mp3));
    auto* delay = Find<QLineEdit>("edPlayDelay");
    delay->setText(QString::fromLatin1(c.start));
    delay->setFocus();
    delay->setCursorPosition(c.cursor);
    for (const Press& press : c.presses)
      SendKey(delay, press.key, press.modifiers,
              press.text ? QString::fromLatin1(press.text) : QString());
    EXPECT_EQ(delay->text(), QString::fromLatin1(c.text));
    // Only Tab and Shift+Tab move the focus away from the delay field.
    EXPECT_EQ(dialog.focusWidget() != delay, c.focusLeaves);
    EXPECT_EQ(dialog.isVisible(), c.after == After::Open);
    if (c.after != After::Open) {
      EXPECT_EQ(dialog.result(),
                c.after == After::Accepted ? QDialog::Accepted : QDialog::Rejected);
    }
    if (c.after == After::Accepted) {
      // Accepting stores the field's text "12" as DelayLen 12.
      EXPECT_EQ(dialog.Result().DelayLen, 12);
    }
    dialog.hide();
  }
  // No case raises a field error, since the file is real and no delay exceeds 300000.
  EXPECT_TRUE(fieldErrors.isEmpty());
}

TEST_F(DialogKeysTest, EnterWithABadEntryKeepsTheDialogOpenAndAFocusedButtonAnswersEnterItself) {
  ShowForNewAnnouncement();
  // No file yet: Enter in the delay field asks for one and the dialog stays.
  SendKey(Find("edPlayDelay"), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(fieldErrors, QStringList{QStringLiteral("Файл не найден!")});
  EXPECT_EQ(dialog.focusWidget(), Find("edFileName"));

  // Tab order: the file field, its "..." button, then on down to OK and Cancel.
  SendKey(Find("edFileName"), Qt::Key_Tab);
  EXPECT_EQ(dialog.focusWidget(), Find("btnFileName"));
  // Enter on the focused "..." button opens the file dialog through prompts. The dialog is not
  // accepted, and no second field error is raised.
  SendKey(Find("btnFileName"), Qt::Key_Return);
  EXPECT_EQ(prompts.dialogs.size(), 1u); // the file dialog, not an acceptance
  EXPECT_EQ(fieldErrors.size(), 1);

  Find("btnCancel")->setFocus();
  // Enter on the focused Cancel rejects without validating, so the error count stays 1.
  SendKey(Find("btnCancel"), Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(fieldErrors.size(), 1);
}

TEST_F(DialogKeysTest, StoredLayoutIsFittedToTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  std::string stored;
  // The stored text is y,x,width,height: "10,20,600,300" is shown at x 20, y 10.
  dialog.GeometrySource = [&stored] { return stored; };
  struct Case {
    std::string stored;
    QRect exact; // empty: anywhere on the screen
  };
  // The station announcement's height of 332 overrides the stored one.
  const Case cases[] = {
      {"10,20,600,300", {20, 10, 600, 332}},
      {"0,0,100000,100000", {}},
      {"-5000,90000,600,300", {}},
  };
  // The oversized and off-screen layouts are moved and shrunk until the window's centre is on the
  // screen and its width fits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    stored = c.stored;
    ShowForNewAnnouncement();
    const QRect shown = dialog.geometry();
    if (!c.exact.isEmpty()) {
      EXPECT_EQ(shown, c.exact);
    }
    EXPECT_TRUE(screen.contains(shown.center()));
    EXPECT_LE(shown.width(), screen.width());
    EXPECT_EQ(shown.height(), 332);
    // Escape closes the dialog and hands its shown geometry to StoreGeometry, in the same
    // y,x,width,height order.
    SendKey(&dialog, Qt::Key_Escape);
    // What goes back to the settings is the window as it was shown.
    EXPECT_EQ(storedGeometry, std::to_string(shown.y()) + "," + std::to_string(shown.x()) + "," +
                                  std::to_string(shown.width()) + "," +
                                  std::to_string(shown.height()));
  }
}

TEST_F(DialogKeysTest, AboutWindowClosesWithEnterOrEscape) {
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    TAboutForm about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The key goes to the focused child if there is one, otherwise to the window. Return must
    // accept and Escape reject.
    QWidget* target = about.focusWidget() ? about.focusWidget() : &about;
    SendKey(target, key);
    EXPECT_FALSE(about.isVisible()) << key;
    EXPECT_EQ(about.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
  }
}

} // namespace
} // namespace kx
