#pragma once

// A point on the ground in degrees, and the packed degrees-and-minutes form
// the project stores (DDDMMmmm: degrees, minutes, thousandths of a minute).
// The project has no hemisphere: latitudes are north and longitudes east.

#include <cstdint>
#include <optional>

namespace kx {

struct GeoPoint {
  double Latitude = 0;  // degrees, north positive
  double Longitude = 0; // degrees, east positive

  bool operator==(const GeoPoint&) const = default;
};

// Degrees of a packed coordinate: 5545349 is 55° 45,349’.
double PackedDegrees(std::int32_t packed);

// The packed form of a value in degrees, to the nearest thousandth of a
// minute (a minute that rounds up to 60 carries into the degrees).
// Negative values are not representable and give 0.
std::int32_t PackedCoordinate(double degrees);

// Where a station stands, or none when it has no place: latitude and
// longitude both 0 (a new station), negative, or beyond 90° / 180°.
std::optional<GeoPoint> StationPoint(std::int32_t latitude, std::int32_t longitude);

} // namespace kx
