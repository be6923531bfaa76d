#pragma once

// The text of one coordinate as the point picker lists it: "55° 45,349’ N".

#include <cstdint>
#include <string>

namespace kx {

// A value in degrees. Minutes and thousandths are cut, not rounded; exactly
// 0 takes the negative letter.
std::string FormatCoordinate(double degrees, char positive, char negative);

// A fixed-point value in 1/100000 of a degree. Exactly 0 takes the positive
// letter.
std::string FormatFixedCoordinate(std::int64_t value, char positive, char negative);

} // namespace kx
