#pragma once

// The text form of a station's zone as the route editor shows and reads it,
// and the check a station must pass before it can be left. No window here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/RouteRecords.h"
#include "text/Translation.h"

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
  const char* Message; // in the session's language
};

inline constexpr const char* kMsgBadLatitude = KX_TEXT("kx::Core", "Неверная широта");
inline constexpr const char* kMsgBadLongitude = KX_TEXT("kx::Core", "Неверная долгота");
inline constexpr const char* kMsgLatitudeAbove90 =
    KX_TEXT("kx::Core", "Широта не может быть больше 90°");
inline constexpr const char* kMsgLongitudeAbove180 =
    KX_TEXT("kx::Core", "Долгота не может быть больше 180°");

// Whether a stored coordinate has room in a field of `degreeDigits` degree
// positions (its sign aside). One that has not shows as the blank template.
bool CoordinateFits(std::int32_t stored, int degreeDigits);

// Checks the five fields in order; the first failure, or nothing. A blank
// coordinate field passes while it stands for a stored value of `shown` that
// has no room in it: the user never typed there, and the value is kept.
std::optional<FieldError> ValidateStation(const StationFieldTexts& fields,
                                          const TStation& shown = {});

// What the user is told about the coordinates of a station that cannot be
// shown in their fields; the field is the first of them.
struct FieldNote {
  StationField Field;
  std::string Message;
};
std::optional<FieldNote> UnshowableNote(const TStation& station);

// The texts showing a station's zone.
StationFieldTexts StationTexts(const TStation& station);

// Stores the five texts into a station. A coordinate the fields cannot show
// as it is (negative, or too wide for its degree positions) is kept while its
// field still shows what StationTexts gave for it.
void StoreStationTexts(const StationFieldTexts& fields, TStation& station);

} // namespace kx
