#pragma once

// The kinds of point file and the one place that reads each with its own
// reader, for the point picker and the command-line tool alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/MessageSink.h"
#include "import/PointRow.h"
#include "text/Translation.h"

namespace kx {

// In the order the point picker and the settings know them. A KMZ file is
// chosen in the picker's KML mode; it has a reader of its own.
enum class PointFileKind { CheckPoint, Waypoint, Kml, Gpx, Kmz };

// Why a file gave no rows, where its reader says nothing itself.
inline constexpr const char* kMsgPointFileNotFound = KX_TEXT("kx::Core", "Файл не найден.");
inline constexpr const char* kMsgKmlFileDamaged = KX_TEXT("kx::Core", "Ошибка в файле KML.");
inline constexpr const char* kMsgGpxFileDamaged = KX_TEXT("kx::Core", "Ошибка в файле GPX.");
inline constexpr const char* kMsgKmzFileDamaged = KX_TEXT("kx::Core", "Ошибка в файле KMZ.");
inline constexpr const char* kMsgPointFileDamaged = KX_TEXT("kx::Core", "Ошибка в файле точек.");
inline constexpr const char* kMsgPointFileKindUnknown =
    KX_TEXT("kx::Core", "Неизвестный вид файла точек: нужен файл .chp, .kml, .kmz, .gpx или .wpt.");

// The kind a file name's extension names (.chp, .wpt, .kml, .gpx, .kmz, in
// any case); none for any other.
std::optional<PointFileKind> PointFileKindOf(std::string_view fileName);

struct PointFileRead {
  std::optional<PointFileKind> Kind; // the reader used; none for an unknown kind
  bool Read = false;                 // the reader's answer
  std::string Failure;               // when not read: why, in the session's language
};

// Appends the rows of a point file, read by the reader of `kind` or, without
// one, of the kind the file's extension names; asked for KML, a file named
// *.kmz is read as KMZ. The check-point and waypoint readers tell
// `messages` why they refuse a file; the KML, KMZ and GPX readers are silent
// and keep the rows read before a failure. Either way Failure says why.
PointFileRead ReadPointRows(const std::string& fileName, std::optional<PointFileKind> kind,
                            std::vector<PointRow>& rows, MessageSink& messages);

} // namespace kx
