#pragma once

// A map of stations: numbered markers, zones as circles of their true radius,
// trigger sectors as wedges, the stations of each direction joined in order,
// over a schematic graticule or map tiles. Zoom with the wheel and +/−, pan by
// dragging with the middle button or with the left button on empty map;
// markers and sector tips can be dragged when the map is editable.

#include <QWidget>

class QPainter;
#include <memory>
#include <optional>
#include <vector>

#include "geo/GeoPoint.h"
#include "geo/SpatialIndex.h"
#include "geo/WebMercator.h"

namespace kx {

class TileLayer;

// One station as the map shows it.
struct MapStation {
  GeoPoint Place;
  int Colour = 0;     // palette index: the route editor uses 0 forward, 1 reverse; the overview one per route
  int Group = 0;      // the stations of one group are joined in the order of their ids
  int Route = 0;      // route index (the overview); 0 in the route editor
  int Direction = 0;  // 0 forward, 1 reverse
  int Row = 0;        // the station's row in its direction
  int Number = 0;     // the number drawn in the marker; 0 draws none
  bool Small = false; // an intermediate route point (station type 1)
  double Radius = 0;  // zone radius in metres; 0 draws no zone
  double Azimuth = 0; // degrees clockwise from north
  double Capture = 0; // capture angle in degrees; 0 draws no sector
};

struct MapContent {
  std::vector<MapStation> Stations; // a station's index here is its id
  bool ShowZones = false;           // zones and sectors (the route editor); the overview draws markers only
};

class MapView : public QWidget {
  Q_OBJECT

public:
  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  // Replaces what is shown; the view stays where it is.
  void SetContent(MapContent content);
  const MapContent& Content() const { return content_; }
  // Tiles under the schematic; none (or a layer with no template) draws the schematic only.
  void SetTiles(TileLayer* tiles);
  // Whether markers and sector tips can be dragged.
  void SetEditable(bool editable) { editable_ = editable; }

  // The highlighted marker (the route editor's current station).
  void SetCurrent(std::optional<int> id);
  std::optional<int> Current() const { return current_; }
  // The overview's selected route: its stations are drawn highlighted, on top.
  void SetHighlightedRoute(std::optional<int> route);
  std::optional<int> HighlightedRoute() const { return highlightedRoute_; }

  // Centres a station, keeping the zoom.
  void CentreOn(int id);
  // Shows the stations of the highlighted route (all stations without one).
  void FitRoute();
  // Shows every station.
  void FitAll();
  void ZoomIn();
  void ZoomOut();

  // While placing, the next left click on the map emits PointPlaced and
  // nothing else; Escape ends placing without a point.
  void SetPlacing(bool placing);
  bool Placing() const { return placing_; }

  Viewport& View() { return view_; }
  const Viewport& View() const { return view_; }
  // Where a station is drawn, in widget pixels.
  QPointF ScreenOf(int id) const;
  // The marker under a widget point, within a few pixels; the current one wins.
  std::optional<int> StationAt(const QPointF& pos) const;
  // The tip of a station's sector handle, when its sector is drawn.
  std::optional<QPointF> SectorTipOf(int id) const;
  // The scale bar's label at the current zoom ("200 м", "1 км").
  QString ScaleLabel() const;

signals:
  void StationClicked(int id);
  void StationActivated(int id);                // double click on a marker
  void StationDragged(int id, kx::GeoPoint to); // a marker dropped after a drag
  void AzimuthDragged(int id, int azimuth);     // a sector tip dropped: whole degrees 0..359
  void PointPlaced(kx::GeoPoint at);
  void PlacingChanged(bool placing);
  void CursorMoved(std::optional<kx::GeoPoint> at); // none when the pointer leaves the map
  void ViewChanged();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  MapContent content_;
  SpatialIndex index_;
  Viewport view_;
  TileLayer* tiles_ = nullptr;
  bool editable_ = false;
  bool placing_ = false;
  std::optional<int> current_;
  std::optional<int> highlightedRoute_;
  // Drawing and dragging state lives in the implementation.
  struct State;
  std::unique_ptr<State> state_;

  // Where a station is drawn on the plane: its place, or the pointer's while it is dragged.
  PlanePoint PlaneOf(int id) const;
  double SectorAzimuthOf(int id) const;
  // The whole picture; `skip` (a dragged station) is left out of the shapes.
  void PaintScene(QPainter& p, int skip);
  void PaintTiles(QPainter& p);
  void PaintGraticule(QPainter& p) const;
  void PaintLines(QPainter& p, int skip, int only) const;
  // Zones and sectors go into one path per colour and are drawn together.
  struct ZonePaths;
  void PaintZones(QPainter& p, const std::vector<int>& ids, int skip) const;
  void AddZone(ZonePaths& paths, int id, bool headingHints) const;
  void PaintMarkers(QPainter& p, const std::vector<int>& ids, int skip);
  void PaintMarker(QPainter& p, int id, bool faded);
  void PaintOverlays(QPainter& p) const;
  void PaintDragged(QPainter& p, int id);
  // The stations near the view, with a margin for zones and sectors.
  std::vector<int> NearView() const;
  void ViewMoved();
  void EndDrag();
  // Fits every station, or the highlighted route's (all without one).
  void FitStations(bool all);
};

} // namespace kx

Q_DECLARE_METATYPE(kx::GeoPoint)
