/*
 * Chooses a point reader by file kind, either the one given or the one taken from the extension,
 * and appends its rows. The reader runs with a RememberingSink, which passes every message to the
 * caller's sink and keeps the last one. On failure that message becomes the reason; when the
 * reader sent none, the reason is "not found" or a kind-specific "damaged" text. Check-point files
 * are read into points first and then turned into rows.
 */
#include "import/PointFiles.h"

#include <algorithm>
#include <filesystem>

#include "import/CheckPointFile.h"
#include "import/GpxFile.h"
#include "import/KmlFile.h"
#include "import/KmzFile.h"
#include "import/WaypointFile.h"

namespace kx {

namespace {

// Passes the readers' messages on and keeps the last one as the reason.
class RememberingSink : public MessageSink {
public:
  explicit RememberingSink(MessageSink& next) : next_(next) {}
  void ShowMessage(const std::string& title, const std::string& text) override {
    // Each message overwrites the one kept before; `last` stays empty when the reader sends none.
    last = text;
    next_.ShowMessage(title, text);
  }
  std::string last;

private:
  MessageSink& next_;
};

bool ReadRows(PointFileKind kind, const std::string& fileName, std::vector<PointRow>& rows,
              MessageSink& messages) {
  switch (kind) {
  case PointFileKind::CheckPoint:
    if (std::optional<CheckPointList> points = ReadCheckPointFile(fileName, messages)) {
      // Only circle points become rows, so a check-point file with no circle points counts as read
      // while appending nothing.
      std::vector<PointRow> found = CheckPointRows(*points);
      rows.insert(rows.end(), found.begin(), found.end());
      return true;
    }
    return false;
  case PointFileKind::Waypoint:
    return ReadWaypointFile(fileName, rows, messages);
  case PointFileKind::Kml:
    return ReadKmlFile(fileName, rows);
  case PointFileKind::Gpx:
    return ReadGpxFile(fileName, rows);
  case PointFileKind::Kmz:
    return ReadKmzFile(fileName, rows);
  }
  // Reached only for a value outside the enum's named ones.
  return false;
}

const char* DamagedText(PointFileKind kind) {
  switch (kind) {
  case PointFileKind::Kml:
    return kMsgKmlFileDamaged;
  case PointFileKind::Gpx:
    return kMsgGpxFileDamaged;
  case PointFileKind::Kmz:
    return kMsgKmzFileDamaged;
  case PointFileKind::CheckPoint:
  case PointFileKind::Waypoint:
    break;
  }
  // The check-point and waypoint kinds share the generic text.
  return kMsgPointFileDamaged;
}

} // namespace

std::optional<PointFileKind> PointFileKindOf(std::string_view fileName) {
  // The extension starts at the last dot of the file name, so "a.tar.kml" gives ".kml"; a file
  // named just ".kml" has no extension and no kind.
  std::string extension = std::filesystem::path(fileName).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  if (extension == ".chp")
    return PointFileKind::CheckPoint;
  if (extension == ".wpt")
    return PointFileKind::Waypoint;
  if (extension == ".kml")
    return PointFileKind::Kml;
  if (extension == ".gpx")
    return PointFileKind::Gpx;
  if (extension == ".kmz")
    return PointFileKind::Kmz;
  return std::nullopt;
}

PointFileRead ReadPointRows(const std::string& fileName, std::optional<PointFileKind> kind,
                            std::vector<PointRow>& rows, MessageSink& messages) {
  PointFileRead result;
  const std::optional<PointFileKind> named = PointFileKindOf(fileName);
  result.Kind = kind ? kind : named;
  // A file named .kmz that the caller marks as KML is read as an archive, so the KML reader is
  // never handed zip bytes.
  if (result.Kind == PointFileKind::Kml && named == PointFileKind::Kmz)
    result.Kind = PointFileKind::Kmz;
  if (!result.Kind) {
    result.Failure = Tr(kMsgPointFileKindUnknown);
    return result;
  }
  RememberingSink sink(messages);
  result.Read = ReadRows(*result.Kind, fileName, rows, sink);
  if (result.Read)
    return result;
  result.Failure = sink.last;
  // The KML, GPX and KMZ readers send no messages, so their failures always reach this branch.
  if (result.Failure.empty()) {
    std::error_code ec;
    // The error_code form does not throw; when the check itself fails, exists gives false and the
    // file is reported as not found.
    if (!std::filesystem::exists(fileName, ec))
      result.Failure = Tr(kMsgPointFileNotFound);
    else
      result.Failure = Tr(DamagedText(*result.Kind));
  }
  return result;
}

} // namespace kx
