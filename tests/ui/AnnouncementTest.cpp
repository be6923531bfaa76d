/*
 * Drives the station form's announcement list through its widgets, with one route XML built per
 * test, opened in TStationForm and using TFileEditForm as its add and edit dialog. FakePrompts
 * takes the message boxes. Page 2 of PageControl lists the current station's announcements and
 * page 3 the shared ones, and toolbar buttons add, edit, delete and reorder rows. Clicking add or
 * edit blocks while the dialog runs its own event loop, so the dialog is worked from a zero-delay
 * timer queued before that click. Results are read back from the list model, from FileRows() and
 * from the project XML, which is printed before and after Cancel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <sstream>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "project/ProjectDocument.h"
#include "ui/ErrorHint.h"
#include "ui/FileEditForm.h"
#include "ui/QtText.h"
#include "ui/StationForm.h"
#include "ui/StationGrid.h"

namespace kx {
namespace {

using test::FakePrompts;
using test::TempDir;
using test::WriteFileBytes;

using test::PrintRaw;

class AnnouncementTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  // The route the form edits; after Cancel its PrintRaw text must be unchanged.
  pugi::xml_document project;
  // Declared before form, so it is destroyed after the form that holds a raw pointer to it.
  std::unique_ptr<TFileEditForm> dialog;
  std::unique_ptr<TStationForm> form;
  std::string mp3;

  void SetUp() override {
    mp3 = dir.File("a.mp3");
    test::WriteMp3(mp3);
  }

  // Station A's announcement i is timed `delayStart` and names shared position i.
  void Open(int stationFiles, int sharedFiles, int delayStart = 0) {
    std::string files;
    for (int i = 0; i < stationFiles; ++i)
      files += "<File><FileName>/f" + std::to_string(i) + ".mp3</FileName><DelayStart>" +
               std::to_string(delayStart) + "</DelayStart><DelayLen>" + std::to_string(i * 100) +
               "</DelayLen><SharedFileIdx>" + std::to_string(i) + "</SharedFileIdx></File>";
    std::string shared;
    for (int i = 0; i < sharedFiles; ++i)
      shared += "<File><FileName>/s" + std::to_string(i) + ".mp3</FileName></File>";
    const std::string xml =
        "<Route><Name>R</Name><SharedFiles><Files>" + shared +
        "</Files></SharedFiles><StationsForward><Station><Name>A</Name><Files>" + files +
        "</Files></Station><Station><Name>B</Name></Station></StationsForward></Route>";
    ASSERT_TRUE(ParseDocument(xml, project));
    dialog = std::make_unique<TFileEditForm>(prompts);
    form = std::make_unique<TStationForm>(prompts);
    // The form opens its add and edit dialog through this pointer, so it is set before the route
    // is opened.
    form->FileEditForm = dialog.get();
    form->OpenWorkRoute(project.document_element());
    form->show();
  }

  template <typename T = QWidget> T* InForm(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  template <typename T = QWidget> T* InDialog(const char* name) {
    return test::Find<T>(dialog.get(), name);
  }
  // In these tests page 2 shows the current station's announcements and page 3 the shared ones.
  void Page(int page) { InForm<QTabWidget>("PageControl")->setCurrentIndex(page); }
  QTreeView* List() { return InForm<QTreeView>("lvFilesGrid"); }
  int Rows() { return List()->model()->rowCount(); }
  QString Cell(int row, int column, int role = Qt::DisplayRole) {
    return List()->model()->index(row, column).data(role).toString();
  }
  void Select(int row) { List()->setCurrentIndex(List()->model()->index(row, 0)); }
  bool Enabled(const char* name) { return InForm<QToolButton>(name)->isEnabled(); }
  // Returns -1 when nothing is selected, otherwise the first selected row.
  int Selected() {
    const auto rows = List()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }

  // Runs `steps` inside the announcement dialog once it is up, then presses OK
  // (or not, when `steps` closes it itself).
  void InDialogThenOk(const std::function<void()>& steps, bool pressOk = true) {
    // A zero-delay timer fires only once an event loop runs, which is the dialog's own loop inside
    // the click that follows. The steps therefore find the dialog up, and the final reject lets
    // that click return when OK was refused or never pressed.
    QTimer::singleShot(0, [this, steps, pressOk] {
      steps();
      if (pressOk && dialog->isVisible())
        InDialog<QPushButton>("btnOk")->click();
      if (dialog->isVisible())
        dialog->reject(); // a refused OK: leave the dialog so the test goes on
    });
  }
  void Click(const char* name) { InForm<QToolButton>(name)->click(); }
  // Column 1 of the station grid, one row per station (0 is A, 1 is B). Making it current switches
  // the list to that station.
  QModelIndex StationCell(int row) {
    return InForm<StationGrid>("StationGrid")->model()->index(row, 1);
  }
};

TEST_F(AnnouncementTest, RowsOfAStationWithTheLastSelected) {
  Open(3, 0);
  Page(2);
  ASSERT_EQ(Rows(), 3);
  // Column 0 numbers the rows from 1, and column 2 shows the timing text built from DelayLen.
  EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
  EXPECT_EQ(Cell(2, 0), QStringLiteral("3"));
  EXPECT_EQ(Cell(1, 1), QStringLiteral("f1.mp3")); // the folder only in the tooltip
  EXPECT_EQ(Cell(1, 1, Qt::ToolTipRole), QStringLiteral("/f1.mp3"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("100 мс. от входа в зону"));
  // The last row is selected on opening, so move-down starts disabled.
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(Enabled("tbFileMoveUp"));
  EXPECT_FALSE(Enabled("tbFileMoveDown"));
  EXPECT_TRUE(Enabled("tbEditFile"));
  // Rows 1 and 2 swap places, the numbers are redone, and the selection follows the moved row.
  Click("tbFileMoveUp");
  EXPECT_EQ(Cell(1, 1, Qt::ToolTipRole), QStringLiteral("/f2.mp3"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("2"));
  EXPECT_EQ(Selected(), 1);
}

TEST_F(AnnouncementTest, DeletingTheOnlyRowLeavesNothingToActOn) {
  Open(1, 0);
  Page(2);
  Click("tbDeleteFile");
  EXPECT_EQ(Rows(), 0);
  for (const char* name : {"tbEditFile", "tbDeleteFile", "tbFileMoveUp", "tbFileMoveDown"})
    EXPECT_FALSE(Enabled(name)) << name;
  // Clicking the disabled buttons must neither open the dialog nor touch the empty list.
  Click("tbEditFile");
  Click("tbFileMoveDown");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(Enabled("tbAddFile"));
}

TEST_F(AnnouncementTest, AddedAndEditedTimedFromASharedAnnouncement) {
  Open(0, 1);
  Page(2);
  InDialogThenOk([this] {
    // 332 is the height for a station announcement, with the shared-type group hidden; the shared
    // page uses 378.
    EXPECT_EQ(dialog->height(), 332);
    EXPECT_TRUE(InDialog("gbSharedFileType")->isHidden());
    InDialog<QLineEdit>("edFileName")->setText(PathToQ(mp3));
    InDialog<QRadioButton>("rbSharedFile")->click();
    InDialog<QComboBox>("cbSharedFile")->setCurrentIndex(0);
    InDialog<QLineEdit>("edPlayDelay")->setText(QStringLiteral("1500"));
  });
  Click("tbAddFile");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("1500 мс. от общего файла (0)"));
  // Editing and pressing OK with nothing changed keeps both the timing text and SharedFileIdx 0.
  InDialogThenOk([] {});
  Click("tbEditFile");
  EXPECT_EQ(Cell(0, 2), QStringLiteral("1500 мс. от общего файла (0)"));
  EXPECT_EQ(form->FileRows()[0].SharedFileIdx, 0);
}

TEST_F(AnnouncementTest, InputAnnouncementAndTheInputCarriedToTheNext) {
  Open(0, 0);
  Page(2);
  InDialogThenOk([this] {
    InDialog<QLineEdit>("edFileName")->setText(PathToQ(mp3));
    InDialog<QRadioButton>("rbPlayOnInput")->click();
    EXPECT_FALSE(InDialog("edPlayDelay")->isEnabled());
    EXPECT_TRUE(InDialog("cbInput")->isEnabled());
    // The delay field is disabled in input mode but still takes text, and 999999 reaches DelayLen.
    // In delay mode anything above 300000 is refused (see the next test).
    InDialog<QLineEdit>("edPlayDelay")->setText(QStringLiteral("999999"));
    InDialog<QComboBox>("cbInput")->setCurrentIndex(2);
    InDialog<QComboBox>("cbInState")->setCurrentIndex(1);
  });
  Click("tbAddFile");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("Вход 3 из - в +"));
  EXPECT_EQ(form->FileRows()[0].DelayLen, 999999);
  InDialogThenOk([this] {
    // The second dialog keeps the input and state chosen last time, but the mode is back to delay.
    EXPECT_EQ(InDialog<QComboBox>("cbInput")->currentIndex(), 2);
    EXPECT_EQ(InDialog<QComboBox>("cbInState")->currentIndex(), 1);
    EXPECT_TRUE(InDialog<QRadioButton>("rbPlayOnDelay")->isChecked());
    InDialog<QLineEdit>("edFileName")->setText(PathToQ(mp3));
    InDialog<QRadioButton>("rbSharedFile")->click(); // nothing to choose: 255
  });
  Click("tbAddFile");
  ASSERT_EQ(Rows(), 2);
  // With no shared announcement to choose from, SharedFileIdx becomes 255. That is the same value
  // that references to a deleted shared announcement get.
  EXPECT_EQ(form->FileRows()[1].DelayStart, 3);
  EXPECT_EQ(form->FileRows()[1].SharedFileIdx, 255);
}

TEST_F(AnnouncementTest, DialogChecksTheFileFirstThenTheDelay) {
  Open(0, 0);
  Page(2);
  struct Case {
    std::string file;
    const char* delay;
    const char* message; // nullptr: accepted
  };
  // The file is checked first, so a missing file reports the file error even with delay 300001.
  // With a real file, 300001 and an empty delay both fail, and 300000 is the largest delay
  // accepted.
  const Case cases[] = {{"", "0", "Файл не найден!"},
                        {"/no/such.mp3", "300001", "Файл не найден!"},
                        {mp3, "300001", "Слишком большая задержка (макс. 5 мин)."},
                        {mp3, "", "Слишком большая задержка (макс. 5 мин)."},
                        {mp3, "300000", nullptr}};
  int added = 0;
  for (const Case& c : cases) {
    QString shown;
    InDialogThenOk(
        [&, this] {
          InDialog<QLineEdit>("edFileName")->setText(PathToQ(c.file));
          InDialog<QLineEdit>("edPlayDelay")->setText(QString::fromUtf8(c.delay));
          InDialog<QPushButton>("btnOk")->click();
          // The hint is read right after OK, while a refused dialog is still open. With pressOk
          // false, the timer then rejects the dialog if it is still visible.
          shown = form->Hint().isVisible() ? form->Hint().text() : QString();
        },
        false);
    Click("tbAddFile");
    if (c.message) {
      EXPECT_EQ(shown, QString::fromUtf8(c.message)) << c.file << " " << c.delay;
    } else {
      ++added;
      EXPECT_TRUE(shown.isEmpty());
    }
    // A refused case adds no row, so the row count always equals the number of cases accepted so
    // far.
    EXPECT_EQ(Rows(), added);
  }
}

TEST_F(AnnouncementTest, SharedDialogIsTallerAndTypesExcludeEachOther) {
  Open(0, 1);
  Page(3);
  InDialogThenOk([this] {
    EXPECT_EQ(dialog->height(), 378);
    EXPECT_FALSE(InDialog("gbSharedFileType")->isHidden());
    // On the shared page the choice to time from a shared file is disabled.
    EXPECT_FALSE(InDialog("rbSharedFile")->isEnabled());
    InDialog<QLineEdit>("edFileName")->setText(PathToQ(mp3));
    InDialog<QCheckBox>("cbSharedNext")->click();
    InDialog<QCheckBox>("cbSharedClose")->click();
    // Checking Close after Next unchecks Next, and the stored SharedFileType is 2.
    EXPECT_FALSE(InDialog<QCheckBox>("cbSharedNext")->isChecked());
  });
  Click("tbAddFile");
  // Two rows: the shared announcement from Open plus the new one.
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(form->FileRows()[1].SharedFileType, 2);

  // Shown on page 2 at once: the new shared announcement can be chosen.
  Page(2);
  // With no OK pressed, nothing is added; the dialog is only opened to count the choices.
  InDialogThenOk([this] { EXPECT_EQ(InDialog<QComboBox>("cbSharedFile")->count(), 2); }, false);
  Click("tbAddFile");
}

TEST_F(AnnouncementTest, SharedReferencesFollowTheirAnnouncement) {
  // DelayStart 3 makes each station file timed from a shared announcement, and file i names shared
  // position i.
  Open(3, 3, 3); // station files timed from shared positions 0, 1 and 2
  Page(3);
  Select(0);
  Click("tbFileMoveDown"); // shared 0 and 1 change places
  EXPECT_TRUE(prompts.messages.empty());
  Select(2);
  Click("tbFileMoveUp"); // then 1 and 2: the list is s1, s2, s0
  Select(0);
  // After the moves the references are s0 at 2, s1 at 0 and s2 at 1. Deleting position 0 sets s1's
  // single reference to 255 and shifts the others down one: s0 goes from 2 to 1, and s2 from 1 to
  // 0.
  Click("tbDeleteFile"); // s1 goes
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Кестрикс-Редактор маршрутов"));
  EXPECT_EQ(prompts.messages[0].text,
            QStringLiteral("Ссылок на удалённое общее объявление сброшено: 1"));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
  Page(2);
  ASSERT_EQ(form->FileRows().size(), 3u);
  EXPECT_EQ(form->FileRows()[0].SharedFileIdx, 1);   // s0, now second
  EXPECT_EQ(form->FileRows()[1].SharedFileIdx, 255); // s1, deleted
  EXPECT_EQ(form->FileRows()[2].SharedFileIdx, 0);   // s2, now first
  EXPECT_EQ(Cell(1, 2), QStringLiteral("100 мс. от общего файла (255)"));
  // Cancel drops the shared edits and the re-pointing alike.
  const std::string before = PrintRaw(project.document_element());
  InForm<QPushButton>("btnCancel")->click();
  EXPECT_EQ(PrintRaw(project.document_element()), before);
}

TEST_F(AnnouncementTest, ColumnsStretchWithTheWindow) {
  Open(1, 0);
  Page(2);
  const int file = List()->columnWidth(1);
  const int play = List()->columnWidth(2);
  form->resize(form->width() + 200, form->height());
  // Lets the layout apply the resize before the widths are read again.
  QApplication::processEvents();
  EXPECT_GT(List()->columnWidth(1), file);
  EXPECT_GT(List()->columnWidth(2), play);
}

TEST_F(AnnouncementTest, PageSwitchesKeepChangesAndCancelKeepsTheProject) {
  Open(2, 1);
  const std::string before = PrintRaw(project.document_element());
  Page(2);
  // One deletion on each page is kept across page switches, while Cancel still leaves the project
  // as it was.
  Click("tbDeleteFile");
  Page(3);
  Click("tbDeleteFile");
  Page(2);
  EXPECT_EQ(Rows(), 1);
  Page(3);
  EXPECT_EQ(Rows(), 0);
  InForm<QPushButton>("btnCancel")->click();
  EXPECT_EQ(PrintRaw(project.document_element()), before);
}

TEST_F(AnnouncementTest, RowsFollowTheCurrentStationAndReachTheSavedRoute) {
  Open(2, 0);
  Page(2);
  Click("tbDeleteFile");
  // The deletion on A survives switching to B and back.
  InForm<StationGrid>("StationGrid")->setCurrentIndex(StationCell(1));
  EXPECT_EQ(Rows(), 0);
  InForm<StationGrid>("StationGrid")->setCurrentIndex(StationCell(0));
  EXPECT_EQ(Rows(), 1);
  // OK writes the rows into form->Route(), so A's Files element holds one file.
  InForm<QPushButton>("btnOk")->click();
  pugi::xml_node files =
      FindChild(ElementAt(FindChild(form->Route(), "StationsForward"), 0), "Files");
  EXPECT_EQ(ElementCount(files), 1u);
}

} // namespace
} // namespace kx
