// kxroute points FILE: the point rows of a check-point, KML or waypoint file,
// one a line, TAB-separated, as the point picker would list them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "import/CheckPointFile.h"
#include "import/KmlFile.h"
#include "import/WaypointFile.h"

namespace kx::cli {

namespace {

// The KML reader fails silently, as the picker wants; a tool run from a
// script must still say why it exits with a failure.
constexpr const char* kMsgKmlFileUnreadable = "Не удалось прочитать файл KML.";

class StderrSink : public MessageSink {
public:
  void ShowMessage(const std::string&, const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
};

enum class PointFileKind { CheckPoints, Kml, Waypoints, Unknown };

PointFileKind KindOf(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c | (c >= 'A' && c <= 'Z' ? 0x20 : 0));
  });
  if (extension == ".chp")
    return PointFileKind::CheckPoints;
  if (extension == ".kml")
    return PointFileKind::Kml;
  if (extension == ".wpt")
    return PointFileKind::Waypoints;
  return PointFileKind::Unknown;
}

// Names come from outside: a TAB or a line break inside one must not split
// the row.
std::string Cell(const std::string& text) {
  std::string cell = text;
  std::replace_if(
      cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return cell;
}

void PrintRows(const std::vector<PointRow>& rows) {
  for (const PointRow& row : rows) {
    std::printf("%s\t%s\t%s\t%s\n", Cell(row.Name).c_str(), Cell(row.Latitude).c_str(),
                Cell(row.Longitude).c_str(), Cell(row.Radius).c_str());
  }
}

// The rows of the file, or none when it was not read.
std::optional<std::vector<PointRow>> ReadRows(const std::string& fileName, PointFileKind kind) {
  StderrSink messages;
  std::vector<PointRow> rows;
  switch (kind) {
  case PointFileKind::CheckPoints: {
    std::optional<CheckPointList> points = ReadCheckPointFile(fileName, messages);
    if (!points)
      return std::nullopt;
    return CheckPointRows(*points);
  }
  case PointFileKind::Kml:
    if (!ReadKmlFile(fileName, rows)) {
      std::fprintf(stderr, "%s\n", kMsgKmlFileUnreadable);
      return std::nullopt;
    }
    return rows;
  case PointFileKind::Waypoints:
    if (!ReadWaypointFile(fileName, rows, messages))
      return std::nullopt;
    return rows;
  case PointFileKind::Unknown:
    break;
  }
  return std::nullopt;
}

} // namespace

int RunPoints(const std::vector<std::string>& args) {
  const PointFileKind kind = args.size() == 1 ? KindOf(args[0]) : PointFileKind::Unknown;
  if (kind == PointFileKind::Unknown) {
    std::fputs("usage: kxroute points FILE.chp|FILE.kml|FILE.wpt\n", stderr);
    return kExitUsage;
  }
  std::optional<std::vector<PointRow>> rows = ReadRows(args[0], kind);
  if (!rows)
    return kExitFailed;
  PrintRows(*rows);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

} // namespace kx::cli
