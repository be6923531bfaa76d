#pragma once

#include <string>

#include "text/Translation.h"

namespace kx {

// Shown for a point whose file gives it no name.
inline constexpr const char* kNoPointName = KX_TEXT("kx::Core", "Без названия");

// One row of the point picker's list: the texts of the columns "Название",
// "Широта", "Долгота" and "Радиус".
struct PointRow {
  std::string Name;
  std::string Latitude;
  std::string Longitude;
  std::string Radius;

  bool operator==(const PointRow&) const = default;
};

} // namespace kx
