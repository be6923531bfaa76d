/*
 * Handles MapView's input and view changes: content, the spatial index of projected places and the
 * viewport are kept in step, while the State holds the drag in progress. A press picks a drag
 * mode, moves either pan the viewport or update a preview place or azimuth, and a release ends the
 * drag before emitting the resulting signal. Every change to what is drawn clears dragBaseValid
 * and schedules a repaint. The last fit is remembered in pendingFit so a resize refits, until a
 * zoom, pan, centring or press cancels it.
 */
#include "ui/MapView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "geo/ZoneShapes.h"
#include "ui/MapPaint.h"
#include "ui/TileLayer.h"

namespace kx {

namespace {

// Both are passed to view_.Fit in FitStations.
constexpr double kFitMargin = 30;
constexpr double kPointZoom = 16;

QPointF ToQt(const ScreenPoint& p) { return {p.X, p.Y}; }
ScreenPoint FromQt(const QPointF& p) { return {p.x(), p.y()}; }

} // namespace

// Mouse tracking makes mouseMoveEvent report the cursor with no button held.
MapView::MapView(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
  view_.Resize(width(), height());
}

MapView::~MapView() = default;

// A drag in progress is ended first, since its id may not exist in the new content. Index ids
// match station indices because points are added in order. The order starts as 0..n-1 and a stable
// sort by Group keeps id order within a group: groups [1, 0, 1] give order [1, 0, 2].
void MapView::SetContent(MapContent content) {
  EndDrag();
  content_ = std::move(content);
  std::vector<PlanePoint> plane;
  plane.reserve(content_.Stations.size());
  State& s = *state_;
  s.maxRadius = 0;
  for (const MapStation& station : content_.Stations) {
    plane.push_back(Project(station.Place));
    s.maxRadius = std::max(s.maxRadius, station.Radius);
  }
  index_.Build(plane);
  // A current station the new content does not have is no longer current.
  if (current_ && static_cast<std::size_t>(*current_) >= content_.Stations.size())
    current_.reset();
  s.order.resize(content_.Stations.size());
  for (std::size_t i = 0; i < s.order.size(); ++i)
    s.order[i] = static_cast<int>(i);
  std::stable_sort(s.order.begin(), s.order.end(), [this](int a, int b) {
    return content_.Stations[static_cast<std::size_t>(a)].Group <
           content_.Stations[static_cast<std::size_t>(b)].Group;
  });
  s.dragBaseValid = false;
  update();
}

void MapView::SetTiles(TileLayer* tiles) {
  State& s = *state_;
  // The old layer's connections are dropped first so it no longer triggers repaints; the destroyed
  // connection clears tiles_ so the view keeps no pointer to a deleted layer.
  disconnect(s.tileConnection);
  disconnect(s.tileGone);
  tiles_ = tiles;
  if (tiles_) {
    s.tileConnection = connect(tiles_, &TileLayer::TileArrived, this, [this] {
      state_->dragBaseValid = false;
      update();
    });
    s.tileGone = connect(tiles_, &QObject::destroyed, this, [this] { tiles_ = nullptr; });
  }
  s.dragBaseValid = false;
  update();
}

void MapView::SetCurrent(std::optional<int> id) {
  // An out-of-range id becomes no current station.
  if (id && (*id < 0 || static_cast<std::size_t>(*id) >= content_.Stations.size()))
    id.reset();
  current_ = id;
  state_->dragBaseValid = false;
  update();
}

void MapView::SetHighlightedRoute(std::optional<int> route) {
  highlightedRoute_ = route;
  state_->dragBaseValid = false;
  update();
}

// Called after each change of the viewport.
void MapView::ViewMoved() {
  state_->dragBaseValid = false;
  update();
  emit ViewChanged();
}

// Clearing pendingFit keeps this centre through later resizes.
void MapView::CentreOn(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= content_.Stations.size())
    return;
  view_.SetCentre(index_.Point(id));
  state_->pendingFit = State::Fit::None;
  ViewMoved();
}

void MapView::FitRoute() {
  FitStations(false);
}

void MapView::FitAll() {
  FitStations(true);
}

// With `all`, or with no highlighted route, every station counts; otherwise only stations whose
// Route equals it. pendingFit is set before the empty check, so a later resize retries the fit;
// empty bounds leave the view unchanged.
void MapView::FitStations(bool all) {
  PlaneBounds bounds;
  for (std::size_t i = 0; i < content_.Stations.size(); ++i) {
    if (all || !highlightedRoute_ || content_.Stations[i].Route == *highlightedRoute_)
      bounds.Add(index_.Point(static_cast<int>(i)));
  }
  // Until the user moves the map, a new size fits again.
  state_->pendingFit = all ? State::Fit::All : State::Fit::Route;
  if (bounds.Empty())
    return;
  view_.Fit(bounds.Rect(), kFitMargin, kPointZoom);
  ViewMoved();
}

void MapView::ZoomIn() {
  view_.SetZoom(view_.Zoom() + 1);
  state_->pendingFit = State::Fit::None;
  ViewMoved();
}

void MapView::ZoomOut() {
  view_.SetZoom(view_.Zoom() - 1);
  state_->pendingFit = State::Fit::None;
  ViewMoved();
}

// Only a real change emits PlacingChanged; starting to place ends any drag.
void MapView::SetPlacing(bool placing) {
  if (placing == placing_)
    return;
  placing_ = placing;
  if (placing_) {
    EndDrag();
    setCursor(Qt::CrossCursor);
  } else {
    unsetCursor();
  }
  emit PlacingChanged(placing_);
}

// The dragged station's preview place is used only while its id is the drag id.
PlanePoint MapView::PlaneOf(int id) const {
  const State& s = *state_;
  if (s.preview && s.id == id)
    return *s.preview;
  return index_.Point(id);
}

// No range check: the id must be valid.
double MapView::SectorAzimuthOf(int id) const {
  const State& s = *state_;
  if (s.previewAzimuth && s.id == id)
    return *s.previewAzimuth;
  return content_.Stations[static_cast<std::size_t>(id)].Azimuth;
}

QPointF MapView::ScreenOf(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= content_.Stations.size())
    return {};
  return ToQt(view_.ToScreen(PlaneOf(id)));
}

// kMarkerReach pixels divided by ZoomScale of the zoom gives the reach in plane units. The current
// station is tested first, so it wins even over a nearer neighbour within reach.
std::optional<int> MapView::StationAt(const QPointF& pos) const {
  const double reach = kMarkerReach / ZoomScale(view_.Zoom());
  const PlanePoint p = view_.ToPlane(FromQt(pos));
  if (current_) {
    const PlanePoint c = index_.Point(*current_);
    if (std::hypot(c.X - p.X, c.Y - p.Y) <= reach)
      return current_;
  }
  return index_.Nearest(p, reach);
}

// None when zones are hidden, the id is out of range or TriggerSector rejects the station. The tip
// lies at least kMinSectorRadius pixels out (a 10-pixel zone still gives 40), along the preview
// azimuth while that sector is dragged.
std::optional<QPointF> MapView::SectorTipOf(int id) const {
  if (!content_.ShowZones || id < 0 || static_cast<std::size_t>(id) >= content_.Stations.size())
    return std::nullopt;
  const MapStation& station = content_.Stations[static_cast<std::size_t>(id)];
  if (!TriggerSector(station.Azimuth, station.Capture))
    return std::nullopt;
  const double radius =
      std::max(ZonePixelRadius(station.Place, station.Radius, view_.Zoom()), kMinSectorRadius);
  const ScreenPoint offset = BearingOffset(SectorAzimuthOf(id), radius);
  const QPointF centre = ScreenOf(id);
  return QPointF(centre.x() + offset.X, centre.y() + offset.Y);
}

QString MapView::ScaleLabel() const {
  return ScaleBarFor(view_.MetresPerPixelAt(view_.CentreGeo().Latitude)).Label;
}

void MapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_.Resize(width(), height());
  state_->dragBaseValid = false;
  // Refits after a size change until the user has moved the map.
  if (state_->pendingFit != State::Fit::None)
    FitStations(state_->pendingFit == State::Fit::All);
}

// Repaints only when a preview had been drawn; the cached drag picture is released either way.
void MapView::EndDrag() {
  State& s = *state_;
  const bool shown = s.preview || s.previewAzimuth;
  s.mode = State::Mode::None;
  s.id = -1;
  s.moved = false;
  s.preview.reset();
  s.previewAzimuth.reset();
  s.dragBaseValid = false;
  s.dragBase = QImage();
  if (shown)
    update();
}

void MapView::mousePressEvent(QMouseEvent* event) {
  State& s = *state_;
  // A second button pressed during a drag is ignored.
  if (s.mode != State::Mode::None)
    return;
  s.pressPos = s.lastPos = event->position();
  s.button = event->button();
  s.moved = false;
  s.pendingFit = State::Fit::None;
  // Priority: middle pans; other non-left buttons leave the mode None; placing; the current
  // station's sector tip when editable; a marker; else pan.
  if (event->button() == Qt::MiddleButton) {
    s.mode = State::Mode::Pan;
    return;
  }
  if (event->button() != Qt::LeftButton)
    return;
  if (placing_) {
    s.mode = State::Mode::Place;
    return;
  }
  if (editable_ && current_) {
    if (const auto tip = SectorTipOf(*current_)) {
      if (QLineF(*tip, event->position()).length() <= kTipReach) {
        s.mode = State::Mode::Sector;
        s.id = *current_;
        return;
      }
    }
  }
  if (const auto id = StationAt(event->position())) {
    s.mode = State::Mode::Marker;
    s.id = *id;
    // The offset keeps a dragged marker from jumping its centre to the pointer.
    s.offset = event->position() - ScreenOf(*id);
    return;
  }
  s.mode = State::Mode::Pan;
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  // Emitted on every move, with or without a drag.
  emit CursorMoved(view_.ToGeo(FromQt(pos)));
  State& s = *state_;
  if (s.mode == State::Mode::None)
    return;
  // Set once the pointer passes the drag distance and stays set until the drag ends.
  if (!s.moved && QLineF(s.pressPos, pos).length() >= QApplication::startDragDistance())
    s.moved = true;
  switch (s.mode) {
  case State::Mode::Pan:
  case State::Mode::Place:
    // A press while placing that turns into a drag pans instead.
    if (s.moved) {
      view_.PanBy(pos.x() - s.lastPos.x(), pos.y() - s.lastPos.y());
      s.lastPos = pos;
      ViewMoved();
    }
    break;
  case State::Mode::Marker:
    // Without editable_ a marker drag shows no preview, and its release emits nothing.
    if (s.moved && editable_) {
      s.preview = view_.ToPlane(FromQt(pos - s.offset));
      update();
    }
    break;
  case State::Mode::Sector:
    if (s.moved) {
      const QPointF centre = ScreenOf(s.id);
      s.previewAzimuth = OffsetBearing(pos.x() - centre.x(), pos.y() - centre.y());
      update();
    }
    break;
  case State::Mode::None:
    break;
  }
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  State& s = *state_;
  // Copied before EndDrag, which resets them.
  const State::Mode mode = s.mode;
  const bool moved = s.moved;
  const int id = s.id;
  const QPointF pos = event->position();
  const QPointF offset = s.offset;
  // Only the release of the button that started the drag ends it.
  if (mode == State::Mode::None || event->button() != s.button)
    return;
  std::optional<double> azimuth = s.previewAzimuth;
  EndDrag();
  switch (mode) {
  case State::Mode::Place:
    if (!moved) {
      const GeoPoint at = view_.ToGeo(FromQt(pos));
      // Placing ends before PointPlaced, so receivers see it off.
      SetPlacing(false);
      emit PointPlaced(at);
    }
    break;
  case State::Mode::Marker:
    if (!moved)
      emit StationClicked(id);
    else if (editable_)
      emit StationDragged(id, view_.ToGeo(FromQt(pos - offset)));
    break;
  case State::Mode::Sector:
    if (moved && azimuth) {
      const QPointF centre = ScreenOf(id);
      const double bearing = OffsetBearing(pos.x() - centre.x(), pos.y() - centre.y());
      // Rounding then % 360 maps 359.6 to 360 and so to 0.
      emit AzimuthDragged(id, static_cast<int>(std::lround(bearing) % 360));
    }
    break;
  case State::Mode::Pan:
  case State::Mode::None:
    break;
  }
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  // While placing, a double click activates nothing.
  if (event->button() != Qt::LeftButton || placing_)
    return;
  if (const auto id = StationAt(event->position()))
    emit StationActivated(*id);
}

void MapView::wheelEvent(QWheelEvent* event) {
  // 120 units per notch, half a zoom level each about the pointer: a delta of 240 gives +1. A zero
  // vertical delta is ignored so the event goes on to the parent.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) {
    event->ignore();
    return;
  }
  state_->pendingFit = State::Fit::None;
  view_.ZoomAt(FromQt(event->position()), view_.Zoom() + 0.5 * notches);
  event->accept();
  ViewMoved();
}

void MapView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Plus:
  // Equal zooms in as the unshifted plus key.
  case Qt::Key_Equal:
    ZoomIn();
    return;
  case Qt::Key_Minus:
  case 0x2212: // the minus sign itself
    ZoomOut();
    return;
  case Qt::Key_Escape:
    // Escape cancels a marker or sector drag without emitting, otherwise ends placing, otherwise
    // passes to QWidget.
    if (state_->mode == State::Mode::Marker || state_->mode == State::Mode::Sector) {
      EndDrag();
      return;
    }
    if (placing_) {
      EndDrag();
      SetPlacing(false);
      return;
    }
    break;
  default:
    break;
  }
  QWidget::keyPressEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Lets the pane clear its coordinate line.
  emit CursorMoved(std::nullopt);
}

} // namespace kx
