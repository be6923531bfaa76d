// How the map draws itself: background, tiles, lines, zones, sectors,
// markers and the scale bar.

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "geo/ZoneShapes.h"
#include "ui/MapPaint.h"
#include "ui/TileLayer.h"

namespace kx {

namespace {

// kBackground is also the colour that Faded washes towards.
const QColor kBackground(0xf4, 0xf3, 0xef);
const QColor kGraticule(0xd2, 0xd5, 0xda);
const QColor kInk(0x20, 0x22, 0x26);
// Drawn over a wider kInk ring around the current station.
const QColor kCurrentRing(0xff, 0xd2, 0x1f);

QPointF ToQt(const ScreenPoint& p) { return {p.X, p.Y}; }

QColor WithAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

// A faded marker or line: the colour washed towards the background.
QColor Faded(const QColor& colour) {
  // Mixes one part colour with two parts background. For example, a red of 0x1f (31) against 0xf4
  // (244) gives (31 + 488) / 3 = 173.
  return QColor((colour.red() + 2 * kBackground.red()) / 3, (colour.green() + 2 * kBackground.green()) / 3,
                (colour.blue() + 2 * kBackground.blue()) / 3);
}

} // namespace

// Twelve colours repeat, so route 12 shares route 0's colour. (index % n + n) % n keeps negative
// indexes in range: -1 gives 11.
QColor MapColour(int index) {
  static const std::array<QColor, 12> palette = {
      QColor(0x1f, 0x63, 0xd6), QColor(0xe4, 0x46, 0x1c), QColor(0x2e, 0x9e, 0x44), QColor(0x8e, 0x44, 0xad),
      QColor(0xc9, 0x98, 0x10), QColor(0x16, 0xa3, 0xb5), QColor(0xc2, 0x18, 0x5b), QColor(0x6d, 0x4c, 0x41),
      QColor(0x5c, 0x6b, 0xc0), QColor(0x7c, 0xb3, 0x42), QColor(0xf0, 0x62, 0x92), QColor(0x45, 0x5a, 0x64)};
  const int n = static_cast<int>(palette.size());
  return palette[static_cast<std::size_t>((index % n + n) % n)];
}

// Returns the first step, in degrees, whose lines fall at least 80 pixels apart. For example, at
// 0.001 degrees per pixel, 1/60 gives 16.7 px and 2/60 gives 33.3 px, so 5/60 (83.3 px) is chosen.
// Past the end of the table it returns 90.
double GraticuleStep(double degreesPerPixel) {
  static const double steps[] = {0.001 / 60, 0.002 / 60, 0.005 / 60, 0.01 / 60, 0.02 / 60, 0.05 / 60,
                                 0.1 / 60,   0.2 / 60,   0.5 / 60,   1.0 / 60,  2.0 / 60,  5.0 / 60,
                                 10.0 / 60,  15.0 / 60,  30.0 / 60,  1,         2,         5,
                                 10,         15,         30,         60,        90};
  for (double step : steps) {
    if (step / degreesPerPixel >= 80)
      return step;
  }
  return 90;
}

// Tries 1, 2 and 5 times three decades around the length of 110 pixels. Each candidate is scored
// by its log distance from 110 px, plus 10 when it falls outside 80 to 150 px. At 1 metre per
// pixel the decade is 100; 100 m scores |ln(100/110)| ≈ 0.095 and wins, while 50 m and 200 m fall
// outside the range.
ScaleBar ScaleBarFor(double metresPerPixel) {
  ScaleBar best;
  // !(x > 0) also catches NaN; such input and infinity return a default-constructed bar.
  if (!(metresPerPixel > 0) || !std::isfinite(metresPerPixel))
    return best;
  const double decade = std::pow(10.0, std::floor(std::log10(metresPerPixel * 110)));
  auto score = [](double pixels) {
    const bool inside = pixels >= 80 && pixels <= 150;
    return (inside ? 0.0 : 10.0) + std::abs(std::log(pixels / 110));
  };
  for (double d : {decade / 10, decade, decade * 10}) {
    for (double m : {1.0, 2.0, 5.0}) {
      const double metres = m * d;
      const double pixels = metres / metresPerPixel;
      // Metres of 0 marks the first candidate, which is always taken.
      if (best.Metres == 0 || score(pixels) < score(best.Pixels))
        best = {metres, pixels, {}};
    }
  }
  // Labels of 1000 m or more show whole kilometres, and labels of 1 m or more show whole metres.
  // Below 1 m the label keeps three significant digits with a decimal comma, so 0.5 becomes "0,5".
  const double rounded = std::round(best.Metres);
  best.Label = best.Metres >= 1000 ? QCoreApplication::translate("kx::MapView", "%1 км").arg(static_cast<qint64>(std::round(best.Metres / 1000)))
               : best.Metres >= 1  ? QCoreApplication::translate("kx::MapView", "%1 м").arg(static_cast<qint64>(rounded))
                                   : QCoreApplication::translate("kx::MapView", "%1 м").arg(QString::number(best.Metres, 'g', 3)
                                                                    .replace(QLatin1Char('.'), QLatin1Char(',')));
  return best;
}

// Queries the index with the visible plane rectangle widened by a margin. The margin is in screen
// pixels, and dividing by the zoom scale turns it into plane units. With zones shown, the margin
// covers the largest zone (maxRadius in metres over metres per pixel, +20%, +4), capped at 20000
// px and at least kMinSectorRadius + 12.
std::vector<int> MapView::NearView() const {
  const double scale = ZoomScale(view_.Zoom());
  double margin = kMarkerRadius + 4;
  if (content_.ShowZones) {
    const double mpp = view_.MetresPerPixelAt(view_.CentreGeo().Latitude);
    margin = std::max(kMinSectorRadius + 12, std::min(state_->maxRadius / mpp * 1.2 + 4, 20000.0));
  }
  PlaneRect r = view_.Visible();
  r.Left -= margin / scale;
  r.Top -= margin / scale;
  r.Right += margin / scale;
  r.Bottom += margin / scale;
  std::vector<int> ids;
  index_.Query(r, [&ids](int id) { ids.push_back(id); });
  // Numbered markers overlap in the order of their ids; dots need no order.
  if (static_cast<int>(ids.size()) <= kSimpleMarkerCount)
    std::sort(ids.begin(), ids.end());
  return ids;
}

void MapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  State& s = *state_;
  // A drag is in progress while a station is held (id ≥ 0) and either its place or its azimuth is
  // being previewed.
  const bool dragging = s.id >= 0 && (s.preview || s.previewAzimuth);
  if (dragging) {
    // Only the dragged station moves: the rest is drawn once per drag.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // The cached scene is measured in device pixels and is rebuilt when it is marked invalid or
    // the size changes. Painting it with skip = s.id leaves the dragged station out, so each drag
    // frame only copies the image and draws that station over it.
    if (!s.dragBaseValid || s.dragBase.size() != pixels) {
      s.dragBase = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      s.dragBase.setDevicePixelRatio(dpr);
      QPainter base(&s.dragBase);
      PaintScene(base, s.id);
      s.dragBaseValid = true;
    }
    p.drawImage(QPointF(0, 0), s.dragBase);
    PaintDragged(p, s.id);
  } else {
    PaintScene(p, -1);
  }
  // Overlays go last, over either path.
  PaintOverlays(p);
}

// Each layer covers the earlier ones. NearView is computed once and shared by zones and markers,
// while lines walk every station in order.
void MapView::PaintScene(QPainter& p, int skip) {
  p.fillRect(rect(), kBackground);
  PaintGraticule(p);
  if (tiles_ && tiles_->Enabled())
    PaintTiles(p);
  const std::vector<int> ids = NearView();
  PaintLines(p, skip, -1);
  if (content_.ShowZones)
    PaintZones(p, ids, skip);
  PaintMarkers(p, ids, skip);
}

void MapView::PaintGraticule(QPainter& p) const {
  // Lines are aliased and placed at pixel centres (rounded, + 0.5), so a 1-pixel pen covers
  // exactly one row or column.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(kGraticule, 1));
  const double w = width(), h = height();
  const PlaneRect visible = view_.Visible();
  const GeoPoint topLeft = Unproject({visible.Left, visible.Top});
  const GeoPoint bottomRight = Unproject({visible.Right, visible.Bottom});
  // The whole world spans 360 degrees over kTileSize times the zoom scale in pixels.
  const double degreesPerPixel = 360.0 / (kTileSize * ZoomScale(view_.Zoom()));
  const double lonStep = GraticuleStep(degreesPerPixel);
  // Mercator stretches latitude by 1 / cos(latitude) at the centre.
  const double latStep =
      GraticuleStep(degreesPerPixel * std::cos(view_.CentreGeo().Latitude * std::numbers::pi / 180.0));
  constexpr double kMaxLines = 400;
  // k0 to k1 are the multiples of the step inside the view, clamped to ±180. kMaxLines caps each
  // direction at 400 lines.
  const double k0 = std::ceil(std::max(topLeft.Longitude, -180.0) / lonStep);
  const double k1 = std::floor(std::min(bottomRight.Longitude, 180.0) / lonStep);
  for (double k = k0; k <= k1 && k - k0 < kMaxLines; ++k) {
    const double x = std::round(view_.ToScreen(GeoPoint{0, k * lonStep}).X) + 0.5;
    p.drawLine(QPointF(x, 0), QPointF(x, h));
  }
  // The bottom edge gives the lower latitude and the top edge the upper; both are clamped to the
  // Mercator limit.
  const double j0 = std::ceil(std::max(bottomRight.Latitude, -kMercatorMaxLatitude) / latStep);
  const double j1 = std::floor(std::min(topLeft.Latitude, kMercatorMaxLatitude) / latStep);
  for (double j = j0; j <= j1 && j - j0 < kMaxLines; ++j) {
    const double y = std::round(view_.ToScreen(GeoPoint{j * latStep, 0}).Y) + 0.5;
    p.drawLine(QPointF(0, y), QPointF(w, y));
  }
}

void MapView::PaintTiles(QPainter& p) {
  // The tile level is the view zoom rounded and clamped to 0–19, with 2^z tiles per side. At z = 3
  // there are 8 tiles per side, each kTileSize / 8 plane units wide.
  const int z = std::clamp(static_cast<int>(std::lround(view_.Zoom())), 0, 19);
  const int count = 1 << z;
  const double tilePlane = kTileSize / count; // one tile in plane units
  const PlaneRect visible = view_.Visible();
  // The visible column and row ranges are clamped to the tile grid.
  const int x0 = std::clamp(static_cast<int>(std::floor(visible.Left / tilePlane)), 0, count - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor(visible.Right / tilePlane)), 0, count - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(visible.Top / tilePlane)), 0, count - 1);
  const int y1 = std::clamp(static_cast<int>(std::floor(visible.Bottom / tilePlane)), 0, count - 1);
  std::vector<TileKey> keys;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x)
      keys.push_back({z, x, y});
  }
  const PlanePoint centre = view_.Centre();
  // Squared distance from the view centre to a tile's middle. The stable sort puts the nearest
  // first and keeps row order for ties, and Want receives that order.
  auto distance = [&](const TileKey& k) {
    const double dx = (k.X + 0.5) * tilePlane - centre.X, dy = (k.Y + 0.5) * tilePlane - centre.Y;
    return dx * dx + dy * dy;
  };
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const TileKey& a, const TileKey& b) { return distance(a) < distance(b); });
  tiles_->Want(keys);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const TileKey& key : keys) {
    // A tile not yet available is skipped, so the background and graticule show through.
    const QPixmap* tile = tiles_->Find(key);
    if (!tile)
      continue;
    const ScreenPoint a = view_.ToScreen(PlanePoint{key.X * tilePlane, key.Y * tilePlane});
    const ScreenPoint b = view_.ToScreen(PlanePoint{(key.X + 1) * tilePlane, (key.Y + 1) * tilePlane});
    // A QRect built from two points includes both corners, hence the -1. Neighbouring tiles then
    // meet on the rounded edges without overlapping.
    const QRect target(QPoint(static_cast<int>(std::lround(a.X)), static_cast<int>(std::lround(a.Y))),
                       QPoint(static_cast<int>(std::lround(b.X)) - 1, static_cast<int>(std::lround(b.Y)) - 1));
    p.drawPixmap(target, *tile);
  }
}

// Walks state_->order, joining each station to the previous one of the same group. Segments that
// touch `skip` are left out, and when `only` ≥ 0 just the segments touching it are drawn. Batches
// are keyed by (full colour, colour index), and the map visits false before true, so faded lines
// are drawn first and full ones over them.
void MapView::PaintLines(QPainter& p, int skip, int only) const {
  const std::vector<int>& order = state_->order;
  const auto& stations = content_.Stations;
  const double w = width(), h = height();
  // Lines by colour, the highlighted route's after the others.
  std::map<std::pair<bool, int>, std::vector<QLineF>> batches;
  std::size_t total = 0;
  double length = 0; // pixels of line, the highlighted route's aside
  QPointF from;
  int fromId = -1;
  for (int id : order) {
    const MapStation& station = stations[static_cast<std::size_t>(id)];
    const QPointF to = ToQt(view_.ToScreen(PlaneOf(id)));
    // A new group starts a new line, with no segment across the gap.
    if (fromId < 0 || stations[static_cast<std::size_t>(fromId)].Group != station.Group) {
      from = to;
      fromId = id;
      continue;
    }
    const bool special = id == skip || id == only || fromId == skip || fromId == only;
    // Points that fall in the same pixel as the last one drawn are merged.
    if (!special && std::floor(from.x()) == std::floor(to.x()) && std::floor(from.y()) == std::floor(to.y()))
      continue;
    const bool wanted = (only < 0 || id == only || fromId == only) && id != skip && fromId != skip;
    const bool outside = std::max(from.x(), to.x()) < 0 || std::min(from.x(), to.x()) > w ||
                         std::max(from.y(), to.y()) < 0 || std::min(from.y(), to.y()) > h;
    if (wanted && !outside) {
      const bool highlighted = highlightedRoute_ && station.Route == *highlightedRoute_;
      // The key's first field is true for the highlighted route, or for every route when none is
      // highlighted.
      batches[{highlighted || !highlightedRoute_, station.Colour}].emplace_back(from, to);
      ++total;
      // Each segment adds its horizontal plus vertical length, capped at w + h.
      if (!highlighted)
        length += std::min(std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()), w + h);
    }
    from = to;
    fromId = id;
  }
  // Lines that would cover the view over and over tell nothing and cost the
  // most: then only the highlighted route keeps its lines.
  if (only < 0 && length > w * h) {
    for (auto it = batches.begin(); it != batches.end();) {
      const bool keep = highlightedRoute_ && it->first.first;
      it = keep ? std::next(it) : batches.erase(it);
    }
  }
  // Many lines go the rasteriser's fastest way: one pixel wide, opaque, not smoothed.
  const bool fine = total < 4000;
  p.setRenderHint(QPainter::Antialiasing, fine);
  for (const auto& [key, lines] : batches) {
    const QColor colour = MapColour(key.second);
    QPen pen(key.first ? (fine ? WithAlpha(colour, 200) : colour) : Faded(colour), key.first && fine ? 1.5 : 0);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
}

// The painter hands every fill of more than a few dozen spans to its
// threads and waits for them: a fill per zone made the first picture of a
// long route cost tens of milliseconds. One path per colour is one fill.
struct MapView::ZonePaths {
  std::map<int, QPainterPath> zones;   // by colour
  std::map<int, QPainterPath> sectors; // by colour
};

// Collects one path per colour, then draws all zones before all sectors, so sectors lie over
// zones. With few stations in view, each station's sector is shown as a heading hint.
void MapView::PaintZones(QPainter& p, const std::vector<int>& ids, int skip) const {
  ZonePaths paths;
  const bool headingHints = ids.size() <= kHeadingHintCount;
  for (int id : ids) {
    if (id != skip)
      AddZone(paths, id, headingHints);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  for (auto& [colour, path] : paths.zones) {
    p.setPen(QPen(WithAlpha(MapColour(colour), 150), 1));
    p.setBrush(WithAlpha(MapColour(colour), 36));
    p.drawPath(path);
  }
  for (auto& [colour, path] : paths.sectors) {
    p.setPen(QPen(WithAlpha(MapColour(colour), 170), 1));
    p.setBrush(WithAlpha(MapColour(colour), 60));
    p.drawPath(path);
  }
}

// A zone circle is added only when its radius reaches 1 px. Stations without a trigger sector get
// the circle alone.
void MapView::AddZone(ZonePaths& paths, int id, bool headingHints) const {
  const MapStation& station = content_.Stations[static_cast<std::size_t>(id)];
  const QPointF centre = ToQt(view_.ToScreen(PlaneOf(id)));
  const double radius = ZonePixelRadius(station.Place, station.Radius, view_.Zoom());
  // Shapes of one colour that overlap are filled once (winding rule), not
  // darker where they meet.
  const auto pathOf = [&station](std::map<int, QPainterPath>& byColour) -> QPainterPath& {
    QPainterPath& path = byColour[station.Colour];
    path.setFillRule(Qt::WindingFill);
    return path;
  };
  if (radius >= 1)
    pathOf(paths.zones).addEllipse(centre, radius, radius);
  const auto sector = TriggerSector(SectorAzimuthOf(id), station.Capture);
  if (!sector)
    return;
  // The current station's sector is long enough to take hold of its tip;
  // the others just show their heading without covering their neighbours.
  const bool current = current_ && *current_ == id;
  // When many stations are in view, only the current station's sector and sectors of zones at
  // least kMinOtherSectorRadius are kept.
  if (!current && !headingHints && radius < kMinOtherSectorRadius)
    return;
  // The sector is never shorter than the minimum, so it stays visible around a tiny zone.
  const double r = std::max(radius, current ? kMinSectorRadius : kMinOtherSectorRadius);
  QPainterPath& path = pathOf(paths.sectors);
  if (sector->FullCircle) {
    path.addEllipse(centre, r, r);
    return;
  }
  // Qt counts angles counter-clockwise from three o'clock; bearings run
  // clockwise from north.
  const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  path.moveTo(centre);
  // 90 - From turns a bearing into Qt's angle, and the sweep of -2 × Capture runs clockwise, so
  // Capture is half the width. For example, From 30 and Capture 15 start at Qt's 60° and sweep to
  // 30°, covering bearings 30 to 60.
  path.arcTo(box, 90.0 - sector->From, -2.0 * station.Capture);
  path.closeSubpath();
}

// Marker images are cached by key. The number sits in the upper 32 bits, colour mod 12 in bits
// 2–5, small in bit 1 and faded in bit 0. For example, number 7 and colour 13 give (7 << 32) | (1
// << 2). An image is redrawn when the device pixel ratio changes.
void MapView::PaintMarker(QPainter& p, int id, bool faded) {
  const MapStation& station = content_.Stations[static_cast<std::size_t>(id)];
  const double radius = station.Small ? kSmallMarkerRadius : kMarkerRadius;
  const int number = station.Small ? 0 : std::max(station.Number, 0);
  const quint64 key = (static_cast<quint64>(static_cast<quint32>(number)) << 32) |
                      (static_cast<quint64>((station.Colour % 12 + 12) % 12) << 2) |
                      (station.Small ? 2u : 0u) | (faded ? 1u : 0u);
  const qreal dpr = p.device()->devicePixelRatioF();
  // The diameter plus room for the pen, rounded up to whole pixels.
  const double side = std::ceil(2 * radius + 3);
  QPixmap& image = state_->markerImages[key];
  if (image.isNull() || image.devicePixelRatio() != dpr) {
    image = QPixmap(QSize(static_cast<int>(side * dpr), static_cast<int>(side * dpr)));
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter m(&image);
    m.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = faded ? Faded(MapColour(station.Colour)) : MapColour(station.Colour);
    m.setPen(QPen(faded ? QColor(Qt::white) : colour.darker(140), 1.2));
    m.setBrush(colour);
    m.drawEllipse(QPointF(side / 2, side / 2), radius, radius);
    if (number > 0) {
      QFont font = m.font();
      font.setBold(true);
      // Three-digit numbers get a smaller font to fit inside the circle.
      font.setPixelSize(number < 100 ? 11 : 9);
      m.setFont(font);
      m.setPen(Qt::white);
      m.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString::number(number));
    }
  }
  const QPointF centre = ToQt(view_.ToScreen(PlaneOf(id)));
  p.drawPixmap(QPointF(centre.x() - side / 2, centre.y() - side / 2), image);
  // A 5 px dark ring under a 2.5 px yellow one keeps the current station visible on both light and
  // dark ground. On an editable map a handle is drawn at its sector tip.
  if (current_ && *current_ == id) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 5));
    p.drawEllipse(centre, radius + 3.5, radius + 3.5);
    p.setPen(QPen(kCurrentRing, 2.5));
    p.drawEllipse(centre, radius + 3.5, radius + 3.5);
    if (editable_) {
      if (const auto tip = SectorTipOf(id)) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(*tip, 5, 5);
      }
    }
  }
}

// Two passes: other routes first (faded when a route is highlighted), then the highlighted route
// on top. The current station is skipped in both passes and drawn last.
void MapView::PaintMarkers(QPainter& p, const std::vector<int>& ids, int skip) {
  const auto& stations = content_.Stations;
  auto highlighted = [&](int id) {
    return highlightedRoute_ && stations[static_cast<std::size_t>(id)].Route == *highlightedRoute_;
  };
  // One byte per screen pixel records the pass that last drew there (0 means none). In pass 0 each
  // pixel takes one dot; in pass 1 a highlighted dot may cover a pass-0 dot, but only once.
  if (static_cast<int>(ids.size()) > kSimpleMarkerCount) {
    // Too many to tell apart: one dot per pixel, no numbers.
    const int w = width(), h = height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::map<std::pair<bool, int>, std::vector<QRect>> dots;
    for (int pass = 0; pass < 2; ++pass) {
      for (int id : ids) {
        if (id == skip || id == current_ || highlighted(id) != (pass == 1))
          continue;
        const ScreenPoint s = view_.ToScreen(PlaneOf(id));
        const int x = static_cast<int>(std::floor(s.X)), y = static_cast<int>(std::floor(s.Y));
        if (x < 0 || y < 0 || x >= w || y >= h)
          continue;
        std::uint8_t& mark = seen[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x)];
        if (mark > pass)
          continue;
        mark = static_cast<std::uint8_t>(pass + 1);
        const bool faded = highlightedRoute_ && pass == 0;
        // Each dot is a 3×3 square centred on the station's pixel, batched by (full, colour) for
        // one draw per batch.
        dots[{!faded, stations[static_cast<std::size_t>(id)].Colour}].emplace_back(x - 1, y - 1, 3, 3);
      }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (const auto& [key, rects] : dots) {
      const QColor colour = MapColour(key.second);
      p.setBrush(key.first ? colour : Faded(colour));
      p.drawRects(rects.data(), static_cast<int>(rects.size()));
    }
  } else {
    for (int pass = 0; pass < 2; ++pass) {
      for (int id : ids) {
        if (id != skip && id != current_ && highlighted(id) == (pass == 1))
          PaintMarker(p, id, highlightedRoute_ && pass == 0);
      }
    }
  }
  // Drawn last, over everything, unless it is the station being dragged.
  if (current_ && *current_ != skip)
    PaintMarker(p, *current_, false);
}

// Drawn over the cached scene: only the lines touching the dragged station, its zone and its
// marker.
void MapView::PaintDragged(QPainter& p, int id) {
  PaintLines(p, -1, id);
  if (content_.ShowZones)
    PaintZones(p, {id}, -1);
  PaintMarker(p, id, false);
}

void MapView::PaintOverlays(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  const QFontMetricsF metrics(font);
  const double h = height(), w = width();
  const ScaleBar bar = ScaleBarFor(view_.MetresPerPixelAt(view_.CentreGeo().Latitude));
  const double x0 = 12, y0 = h - 10;
  // The white box is as wide as the longer of the bar and its label, plus padding.
  const double boxWidth = std::max(bar.Pixels, metrics.horizontalAdvance(bar.Label)) + 12;
  p.fillRect(QRectF(x0 - 6, y0 - metrics.height() - 12, boxWidth, metrics.height() + 18),
             QColor(255, 255, 255, 170));
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(x0, y0), QPointF(x0 + bar.Pixels, y0));
  // The end ticks sit one pixel inside the bar's ends, so the 2 px flat-capped ticks stay within
  // it.
  p.drawLine(QPointF(x0 + 1, y0), QPointF(x0 + 1, y0 - 5));
  p.drawLine(QPointF(x0 + bar.Pixels - 1, y0), QPointF(x0 + bar.Pixels - 1, y0 - 5));
  p.drawText(QPointF(x0, y0 - 7 - metrics.descent()), bar.Label);
  // Attribution is shown bottom right only while tiles are drawn.
  if (tiles_ && tiles_->Enabled()) {
    const QString text = tiles_->Attribution();
    const double tw = metrics.horizontalAdvance(text) + 8, th = metrics.height() + 4;
    const QRectF box(w - tw, h - th, tw, th);
    p.fillRect(box, QColor(255, 255, 255, 190));
    p.setPen(kInk);
    p.drawText(box, Qt::AlignCenter, text);
  }
}

} // namespace kx
