#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "app/IniFile.h"
#include "project/ProjectDocument.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Types text as key presses; QTest's own typing knows only ASCII keys.
void TypeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

const char* const kTwoRoutes = "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute>"
                               "<StationsForward><Station/><Station/></StationsForward>"
                               "<StationsReverse><Station/></StationsReverse></Route>"
                               "<Route><NumRoute>8</NumRoute></Route></Project>";

class MainFormTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  std::unique_ptr<TMainForm> form;

  std::string Ini() const { return dir.File("RERurudAzuzad.ini"); }

  void Start(const std::string& settings = {}) {
    if (!settings.empty())
      WriteFileBytes(Ini(), settings);
    form = std::make_unique<TMainForm>(dir.path().string() + "/", prompts);
    form->show();
  }

  // Starts with a project of two routes open.
  std::string StartWithProject(const char* xml = kTwoRoutes) {
    const std::string path = dir.File("p.kxrtp");
    WriteFileBytes(path, xml);
    Start("[COMMON]\nLastProject=" + path + "\n");
    return path;
  }

  template <typename T = QWidget> T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTableWidget* Grid() { return Find<QTableWidget>("RouteList"); }
  QString Cell(int row, int column) {
    QTableWidgetItem* item = Grid()->item(row, column);
    return item ? item->text() : QString();
  }
  bool Enabled(const char* button) { return Find<QToolButton>(button)->isEnabled(); }
  void Click(const char* button) { Find<QToolButton>(button)->click(); }
};

TEST_F(MainFormTest, StartsWithoutSettingsOrProject) {
  Start();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Редактор маршрутов"));
  EXPECT_FALSE(Enabled("tbSaveProject"));
  EXPECT_FALSE(Enabled("tbSaveAsProject"));
  for (const char* name : {"tbAdd", "tbClone", "tbEdit", "tbDelete", "tbCreateProject", "tbOpenProject",
                           "tbFlashExport", "tbAbout"})
    EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Grid()->isEnabled());
  EXPECT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(Find<QToolButton>("tbAdd")->toolTip(), QStringLiteral("Добавить новый маршрут"));
  EXPECT_EQ(Grid()->horizontalHeader()->objectName(), QStringLiteral("HeaderControl1"));
  EXPECT_TRUE(prompts.messages.empty());
  // Route commands without a project do nothing.
  Click("tbAdd");
  Click("tbDelete");
  EXPECT_EQ(Grid()->rowCount(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "gCache"));
}

TEST_F(MainFormTest, ReopensTheLastProjectAndListsItsRoutes) {
  StartWithProject();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("p.kxrtp - Редактор маршрутов"));
  ASSERT_EQ(Grid()->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Центр"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("3"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("8"));
  EXPECT_EQ(Cell(1, 1), QString());
  EXPECT_TRUE(Grid()->isEnabled());
  EXPECT_FALSE(Enabled("tbSaveProject"));
  EXPECT_TRUE(Enabled("tbSaveAsProject"));
  EXPECT_FALSE(form->Project().Modified);
}

TEST_F(MainFormTest, MissingLastProjectIsReportedAndKept) {
  Start("[COMMON]\nLastProject=" + dir.File("gone.kxrtp") + "\n");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Файл проекта не найден"));
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_FALSE(Enabled("tbAdd"));
  form.reset();
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "LastProject"), dir.File("gone.kxrtp"));
}

TEST_F(MainFormTest, TypingIntoTheNumberCellIsFilteredAndStoredAtOnce) {
  StartWithProject();
  Grid()->setFocus();
  Grid()->setCurrentCell(0, 0);
  QTest::keyClick(Grid(), Qt::Key_F2);
  auto* editor = Grid()->findChild<QLineEdit*>(QStringLiteral("RouteNumberEditor"));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  TypeText(editor, QStringLiteral("a1.-234аб"));
  EXPECT_EQ(editor->text(), QStringLiteral("123а"));
  EXPECT_EQ(ChildText(form->Project().CurrentRoute(), "NumRoute"), "123а");
  EXPECT_TRUE(Enabled("tbSaveProject"));
  EXPECT_TRUE(form->Project().Modified);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents(); // the editor commits through a queued call
  EXPECT_EQ(Cell(0, 0), QStringLiteral("123а"));

  // The name cell takes anything; the count cell cannot be edited.
  Grid()->setCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_F2);
  auto* nameEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(nameEditor, nullptr);
  TypeText(nameEditor, QStringLiteral("Кольцо-2."));
  QTest::keyClick(nameEditor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(form->Project().Rows()[1].Name, "Кольцо-2.");
  EXPECT_FALSE(Grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
}

TEST_F(MainFormTest, DeleteAndInsertKeysOutsideEditing) {
  StartWithProject();
  Grid()->setFocus();
  Grid()->setCurrentCell(0, 1);
  QTest::keyClick(Grid(), Qt::Key_Insert);
  ASSERT_EQ(Grid()->rowCount(), 3);
  EXPECT_EQ(Cell(2, 1), QStringLiteral("Копия Центр"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  Grid()->setCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_Delete);
  ASSERT_EQ(Grid()->rowCount(), 2);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Копия Центр"));
  EXPECT_TRUE(Enabled("tbSaveProject"));
}

TEST_F(MainFormTest, EditingANamelessRouteIsRefused) {
  StartWithProject();
  Grid()->setCurrentCell(1, 0);
  const QRect cell = Grid()->visualItemRect(Grid()->item(1, 0));
  // A real double click: a click, then the second press as a double click.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("RERurudAzuzad"));
  EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Введите название маршрута"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
}

TEST_F(MainFormTest, ClosePromptSavesKeepsOrDrops) {
  const std::string path = StartWithProject();
  const std::string before = ReadFileBytes(path);
  Click("tbAdd");
  prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(prompts.questions.back(), QStringLiteral("Проект не сохранен. Сохранить изменения?"));
  prompts.answers = {Answer::No};
  EXPECT_TRUE(form->close());
  EXPECT_EQ(ReadFileBytes(path), before);

  form->show();
  prompts.answers = {Answer::Yes};
  EXPECT_TRUE(form->close());
  EXPECT_NE(ReadFileBytes(path), before);
  EXPECT_FALSE(form->Project().Modified);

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
  EXPECT_EQ(Grid()->rowCount(), 3); // still the first project

  prompts.fileNames = {PathToQ(other)};
  prompts.answers = {Answer::No};
  Click("tbOpenProject");
  ASSERT_EQ(prompts.dialogs.size(), 1u);
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Открыть проект"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("other.kxrtp - Редактор маршрутов"));
  EXPECT_FALSE(Grid()->isEnabled());

  // Without changes nothing is asked.
  prompts.fileNames = {PathToQ(other)};
  Click("tbOpenProject");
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
  EXPECT_EQ(Grid()->rowCount(), 2);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("Маршрут без имени"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("2"));
}

TEST_F(MainFormTest, FailedSaveIsShownAndKeepsTheChanges) {
  const std::string path = StartWithProject();
  Click("tbAdd");
  std::filesystem::remove(path);
  std::filesystem::create_directories(path + "/blocked");
  Click("tbSaveProject");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(Enabled("tbSaveProject"));
  EXPECT_TRUE(form->Project().Modified);
  // The close prompt's Yes with a failing save keeps the window open.
  prompts.answers = {Answer::Yes};
  EXPECT_FALSE(form->close());
}

TEST_F(MainFormTest, StoredLayoutIsAppliedAndWrittenBackOnlyWhenChanged) {
  Start("[COMMON]\nMainForm=10,20,800,600,0,-5,90\n");
  EXPECT_EQ(form->geometry(), QRect(20, 10, 800, 600));
  EXPECT_EQ(Grid()->columnWidth(0), 198);
  EXPECT_EQ(Grid()->columnWidth(1), 68);
  EXPECT_EQ(Grid()->columnWidth(2), 88);
  Grid()->horizontalHeader()->resizeSection(1, 148);
  form.reset();
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "MainForm"), "10,20,800,600,200,150,90");

  // Started again and left as it was: the file is not touched.
  const std::string text = ReadFileBytes(Ini());
  Start();
  form.reset();
  EXPECT_EQ(ReadFileBytes(Ini()), text);
}

TEST_F(MainFormTest, SaveAsKeepsTheCaptionAndRedirectsSaves) {
  StartWithProject();
  const std::string other = dir.File("copy.kxrtp");
  prompts.fileNames = {PathToQ(other)};
  Click("tbSaveAsProject");
  EXPECT_EQ(prompts.dialogs.back().title, QStringLiteral("Сохранить проект как..."));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("p.kxrtp - Редактор маршрутов"));
  form.reset();
  EXPECT_EQ(IniFile::Load(Ini()).Read("COMMON", "LastProject"), other);
}

} // namespace
} // namespace kx
