#pragma once

#include <QObject>
#include <cstdint>
#include <string>

#include "import/PointFiles.h"
#include "project/RouteLists.h"
#include "project/StationFields.h"

class QButtonGroup;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace kx {

// A point picked from a point file: texts as the picker shows them.
struct PickedPoint {
  std::string Latitude;
  std::string Longitude;
  std::string Radius;
};

// The current station's own values: its type (page "Настройки") and its
// zone with the point buttons (page "Координаты"), both added to `pages`.
class StationFieldsPane : public QObject {
  Q_OBJECT

public:
  explicit StationFieldsPane(QTabWidget* pages);

  QWidget* SettingsPage() const { return settingsPage_; }
  QWidget* CoordinatesPage() const { return coordinatesPage_; }

  // Latitude and longitude blank, radius 50, azimuth and capture angle 0.
  void Clear();
  void Show(const TStation& station);
  StationFieldTexts Texts() const;
  // The station with the values the fields hold (the record's where they hold none).
  StationValues Pending(const TStation& station) const;
  QLineEdit* FieldOf(StationField field) const;
  void PutPoint(const PickedPoint& point);
  // A place or heading set on the map, into the fields.
  void PutPlace(std::int32_t latitude, std::int32_t longitude);
  void PutAzimuth(int azimuth);

signals:
  void PointRequested(PointFileKind kind);
  // "Указать на карте": the next click on the map places the station.
  void PlaceRequested();

private:
  QWidget* BuildSettingsPage(QTabWidget* pages);
  QWidget* BuildCoordinatesPage(QTabWidget* pages);

  QWidget* settingsPage_ = nullptr;
  QWidget* coordinatesPage_ = nullptr;
  QButtonGroup* stationType_ = nullptr;
  QLineEdit* edLatFwd_ = nullptr;
  QLineEdit* edLonFwd_ = nullptr;
  QLineEdit* edRadiusFwd_ = nullptr;
  QLineEdit* edAzimutFwd_ = nullptr;
  QLineEdit* edDeltaAzFwd_ = nullptr;
};

} // namespace kx
