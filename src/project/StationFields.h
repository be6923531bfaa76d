#pragma once

// The text form of a station's zone as the route editor shows and reads it,
// and the check a station must pass before it can be left. No window here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/RouteRecords.h"

namespace kx {

// Blank templates of the coordinate fields: degrees (2 or 3 digits),
// minutes (2) and thousandths of a minute (3).
inline constexpr const char* kLatitudeTemplate = "  °   ,   ’";
inline constexpr const char* kLongitudeTemplate = "   °   ,   ’";
inline constexpr int kLatitudeDegreeDigits = 2;
inline constexpr int kLongitudeDegreeDigits = 3;

enum class StationField { Latitude, Longitude, Radius, Azimut, DeltaAzimut };

// The five texts of the coordinates page.
struct StationFieldTexts {
  std::string Latitude;
  std::string Longitude;
  std::string Radius;
  std::string Azimut;
  std::string DeltaAzimut;

  bool operator==(const StationFieldTexts&) const = default;
};

struct CoordinateParts {
  std::int32_t Degrees = 0;
  std::int32_t Minutes = 0;
  std::int32_t Thousandths = 0;
  std::int64_t Stored() const;
};

// Any text fitted into a coordinate template: cut at the fixed characters,
// each piece right-aligned in its positions (rightmost characters kept),
// anything after the closing sign dropped.
std::string FitCoordinateText(std::string_view text, int degreeDigits);

// A stored coordinate in its field. A negative value (written by another
// program; we have no hemisphere) shows as its absolute value.
std::string CoordinateText(std::int32_t stored, int degreeDigits);

// Reads "%d° %d,%d’": all three numbers or nothing.
std::optional<CoordinateParts> ReadCoordinate(std::string_view text);

// A whole decimal number, spaces and a sign allowed before it, nothing after.
std::optional<std::int32_t> ReadNumberField(std::string_view text);

struct FieldError {
  StationField Field;
  const char* Message;
};

// Checks the five fields in order; the first failure, or nothing.
std::optional<FieldError> ValidateStation(const StationFieldTexts& fields);

// The texts showing a station's zone.
StationFieldTexts StationTexts(const TStation& station);

// Stores the five texts into a station. A negative coordinate whose field
// still shows what StationTexts gave for it is kept as it was.
void StoreStationTexts(const StationFieldTexts& fields, TStation& station);

} // namespace kx
