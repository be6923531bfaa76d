// kxroute points FILE: the point rows of a check-point, KML, KMZ, GPX or waypoint file,
// one a line, TAB-separated, as the point picker would list them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "import/PointFiles.h"

namespace kx::cli {

namespace {

// The readers' complaints come back as the reading's failure, said once.
class QuietSink : public MessageSink {
public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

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

constexpr const char* kUsage = "usage: kxroute points FILE.chp|FILE.kml|FILE.kmz|FILE.gpx|FILE.wpt\n";

} // namespace

int RunPoints(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  QuietSink messages;
  std::vector<PointRow> rows;
  const PointFileRead read = ReadPointRows(args[0], std::nullopt, rows, messages);
  if (!read.Read) {
    std::fprintf(stderr, "%s\n", read.Failure.c_str());
    if (!read.Kind) {
      std::fputs(kUsage, stderr);
      return kExitUsage;
    }
    return kExitFailed;
  }
  PrintRows(rows);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

} // namespace kx::cli
