/*
 * Builds the map geometry of a station: its zone as a geodesic outline or a pixel radius, and its
 * trigger sector as edge bearings. Bearings convert to and from screen offsets with north up and y
 * down.
 */
#include "geo/ZoneShapes.h"

#include <cmath>
#include <numbers>

#include "geo/Geodesy.h"

namespace kx {

namespace {

constexpr double kRadian = std::numbers::pi / 180.0;

} // namespace

std::vector<GeoPoint> ZoneOutline(const GeoPoint& centre, double radius, int segments) {
  std::vector<GeoPoint> outline;
  if (!(radius > 0) || segments < 3)
    return outline;
  outline.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i)
    outline.push_back(Destination(centre, 360.0 * i / segments, radius));
  return outline;
}

double ZonePixelRadius(const GeoPoint& centre, double radius, double zoom) {
  return radius > 0 ? radius / MetresPerPixel(centre.Latitude, zoom) : 0.0;
}

std::optional<SectorEdges> TriggerSector(double azimuth, double capture) {
  if (!(capture > 0))
    return std::nullopt;
  if (capture >= 180)
    return SectorEdges{0, 0, true};
  // Azimuth 10 with capture 30 gives From 340 and To 40, so From exceeds To when the sector spans
  // north.
  return SectorEdges{NormalBearing(azimuth - capture), NormalBearing(azimuth + capture), false};
}

ScreenPoint BearingOffset(double bearing, double length) {
  return {length * std::sin(bearing * kRadian), -length * std::cos(bearing * kRadian)};
}

double OffsetBearing(double dx, double dy) {
  if (dx == 0 && dy == 0)
    return 0;
  // atan2(dx, −dy) measures clockwise from screen up: (1, 0) gives 90 and (0, 1) gives 180.
  return NormalBearing(std::atan2(dx, -dy) / kRadian);
}

} // namespace kx
