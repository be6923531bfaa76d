/*
 * Builds the two tab pages that show the current station's own values: a radio group for its type,
 * and five line edits with point-file buttons and a place-on-map button. The owner loads a station
 * with Show or resets with Clear. It reads back through Texts or Pending, and writes picked values
 * with the Put methods. Button clicks do not act here: they become PointRequested and
 * PlaceRequested signals for the owner. The constructor builds both pages, so every field pointer
 * is set before any other method runs.
 */
#include "ui/StationFieldsPane.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "project/RouteLists.h"
#include "ui/QtText.h"
#include "ui/ToolImages.h"

namespace kx {

namespace {

// The edit is parented to the form's widget and given an object name. The caller keeps the
// returned pointer and reads and writes the field through it.
QLineEdit* AddField(QFormLayout* form, const char* name, const QString& label) {
  auto* edit = new QLineEdit(form->parentWidget());
  edit->setObjectName(QString::fromLatin1(name));
  form->addRow(label, edit);
  return edit;
}

} // namespace

// The pane and both pages are children of `pages`, so they are freed with the tab widget. The
// pages are not added as tabs here: the owner adds them and gives them their captions.
StationFieldsPane::StationFieldsPane(QTabWidget* pages) : QObject(pages) {
  settingsPage_ = BuildSettingsPage(pages);
  coordinatesPage_ = BuildCoordinatesPage(pages);
}

QWidget* StationFieldsPane::BuildSettingsPage(QTabWidget* pages) {
  auto* page = new QWidget(pages);
  auto* pageLayout = new QVBoxLayout(page);
  auto* typeBox = new QGroupBox(tr("Тип остановки"), page);
  typeBox->setObjectName(QStringLiteral("StationType"));
  auto* typeBoxLayout = new QVBoxLayout(typeBox);
  // Each button's id is its index into typeNames, 0 or 1, so checkedId() is directly the station
  // type value that Pending stores.
  stationType_ = new QButtonGroup(typeBox);
  const char* const typeNames[2] = {QT_TR_NOOP("Остановка"),
                                    QT_TR_NOOP("Промежуточная точка маршрута")};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(tr(typeNames[i]), typeBox);
    radio->setObjectName(QStringLiteral("StationType%1").arg(i));
    stationType_->addButton(radio, i);
    typeBoxLayout->addWidget(radio);
  }
  pageLayout->addWidget(typeBox);
  pageLayout->addStretch(1);
  return page;
}

QWidget* StationFieldsPane::BuildCoordinatesPage(QTabWidget* pages) {
  auto* page = new QWidget(pages);
  auto* pageLayout = new QVBoxLayout(page);
  auto* group = new QGroupBox(tr("Прямое направление"), page);
  auto* form = new QFormLayout(group);
  edLatFwd_ = AddField(form, "edLatFwd", tr("Широта:"));
  // In this input mask, '0' takes an optional digit, and the character after ';' fills blank
  // places with a space. Latitude has two degree digits and longitude has three, matching the
  // digit counts that PutPoint and PutPlace format for.
  edLatFwd_->setInputMask(QStringLiteral("00° 00,000’; "));
  edLonFwd_ = AddField(form, "edLonFwd", tr("Долгота:"));
  edLonFwd_->setInputMask(QStringLiteral("000° 00,000’; "));
  edRadiusFwd_ = AddField(form, "edRadiusFwd", tr("Радиус:"));
  edAzimutFwd_ = AddField(form, "edAzimutFwd", tr("Азимут:"));
  edDeltaAzFwd_ = AddField(form, "edDeltaAzFwd", tr("Угол захвата:"));
  auto* pointButtons = new QHBoxLayout();
  struct PointButton {
    const char* name;
    const char* caption;
    const char* hint;
    PointFileKind kind;
  };
  // Each entry gives the button's object name, its caption, its untranslated tooltip and the point
  // file kind it asks for.
  const PointButton points[] = {
      {"btnFwdGetFromGoogle", "KML", QT_TR_NOOP("Загрузить из Google KML файла"), PointFileKind::Kml},
      {"btnFwdGetFromKx", "CHP", QT_TR_NOOP("Загрузить из файла контрольных точек Кестрикс'а"),
       PointFileKind::CheckPoint},
      {"btnFwdGetFromOzi", "WPT", QT_TR_NOOP("Загрузить из файла OziExplorer waypoints"),
       PointFileKind::Waypoint},
      {"btnGpx", "GPX", QT_TR_NOOP("Загрузить из файла GPX"), PointFileKind::Gpx}};
  for (const PointButton& p : points) {
    auto* button = new QPushButton(QString::fromUtf8(p.caption), group);
    button->setObjectName(QString::fromLatin1(p.name));
    button->setToolTip(tr(p.hint));
    button->setIcon(ToolImage(12));
    // Not auto-default: the button never becomes the dialog's default button that Enter would
    // press.
    button->setAutoDefault(false);
    // The kind is copied out of the table entry so that the lambda captures a value, not a
    // reference to the loop variable.
    const PointFileKind kind = p.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { emit PointRequested(kind); });
    pointButtons->addWidget(button);
  }
  auto* place = new QPushButton(tr("Указать на карте"), group);
  place->setObjectName(QStringLiteral("btnPlaceOnMap"));
  place->setToolTip(tr("Поставить остановку щелчком по карте"));
  place->setAutoDefault(false);
  // The pane only forwards the click; the owner sets the map into placing mode.
  connect(place, &QPushButton::clicked, this, &StationFieldsPane::PlaceRequested);
  form->addRow(pointButtons);
  // A row of its own: beside four file buttons it would be cut on a narrow page.
  auto* placeRow = new QHBoxLayout();
  placeRow->addWidget(place);
  placeRow->addStretch(1);
  form->addRow(placeRow);
  pageLayout->addWidget(group);
  pageLayout->addStretch(1);
  return page;
}

// Resets every field to the defaults that the header names. The type buttons are left as they are.
void StationFieldsPane::Clear() {
  edLatFwd_->setText(QString());
  edLonFwd_->setText(QString());
  edRadiusFwd_->setText(QStringLiteral("50"));
  edAzimutFwd_->setText(QStringLiteral("0"));
  edDeltaAzFwd_->setText(QStringLiteral("0"));
}

void StationFieldsPane::Show(const TStation& station) {
  // button() returns null for an id with no button, which means any type other than 0 or 1.
  if (QAbstractButton* type = stationType_->button(station.StationType)) {
    type->setChecked(true);
  } else {
    // A type we do not know: none chosen, and the station keeps its value
    // unless the user picks one.
    stationType_->setExclusive(false);
    for (QAbstractButton* button : stationType_->buttons())
      button->setChecked(false);
    stationType_->setExclusive(true);
  }
  // StationTexts turns the record's numbers into the texts that the fields show.
  const StationFieldTexts texts = StationTexts(station);
  edLatFwd_->setText(ToQ(texts.Latitude));
  edLonFwd_->setText(ToQ(texts.Longitude));
  edRadiusFwd_->setText(ToQ(texts.Radius));
  edAzimutFwd_->setText(ToQ(texts.Azimut));
  edDeltaAzFwd_->setText(ToQ(texts.DeltaAzimut));
}

StationFieldTexts StationFieldsPane::Texts() const {
  // A masked field reads as its whole template, blanks included.
  return {FromQ(edLatFwd_->displayText()), FromQ(edLonFwd_->displayText()),
          FromQ(edRadiusFwd_->text()), FromQ(edAzimutFwd_->text()), FromQ(edDeltaAzFwd_->text())};
}

// checkedId() is −1 when no button is checked, as after Show met an unknown type; then the
// record's own type is kept. StoreStationTexts writes the field texts into the copy, and only its
// StationValues part is returned.
StationValues StationFieldsPane::Pending(const TStation& record) const {
  TStation station = record;
  if (stationType_->checkedId() >= 0)
    station.StationType = static_cast<std::uint8_t>(stationType_->checkedId());
  StoreStationTexts(Texts(), station);
  return StationValues(station);
}

// StationField::DeltaAzimut, and any value outside the cases shown, falls through to the capture
// angle field.
QLineEdit* StationFieldsPane::FieldOf(StationField field) const {
  switch (field) {
  case StationField::Latitude:
    return edLatFwd_;
  case StationField::Longitude:
    return edLonFwd_;
  case StationField::Radius:
    return edRadiusFwd_;
  case StationField::Azimut:
    return edAzimutFwd_;
  case StationField::DeltaAzimut:
    break;
  }
  return edDeltaAzFwd_;
}

// The coordinates are refitted to each mask's degree digits. When the radius text reads as a
// number, it is rewritten with QString::number; otherwise it is put in as it came, for the check
// at commit to report.
void StationFieldsPane::PutPoint(const PickedPoint& point) {
  edLatFwd_->setText(ToQ(FitCoordinateText(point.Latitude, kLatitudeDegreeDigits)));
  edLonFwd_->setText(ToQ(FitCoordinateText(point.Longitude, kLongitudeDegreeDigits)));
  const std::optional<std::int32_t> radius = ReadNumberField(point.Radius);
  edRadiusFwd_->setText(radius ? QString::number(*radius) : ToQ(point.Radius));
}

// Only the position changes; radius, azimuth and capture angle keep what the fields hold.
void StationFieldsPane::PutPlace(std::int32_t latitude, std::int32_t longitude) {
  edLatFwd_->setText(ToQ(CoordinateText(latitude, kLatitudeDegreeDigits)));
  edLonFwd_->setText(ToQ(CoordinateText(longitude, kLongitudeDegreeDigits)));
}

void StationFieldsPane::PutAzimuth(int azimuth) {
  edAzimutFwd_->setText(QString::number(azimuth));
}

} // namespace kx
