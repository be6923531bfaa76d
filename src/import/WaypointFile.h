#pragma once

// OziExplorer waypoint files (.wpt): four header lines (the first names the
// file kind, the second the datum), then one waypoint a line, its fields
// separated by commas: number, name, latitude, longitude (decimal degrees),
// and more that the picker does not use.

#include <string>
#include <string_view>
#include <vector>

#include "import/MessageSink.h"
#include "import/PointRow.h"

namespace kx {

inline constexpr const char* kMsgWaypointFileUnreadable =
    KX_TEXT("kx::Core", "Не удалось прочитать файл точек OziExplorer.");
inline constexpr const char* kMsgWaypointDatumUnsupported =
    KX_TEXT("kx::Core", "Система координат файла не поддерживается: ");
inline constexpr const char* kWaypointHeaderMark = "Waypoint File";
inline constexpr const char* kWaypointDatum = "WGS 84";
inline constexpr const char* kWaypointRadius = "30";

// Appends one row per usable waypoint. A missing or unreadable file, one
// without the header, or one in another datum is refused with a message
// (title kPointPickerTitle) and the answer false; lines that are not
// waypoints are skipped.
bool ReadWaypointFile(const std::string& fileName, std::vector<PointRow>& rows,
                      MessageSink& messages);

// The same for the file's bytes: UTF-8 when they are valid UTF-8 (a
// byte-order mark is dropped), else Windows-1251.
bool ReadWaypointText(std::string_view bytes, std::vector<PointRow>& rows, MessageSink& messages);

} // namespace kx
