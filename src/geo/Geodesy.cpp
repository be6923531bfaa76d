/*
 * Solves geodesics on WGS 84 through GeographicLib's shared WGS84 instance. Measure does one
 * inverse solution for both length and bearing, and Bearing takes its result. BearingDifference
 * builds on NormalBearing.
 */
#include "geo/Geodesy.h"

#include <cmath>

#include <GeographicLib/Geodesic.hpp>

namespace kx {

namespace {

const GeographicLib::Geodesic& Earth() { return GeographicLib::Geodesic::WGS84(); }

} // namespace

double Distance(const GeoPoint& a, const GeoPoint& b) {
  double metres = 0;
  Earth().Inverse(a.Latitude, a.Longitude, b.Latitude, b.Longitude, metres);
  return metres;
}

double Bearing(const GeoPoint& from, const GeoPoint& to) {
  return Measure(from, to).Bearing;
}

Leg Measure(const GeoPoint& from, const GeoPoint& to) {
  Leg leg;
  // Equal points return the zeroed leg, so the bearing from a point to itself is 0, whatever
  // azimuth the solver would report.
  if (from == to)
    return leg;
  double azimuth1 = 0, azimuth2 = 0;
  Earth().Inverse(from.Latitude, from.Longitude, to.Latitude, to.Longitude, leg.Metres, azimuth1,
                  azimuth2);
  leg.Bearing = NormalBearing(azimuth1);
  return leg;
}

GeoPoint Destination(const GeoPoint& from, double bearing, double metres) {
  GeoPoint to;
  Earth().Direct(from.Latitude, from.Longitude, bearing, metres, to.Latitude, to.Longitude);
  return to;
}

double NormalBearing(double degrees) {
  if (!std::isfinite(degrees))
    return 0;
  double b = std::fmod(degrees, 360.0);
  if (b < 0)
    b += 360.0;
  // A tiny negative remainder plus 360 can round to exactly 360, so that value is folded to 0 to
  // keep the range half-open.
  return b >= 360.0 ? 0.0 : b;
}

double BearingDifference(double a, double b) {
  const double d = NormalBearing(a - b);
  // With a = 10 and b = 350, 10 − 350 = −340 normalises to 20, and 20 is the result.
  return d > 180.0 ? 360.0 - d : d;
}

} // namespace kx
