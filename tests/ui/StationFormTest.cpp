#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <sstream>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "project/ProjectDocument.h"
#include "ui/ErrorHint.h"
#include "ui/QtText.h"
#include "ui/StationForm.h"

namespace kx {
namespace {

using test::FakePrompts;

using test::PrintRaw;

const char* const kRoute =
    "<Route><Name>Центр</Name><Type>x</Type><NumRoute>7</NumRoute><StationsForward>"
    "<Station><Name>A</Name><Coordinate><Latitude>5512005</Latitude><Longitude>3700500</Longitude>"
    "<Radius>40</Radius><Azimut>10</Azimut></Coordinate></Station>"
    "<Station><Name>B</Name><StationType>1</StationType><Coordinate><Azimut>20</Azimut></Coordinate></Station>"
    "<Station><Name>C</Name><Coordinate><Azimut>30</Azimut></Coordinate></Station>"
    "</StationsForward><StationsReverse><Station><Name>R</Name></Station></StationsReverse></Route>";

class StationFormTest : public ::testing::Test {
protected:
  FakePrompts prompts;
  pugi::xml_document project;
  std::unique_ptr<TStationForm> form;
  std::vector<std::string> storedGeometry;

  void Open(const char* route = kRoute, const std::string& geometry = {}) {
    ASSERT_TRUE(ParseDocument(route, project));
    form = std::make_unique<TStationForm>(prompts);
    form->OpenWorkRoute(project.document_element());
    form->StoreGeometry = [this](const std::string& text) { storedGeometry.push_back(text); };
    if (!geometry.empty())
      form->ApplyGeometry(geometry);
    form->show();
  }

  template <typename T = QWidget> T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTableWidget* Grid() { return Find<QTableWidget>("StationGrid"); }
  QString Field(const char* name) { return Find<QLineEdit>(name)->displayText(); }
  void SetField(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
  bool Enabled(const char* name) { return Find<QToolButton>(name)->isEnabled(); }
  void Click(const char* name) { Find<QToolButton>(name)->click(); }
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < Grid()->rowCount(); ++i)
      names << Grid()->item(i, 1)->text();
    return names;
  }
  // The user clicks a row's name cell.
  void ClickRow(int row) {
    const QRect cell = Grid()->visualItemRect(Grid()->item(row, 1));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

TEST_F(StationFormTest, OpensOnTheFirstForwardStation) {
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Центр - Редактирование маршрута"));
  EXPECT_TRUE(Find<QRadioButton>("rbClassicRoute")->isChecked()); // "x" is not a ring route
  EXPECT_TRUE(Find<QWidget>("cbRouteControl")->isHidden());
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(Grid()->item(2, 0)->text(), QStringLiteral("3"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_EQ(Grid()->currentColumn(), 1);
  EXPECT_EQ(Field("edLatFwd"), QStringLiteral("55° 12,  5’"));
  EXPECT_EQ(Field("edLonFwd"), QStringLiteral(" 37°  0,500’"));
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("40"));
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("10"));
  EXPECT_FALSE(Enabled("tbStationUp"));
  EXPECT_TRUE(Enabled("tbStationDown"));
  EXPECT_FALSE(Enabled("tbEditStation"));
  EXPECT_FALSE(Find<QWidget>("btnFwdGetFromOzi")->isHidden());
}

TEST_F(StationFormTest, ChangingRowsStoresTheStationAndShowsTheNext) {
  Open();
  SetField("edAzimutFwd", QStringLiteral("45"));
  ClickRow(1);
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("20"));
  EXPECT_TRUE(Find<QRadioButton>("StationType1")->isChecked());
  EXPECT_EQ(form->Work().ForwardStations[0].Azimut, 45);
  // Column 0 never becomes current.
  const QRect number = Grid()->visualItemRect(Grid()->item(2, 0));
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, number.center());
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Grid()->currentColumn(), 1);
}

TEST_F(StationFormTest, BadFieldBlocksLeavingAndShowsTheHintAboveIt) {
  Open();
  SetField("edLatFwd", QStringLiteral("91° 00,000’"));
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
  QMetaObject::invokeMethod(&hint.HideHintTimer(), "timeout");
  EXPECT_FALSE(hint.isVisible());
  EXPECT_EQ(form->Work().ForwardStations[0].Latitude, 5512005); // nothing stored

  // The direction cannot be switched either.
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  EXPECT_EQ(Find<QTabWidget>("DirectionPage")->currentIndex(), 0);
  EXPECT_EQ(hint.text(), QStringLiteral("Неверная широта"));
  EXPECT_TRUE(hint.isVisible());
}

TEST_F(StationFormTest, AddCloneDeleteAndMoveFollowTheirRows) {
  Open();
  ClickRow(2);
  Click("tbAddStation"); // on the last row: appended
  EXPECT_EQ(Names().size(), 4);
  EXPECT_EQ(Grid()->currentRow(), 3);
  EXPECT_EQ(Names()[3], QStringLiteral("Остановка без названия"));
  EXPECT_TRUE(Grid()->findChild<QLineEdit*>() != nullptr); // its name is open for typing
  form->FillStationGrid();
  ClickRow(1);
  Click("tbCloneStation"); // elsewhere: before the current station
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"),
                                  QStringLiteral("C"), QStringLiteral("Остановка без названия")}));
  EXPECT_EQ(Grid()->currentRow(), 1);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("20"));
  form->FillStationGrid();
  Click("tbStationUp");
  EXPECT_EQ(Names()[0], QStringLiteral("B"));
  EXPECT_EQ(Grid()->currentRow(), 0);
  ClickRow(4);
  EXPECT_EQ(Grid()->currentRow(), 4);
  Click("tbDeleteStation"); // the last row: the new last row is current
  EXPECT_EQ(Names().size(), 4);
  EXPECT_EQ(Grid()->currentRow(), 3);
  EXPECT_EQ(Field("edAzimutFwd"), QStringLiteral("30"));
}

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
  EXPECT_EQ(Find<QToolButton>("tbCopyDirection")->toolTip(),
            QStringLiteral("Копировать обратное направление в прямое"));
}

TEST_F(StationFormTest, CopyDirectionReversesAndAsksOnlyOverSeveralStations) {
  Open();
  Click("tbCopyDirection"); // the reverse direction holds one station: no question
  EXPECT_TRUE(prompts.questions.empty());
  Find<QTabWidget>("DirectionPage")->setCurrentIndex(1);
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
  EXPECT_EQ(form->Work().ReverseStations[2].Latitude, 5512005);
  EXPECT_EQ(form->Work().ReverseStations[0].Azimut, 30);

  prompts.answers = {Answer::No};
  Click("tbCopyDirection");
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0],
            QStringLiteral("При копировании все остановки прямого направления будут удалены. "
                           "Вы уверены что хотите скопировать направление?"));
  EXPECT_EQ(form->Work().ForwardStations.size(), 3u);
}

TEST_F(StationFormTest, SaveWritesBothDirectionsAndTheRouteType) {
  Open();
  Find<QRadioButton>("rbRingRoute")->setChecked(true);
  SetField("edRadiusFwd", QStringLiteral("75"));
  Find<QPushButton>("btnOk")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  pugi::xml_node route = form->Route();
  EXPECT_EQ(ChildText(route, "Type"), "2");
  EXPECT_EQ(ChildText(route, "RouteControl"), "0");
  EXPECT_EQ(ChildText(FindChild(ElementAt(FindChild(route, "StationsForward"), 0), "Coordinate"), "Radius"), "75");
  EXPECT_EQ(ElementCount(FindChild(route, "StationsReverse")), 1u);
}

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

TEST_F(StationFormTest, UnknownStationTypeIsKeptUnlessChosen) {
  Open("<Route><Name>R</Name><StationsForward><Station><Name>A</Name><StationType>1</StationType></Station>"
       "<Station><Name>B</Name><StationType>7</StationType></Station></StationsForward></Route>");
  ClickRow(1);
  EXPECT_FALSE(Find<QRadioButton>("StationType0")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("StationType1")->isChecked());
  ClickRow(0);
  EXPECT_EQ(form->Work().ForwardStations[1].StationType, 7);
}

TEST_F(StationFormTest, PickedPointFillsTheFields) {
  Open();
  form->PickPoint = [](PointFileKind kind) -> std::optional<PickedPoint> {
    if (kind != PointFileKind::Kml)
      return std::nullopt;
    return PickedPoint{"55° 45,349’ N", "37° 37,037’ E", "30"};
  };
  Find<QPushButton>("btnFwdGetFromGoogle")->click();
  EXPECT_EQ(Field("edLatFwd"), QStringLiteral("55° 45,349’"));
  EXPECT_EQ(Field("edLonFwd"), QStringLiteral(" 37° 37,037’"));
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("30"));
  Find<QPushButton>("btnFwdGetFromKx")->click(); // cancelled: nothing changes
  EXPECT_EQ(Field("edRadiusFwd"), QStringLiteral("30"));
  ClickRow(1);
  EXPECT_EQ(form->Work().ForwardStations[0].Latitude, 5545349);
}

TEST_F(StationFormTest, LayoutIsAppliedOnlyWhole) {
  Open(kRoute, "10,20,700,600,360,0,60,30,230,70");
  EXPECT_EQ(form->geometry().topLeft(), QPoint(20, 10));
  EXPECT_EQ(Grid()->columnWidth(0), 150); // 0 means 200, held to the section's bound
  form.reset();
  ASSERT_EQ(storedGeometry.size(), 1u);

  storedGeometry.clear();
  Open(kRoute, "10,20,700,600,360");
  EXPECT_EQ(form->size(), QSize(840, 587));
  form.reset();
  EXPECT_EQ(storedGeometry.size(), 1u); // nothing applied: always handed back
}

} // namespace
} // namespace kx
