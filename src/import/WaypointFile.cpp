/*
 * Reads OziExplorer waypoint text into picker rows. The bytes are decoded to UTF-8 and split by
 * ForEachLine. The first four lines are kept as the header, and each later line that parses as a
 * waypoint becomes a row in a local list. Those rows are moved onto the caller's vector only after
 * the header's kind mark and datum check out, so a refused file appends nothing.
 */
#include "import/WaypointFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "import/CoordinateText.h"
#include "import/FileBytes.h"
#include "import/TextLines.h"
#include "text/Codepage.h"

namespace kx {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kHeaderLines = 4;
constexpr std::size_t kUsedFields = 4; // number, name, latitude, longitude

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  return TrimBy(text, IsBlank);
}

std::string DecodeText(std::string_view bytes) {
  std::string_view body =
      bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes;
  // Valid UTF-8 is returned without its byte-order mark; any other text is taken as Windows-1251.
  if (IsValidUtf8(body))
    return std::string(body);
  return Cp1251ToUtf8(bytes);
}

// A decimal number of degrees within ±limit, or none.
std::optional<double> ReadDegrees(std::string_view text, double limit) {
  // from_chars accepts a leading '-' but not '+', so one '+' is dropped; "+-5" keeps its '+' and
  // fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-')
    text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // ptr != end rejects trailing text such as "55.7N"; the negated comparison also rejects NaN, and
  // the limit rejects infinities.
  if (text.empty() || ec != std::errc() || ptr != end || !(std::fabs(value) <= limit))
    return std::nullopt;
  return value;
}

// The row of a waypoint line, or none when the line is not a waypoint.
std::optional<PointRow> WaypointRow(std::string_view line, const std::string& unnamed) {
  std::array<std::string_view, kUsedFields> fields;
  std::size_t count = 0;
  std::size_t pos = 0;
  // Splitting stops after four fields. For "1,,55.7" it yields "1", "" and "55.7", then pos 8
  // passes the size 7, leaving three fields, so the line is skipped.
  while (count < kUsedFields && pos <= line.size()) {
    std::size_t comma = line.find(',', pos);
    if (comma == std::string_view::npos)
      comma = line.size();
    fields[count++] = Trim(line.substr(pos, comma - pos));
    pos = comma + 1;
  }
  if (count < kUsedFields)
    return std::nullopt;
  const std::optional<double> latitude = ReadDegrees(fields[2], 90);
  const std::optional<double> longitude = ReadDegrees(fields[3], 180);
  if (!latitude || !longitude)
    return std::nullopt;
  return PointRow{fields[1].empty() ? unnamed : std::string(fields[1]),
                  FormatCoordinate(*latitude, 'N', 'S'), FormatCoordinate(*longitude, 'E', 'W'),
                  kWaypointRadius};
}

} // namespace

bool ReadWaypointText(std::string_view bytes, std::vector<PointRow>& rows, MessageSink& messages) {
  const std::string text = DecodeText(bytes);
  std::array<std::string_view, kHeaderLines> header;
  std::size_t lineNumber = 0;
  std::vector<PointRow> read;
  const std::string unnamed = Tr(kNoPointName);
  ForEachLine(text, [&](std::string_view line) {
    if (lineNumber < kHeaderLines)
      header[lineNumber] = line;
    else if (std::optional<PointRow> row = WaypointRow(line, unnamed))
      read.push_back(std::move(*row));
    ++lineNumber;
  });
  // Too few lines, or no kind mark in the first line, refuses the file.
  if (lineNumber < kHeaderLines || header[0].find(kWaypointHeaderMark) == std::string_view::npos) {
    messages.ShowMessage(Tr(kPointPickerTitle), Tr(kMsgWaypointFileUnreadable));
    return false;
  }
  const std::string_view datum = Trim(header[1]);
  if (datum != kWaypointDatum) {
    messages.ShowMessage(Tr(kPointPickerTitle),
                         Tr(kMsgWaypointDatumUnsupported) + std::string(datum));
    return false;
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()),
              std::make_move_iterator(read.end()));
  return true;
}

bool ReadWaypointFile(const std::string& fileName, std::vector<PointRow>& rows,
                      MessageSink& messages) {
  std::string bytes;
  if (ReadFileBytes(fileName, bytes) != FileReadStatus::Ok) {
    messages.ShowMessage(Tr(kPointPickerTitle), Tr(kMsgWaypointFileUnreadable));
    return false;
  }
  return ReadWaypointText(bytes, rows, messages);
}

} // namespace kx
