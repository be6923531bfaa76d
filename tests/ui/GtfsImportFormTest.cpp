// The GTFS import dialog and the main window's import: the feed read off the
// window's thread, its routes listed, filtered and checked, and the routes
// made added as one step.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "MainFormFixture.h"
#include "import/gtfs/SmallFeed.h"
#include "ui/GtfsImportForm.h"

namespace kx::test {
namespace {

// Ignores the path and returns the small test feed with an empty error, so every read lists the
// same routes.
gtfs::FeedRead SmallRead(const std::string&) {
  return {gtfs::test::SmallFeed(), {}};
}

// Waits for the dialog's reading to end (it may answer at once).
void WaitForRead(QLabel* status) {
  // Polls at most 500 times, 10 ms apart, which is about five seconds, while the status still
  // shows the reading text. A read that has already ended passes with no wait.
  for (int i = 0; i < 500 && status->text() == QString::fromUtf8(kGtfsReading); ++i)
    QTest::qWait(10);
}

TEST(GtfsImportForm, ListsFiltersAndMakesTheCheckedRoutes) {
  FakePrompts prompts;
  prompts.fileNames.push_back(QStringLiteral("/feeds/city.zip"));
  std::string readPath;
  // The reader records the path it is given, so the test can check that the file picked in the
  // prompt is the one that was read.
  TGtfsImportForm form(prompts, nullptr, [&readPath](const std::string& path) {
    readPath = path;
    return SmallRead(path);
  });
  auto* ok = Find<QPushButton>(&form, "btnOk");
  // OK starts disabled because there is no feed and no checked route.
  EXPECT_FALSE(ok->isEnabled());
  // The feed button takes the queued file name from the fake prompts and then starts the read.
  Find<QPushButton>(&form, "btnFeedFile")->click();
  WaitForRead(Find<QLabel>(&form, "lblStatus"));
  EXPECT_EQ(readPath, "/feeds/city.zip");
  EXPECT_EQ(prompts.dialogs.at(0).filter, QString::fromUtf8("Набор GTFS (*.zip);;Все файлы (*)"));

  auto* routes = Find<QTreeWidget>(&form, "lvRoutes");
  // The small feed yields five listed routes, in feed order.
  ASSERT_EQ(routes->topLevelItemCount(), 5);
  QTreeWidgetItem* line = routes->topLevelItem(0);
  EXPECT_EQ(line->text(0), QString::fromUtf8("12а"));
  EXPECT_EQ(line->text(1), QString::fromUtf8("Вокзал — Школа"));
  EXPECT_EQ(line->text(3), QStringLiteral("5 / 4"));
  EXPECT_EQ(line->text(4), QStringLiteral("4 / 4"));
  // A route without a long name shows the ends of its stops.
  EXPECT_EQ(routes->topLevelItem(1)->text(1),
            QString::fromUtf8("Рынок, центр — Рынок, другая сторона"));
  EXPECT_FALSE(ok->isEnabled()); // nothing checked yet

  // The filter matches number, name and route_id, in any case.
  auto* filter = Find<QLineEdit>(&form, "edFilter");
  // Upper-case text still matches. Only the third row, whose name holds the word, stays visible.
  filter->setText(QString::fromUtf8("КРАСНАЯ"));
  std::vector<bool> hidden;
  for (int i = 0; i < routes->topLevelItemCount(); ++i)
    hidden.push_back(routes->topLevelItem(i)->isHidden());
  EXPECT_EQ(hidden, (std::vector<bool>{true, true, false, true, true}));
  // A lower-case route_id matches too, so "r4" shows the fourth row, whose id is R4.
  filter->setText(QStringLiteral("r4"));
  EXPECT_FALSE(routes->topLevelItem(3)->isHidden());
  // Cleared so that every row is shown again before routes are checked.
  filter->clear();

  routes->topLevelItem(0)->setCheckState(0, Qt::Checked);
  routes->topLevelItem(3)->setCheckState(0, Qt::Checked);
  // Checking any route enables OK.
  EXPECT_TRUE(ok->isEnabled());
  // The radius and capture set here reach each made station, as the checks on the second station
  // at the end show.
  Find<QSpinBox>(&form, "sbRadius")->setValue(120);
  Find<QSpinBox>(&form, "sbCapture")->setValue(30);
  ok->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const gtfs::ImportResult result = form.TakeResult();
  // Two checked routes give one made route and one refusal, so between them both routes are
  // accounted for.
  ASSERT_EQ(result.routes.size(), 1u); // the southern route is refused
  EXPECT_EQ(result.refusals.size(), 1u);
  StationList stations;
  // Reads the forward station list of the made route so that its per-station values can be
  // checked.
  ReadDirection(FindChild(result.routes[0]->document_element(), tag::StationsForward), stations);
  ASSERT_EQ(stations.size(), 4u);
  EXPECT_EQ(stations[1].Radius, 120);
  EXPECT_EQ(stations[1].DeltaAzimut, 30);
}

TEST(GtfsImportForm, ABrokenFeedSaysWhyAndOffersNothing) {
  FakePrompts prompts;
  TGtfsImportForm form(prompts, nullptr, [](const std::string&) {
    gtfs::FeedRead read;
    read.error.message = "stop_times.txt:3: stop_id «X» не найден в stops.txt";
    return read;
  });
  form.OpenFeed(QStringLiteral("/feeds/broken"));
  auto* status = Find<QLabel>(&form, "lblStatus");
  WaitForRead(status);
  EXPECT_EQ(status->text(), QString::fromUtf8("stop_times.txt:3: stop_id «X» не найден в stops.txt"));
  EXPECT_EQ(Find<QTreeWidget>(&form, "lvRoutes")->topLevelItemCount(), 0);
  EXPECT_FALSE(Find<QPushButton>(&form, "btnOk")->isEnabled());
}

TEST_F(MainFormTest, ImportedRoutesComeAsOneStepAndRefusalsAreShown) {
  StartWithProject();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_NE(Find<QAction>("GtfsImport"), nullptr);
  form->AddImportedRoutes(gtfs::ImportRoutes(gtfs::test::SmallFeed(), {"R1", "R2", "R4"}));
  EXPECT_EQ(RowCount(), 4);
  EXPECT_EQ(Cell(2, 0), QString::fromUtf8("12а"));
  EXPECT_EQ(Cell(3, 0), QStringLiteral("7"));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].text.startsWith(QString::fromUtf8("Добавлено маршрутов: 2.\n\nМаршрут «9» не импортирован")));
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);

  auto* undo = Find<QAction>("EditUndo");
  EXPECT_EQ(undo->text().contains(QString::fromUtf8("Импорт из GTFS")), true);
  undo->trigger();
  EXPECT_EQ(RowCount(), 2);
}

} // namespace
} // namespace kx::test
