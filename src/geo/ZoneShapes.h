#pragma once

// The shapes of a station's zone and trigger sector. Web Mercator keeps
// angles, so a sector drawn on screen with the bearings below points where
// the device looks; a zone's true outline on the ground is a geodesic circle.

#include <optional>
#include <vector>

#include "geo/GeoPoint.h"
#include "geo/WebMercator.h"

namespace kx {

// `segments` points of the ground circle of `radius` metres around `centre`,
// clockwise from north; none for a radius of 0 or below.
std::vector<GeoPoint> ZoneOutline(const GeoPoint& centre, double radius, int segments = 64);

// A zone's radius in screen pixels at a zoom (the scale at its latitude).
double ZonePixelRadius(const GeoPoint& centre, double radius, double zoom);

// The bearings that bound the trigger sector, azimuth − capture clockwise to
// azimuth + capture, both in [0, 360). A capture angle of 0 or below is "the
// heading is not checked" and has no sector; 180 or more covers the circle.
struct SectorEdges {
  double From = 0;
  double To = 0;
  bool FullCircle = false;
};
std::optional<SectorEdges> TriggerSector(double azimuth, double capture);

// The screen offset of a step of `length` pixels along a bearing (north up,
// y down), and the bearing of an offset; the bearing of (0, 0) is 0.
ScreenPoint BearingOffset(double bearing, double length);
double OffsetBearing(double dx, double dy);

} // namespace kx
