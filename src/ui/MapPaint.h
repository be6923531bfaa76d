#pragma once

// The map widget's insides shared by its event handling and its drawing:
// the drag state, the marker image cache, the palette, the graticule step
// and the scale bar.

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ui/MapView.h"

namespace kx {

// The colour of a palette index: 0 blue, 1 orange-red, then a cycle of
// further distinct colours.
QColor MapColour(int index);

// The graticule's step in degrees for a scale of `degreesPerPixel`: a round
// number of degrees or minutes that puts the lines 80 to 200 pixels apart.
double GraticuleStep(double degreesPerPixel);

// The scale bar: a round length (1, 2 or 5 × 10^n metres) about 80 to 150
// pixels long, and its label in metres below a kilometre, else kilometres.
struct ScaleBar {
  double Metres = 0;
  double Pixels = 0;
  QString Label;
};
ScaleBar ScaleBarFor(double metresPerPixel);

// Above this many markers in view they are drawn as dots without numbers.
inline constexpr int kSimpleMarkerCount = 1500;
inline constexpr double kMarkerRadius = 10;
inline constexpr double kSmallMarkerRadius = 5;
inline constexpr double kMinSectorRadius = 40;
inline constexpr double kMinOtherSectorRadius = 20;
// Above this many stations in view, sectors too small to see at their true
// size are left out but for the current station's: hundreds of them only
// cover each other, and drawing them made a long route's first picture slow.
inline constexpr std::size_t kHeadingHintCount = 300;
inline constexpr double kTipReach = 8;
inline constexpr double kMarkerReach = 12;

struct MapView::State {
  std::vector<int> order; // ids by group, then by id
  double maxRadius = 0;   // the largest zone radius, metres

  enum class Mode { None, Pan, Marker, Sector, Place };
  Mode mode = Mode::None;
  Qt::MouseButton button = Qt::NoButton;
  QPointF pressPos;
  QPointF lastPos;
  int id = -1;
  QPointF offset; // the press point less the marker's centre
  bool moved = false;
  std::optional<PlanePoint> preview; // the dragged marker's place
  std::optional<double> previewAzimuth;

  // The last fit, redone on resize until the user moves the map.
  enum class Fit { None, Route, All };
  Fit pendingFit = Fit::None;

  // The picture without the dragged station, kept through a drag.
  QImage dragBase;
  bool dragBaseValid = false;

  std::unordered_map<quint64, QPixmap> markerImages;
  QMetaObject::Connection tileConnection;
  QMetaObject::Connection tileGone;
};

} // namespace kx
