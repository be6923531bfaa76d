#pragma once

// Distances, bearings and destination points on the WGS 84 ellipsoid.

#include "geo/GeoPoint.h"

namespace kx {

// Metres along the geodesic from `a` to `b`.
double Distance(const GeoPoint& a, const GeoPoint& b);

// The initial bearing from `from` towards `to`, degrees clockwise from north
// in [0, 360). Two equal points give 0.
double Bearing(const GeoPoint& from, const GeoPoint& to);

// Length and initial bearing of the geodesic from `from` to `to`, solved
// once: checks that need both of every leg of a route pay for one solution.
struct Leg {
  double Metres = 0;
  double Bearing = 0; // as Bearing()
};
Leg Measure(const GeoPoint& from, const GeoPoint& to);

// The point `metres` away from `from` along the initial bearing `bearing`.
GeoPoint Destination(const GeoPoint& from, double bearing, double metres);

// The smallest difference of two bearings on the circle, in [0, 180].
double BearingDifference(double a, double b);

// A bearing brought into [0, 360).
double NormalBearing(double degrees);

} // namespace kx
