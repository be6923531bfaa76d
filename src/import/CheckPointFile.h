#pragma once

// Check-point files (.chp): named control points, each with a zone that is
// either a circle (centre and radius) or polygons with optional inner ones.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/MessageSink.h"
#include "import/PointRow.h"

namespace kx {

inline constexpr const char* kMsgCheckPointFileNotFound =
    KX_TEXT("kx::Core", "Файл контрольных точек не найден.");
inline constexpr const char* kMsgCheckPointFileNotOpened =
    KX_TEXT("kx::Core", "Не удалось открыть Файл контрольных точек.");

// Radius and parameter bounds of a check point.
inline constexpr std::int32_t kMinCheckPointRadius = 2;
inline constexpr std::int32_t kMaxCheckPointRadius = 32500;
inline constexpr std::int32_t kMaxCheckPointParameter = 600;

// One polygon vertex: its two numbers in the order they stand in the file.
struct TrackVertex {
  double First = 0;
  double Second = 0;

  bool operator==(const TrackVertex&) const = default;
};

struct TTrackPolygon {
  std::vector<TrackVertex> Vertices;

  std::int32_t Count() const { return static_cast<std::int32_t>(Vertices.size()); }
  bool operator==(const TTrackPolygon&) const = default;
};

using PolygonList = std::vector<TTrackPolygon>;

struct TCheckPoint {
  std::string Name; // UTF-8
  // The circle zone; meaningful only when the point has no polygons.
  double Latitude = 0;  // degrees, north positive
  double Longitude = 0; // degrees, east positive
  std::int32_t Radius = 0;
  std::int32_t Parameter = 0;      // first number of the "Prms=" line, 0 to 600
  std::optional<PolygonList> PExt; // none when the file gave none
  std::optional<PolygonList> PInt;

  bool IsCircle() const { return !PExt && !PInt; }
};

using CheckPointList = std::vector<TCheckPoint>;

// Reads a check-point file into a list sorted by name. No list when the file
// does not exist or cannot be opened; the user is told why (title
// kCheckPointTitle). A file that cannot be read or holds no usable point
// gives an empty list.
std::optional<CheckPointList> ReadCheckPointFile(const std::string& fileName,
                                                 MessageSink& messages);

// The points of a check-point file's bytes (Windows-1251 text), sorted by name.
CheckPointList ParseCheckPoints(std::string_view fileBytes);

// Sorts by name, ignoring case, as the user's locale orders names. Points of
// equal name keep no guaranteed order.
void SortCheckPoints(CheckPointList& points);

// Appends the polygons of a polygon list text (what follows "PExt=" or
// "PInt="): "(x y,x y,...)", more polygons after ",". A syntax error ends
// the text; the vertices completed before it remain.
void ParsePolygons(const std::string& text, PolygonList& polygons);

// The picker's rows of the points whose zone is a circle, in list order.
std::vector<PointRow> CheckPointRows(const CheckPointList& points);

} // namespace kx
