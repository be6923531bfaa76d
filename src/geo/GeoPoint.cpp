/*
 * Converts between degrees and the packed DDDMMmmm integers the project stores, and turns a
 * station's stored pair into a point. PackedDegrees and PackedCoordinate undo each other to the
 * nearest thousandth of a minute. StationPoint screens a pair before converting it.
 */
#include "geo/GeoPoint.h"

#include <cmath>
#include <cstdlib>

namespace kx {

double PackedDegrees(std::int32_t packed) {
  const bool negative = packed < 0;
  const std::int64_t v = std::llabs(static_cast<std::int64_t>(packed));
  // The low five digits are thousandths of a minute, and 60000 of them make a degree: 5545349
  // gives 55 + 45349/60000, about 55.75582.
  const double degrees = static_cast<double>(v / 100000) + static_cast<double>(v % 100000) / 60000.0;
  return negative ? -degrees : degrees;
}

std::int32_t PackedCoordinate(double degrees) {
  // The negated test also sends NaN and 0 to 0. The 20000-degree cap keeps whole * 100000 within
  // int32.
  if (!(degrees > 0) || !std::isfinite(degrees) || degrees > 20000)
    return 0;
  // Whole thousandths of a minute, rounded once, then split.
  const auto thousandths = static_cast<std::int64_t>(std::llround(degrees * 60000.0));
  const std::int64_t whole = thousandths / 60000;
  // 10.9999999 degrees gives 659999.994, which rounds to 660000: whole 11, rest 0, packed 1100000.
  const std::int64_t rest = thousandths % 60000;
  return static_cast<std::int32_t>(whole * 100000 + rest);
}

std::optional<GeoPoint> StationPoint(std::int32_t latitude, std::int32_t longitude) {
  if (latitude < 0 || longitude < 0 || (latitude == 0 && longitude == 0))
    return std::nullopt;
  // Minutes of 60 and above are not a place either.
  if (latitude % 100000 >= 60000 || longitude % 100000 >= 60000)
    return std::nullopt;
  const GeoPoint p{PackedDegrees(latitude), PackedDegrees(longitude)};
  if (p.Latitude > 90 || p.Longitude > 180)
    return std::nullopt;
  return p;
}

} // namespace kx
