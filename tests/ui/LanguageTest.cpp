// The windows' language: chosen from the settings and the system locale,
// and the main window built in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QTranslator>

#include "MainFormFixture.h"
#include "app/AppSettings.h"
#include "ui/QtTranslations.h"

namespace kx {
namespace {

TEST(Language, SettingDecidesAndOtherwiseTheSystemLocale) {
  struct Case {
    const char* setting;
    QLocale system;
    UiLanguage expected;
  };
  const Case cases[] = {
      {"", QLocale(QLocale::English, QLocale::UnitedStates), UiLanguage::English},
      {"", QLocale(QLocale::English, QLocale::UnitedKingdom), UiLanguage::English},
      {"", QLocale(QLocale::Russian, QLocale::Russia), UiLanguage::Russian},
      {"", QLocale(QLocale::German, QLocale::Germany), UiLanguage::Russian},
      {"", QLocale::c(), UiLanguage::Russian}, // C/POSIX: the program's own language
      {"en", QLocale(QLocale::Russian, QLocale::Russia), UiLanguage::English},
      {" EN ", QLocale::c(), UiLanguage::English},
      {"ru", QLocale(QLocale::English, QLocale::UnitedStates), UiLanguage::Russian},
      {"Ru", QLocale(QLocale::English, QLocale::UnitedStates), UiLanguage::Russian},
      // A value we do not know leaves the choice to the locale.
      {"de", QLocale(QLocale::English, QLocale::UnitedStates), UiLanguage::English},
      {"english", QLocale(QLocale::Russian, QLocale::Russia), UiLanguage::Russian},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.setting, c.system), c.expected)
        << "setting '" << c.setting << "', locale " << c.system.name().toStdString();
  }
}

// The main window started as the program starts it: the language read from
// the settings file in the program folder, its texts installed, then the window.
class LanguageWindow : public test::MainFormTest {
protected:
  QTranslator* translator = nullptr;

  void StartIn(const std::string& language) {
    const std::string project = dir.File("p.kxrtp");
    test::WriteFileBytes(project, test::kTwoRoutes);
    test::WriteFileBytes(Ini(), "[COMMON]\nLanguage=" + language + "\nLastProject=" + project + "\n");
    const AppSettings settings(Ini());
    // A German system: only the setting can make the window English.
    translator = InstallLanguage(*qApp, ChooseLanguage(settings.ReadLanguage(),
                                                       QLocale(QLocale::German, QLocale::Germany)));
    Start();
  }
  void TearDown() override {
    form.reset();
    delete translator; // takes the texts out again for the tests that follow
  }
  QStringList MenuTitles() {
    QStringList titles;
    for (QAction* menu : form->menuBar()->actions())
      titles << menu->text();
    return titles;
  }
  QString Hint(const char* button) { return Find<QToolButton>(button)->toolTip(); }
  QString Header(int column) {
    return Grid()->model()->headerData(column, Qt::Horizontal).toString();
  }
};

TEST_F(LanguageWindow, EnglishSettingGivesEnglishMenusHintsAndHeaders) {
  StartIn("en");
  ASSERT_NE(translator, nullptr) << "the English catalogue is not built into the program";
  EXPECT_EQ(MenuTitles(), (QStringList{QStringLiteral("&Project"), QStringLiteral("&Edit"),
                                       QStringLiteral("&Route"), QStringLiteral("&View"),
                                       QStringLiteral("&Help")}));
  EXPECT_EQ(Hint("tbCreateProject"), QStringLiteral("Create a new project"));
  EXPECT_EQ(Hint("tbAdd"), QStringLiteral("Add a new route"));
  EXPECT_EQ(Hint("tbDelete"), QStringLiteral("Delete the selected route"));
  EXPECT_EQ(Hint("tbFlashExport"), QStringLiteral("Export routes to flash drive"));
  EXPECT_EQ(Header(0), QStringLiteral("Number"));
  EXPECT_EQ(Header(1), QStringLiteral("Route"));
  EXPECT_EQ(Find<QAction>("ExitProgram")->text(), QStringLiteral("E&xit"));
  // Qt's own texts stay English: its Russian catalogue is not installed.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

  // What the core makes for the window speaks English too: the caption, a
  // new route's name and the step the Edit menu offers to undo.
  EXPECT_FALSE(form->windowTitle().isEmpty());
  EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Route Editor"))) << form->windowTitle().toStdString();
  const int rows = RowCount();
  Click("tbAdd");
  ASSERT_EQ(RowCount(), rows + 1);
  EXPECT_EQ(Cell(rows, 1), QStringLiteral("Unnamed route"));
  EXPECT_EQ(Find<QAction>("EditUndo")->text(), QStringLiteral("Undo: Adding a route"));
}

TEST_F(LanguageWindow, RussianSettingKeepsTheRussianTexts) {
  StartIn("ru");
  EXPECT_EQ(MenuTitles(), (QStringList{QStringLiteral("&Проект"), QStringLiteral("&Правка"),
                                       QStringLiteral("&Маршрут"), QStringLiteral("&Вид"),
                                       QStringLiteral("&Справка")}));
  EXPECT_EQ(Hint("tbCreateProject"), QStringLiteral("Создать новый проект"));
  EXPECT_EQ(Hint("tbAdd"), QStringLiteral("Добавить новый маршрут"));
  EXPECT_EQ(Header(0), QStringLiteral("Номер"));
  EXPECT_EQ(Header(1), QStringLiteral("Маршрут"));
  EXPECT_EQ(Find<QAction>("ExitProgram")->text(), QStringLiteral("В&ыход"));
  EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Редактор маршрутов")));
  const int rows = RowCount();
  Click("tbAdd");
  ASSERT_EQ(RowCount(), rows + 1);
  EXPECT_EQ(Cell(rows, 1), QStringLiteral("Маршрут без имени"));
  EXPECT_EQ(Find<QAction>("EditUndo")->text(), QStringLiteral("Отменить Добавление маршрута"));
  // With Russian, Qt's own texts are Russian too when its catalogue is there.
  if (translator) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  }
}

} // namespace
} // namespace kx
