/*
 * Reads a check-point file line by line into a list sorted by name. A record opens with "Name=".
 * It takes its zone from "PExt=", either a circle or polygons, and inner polygons from "PInt=". It
 * is stored only when "Prms=" closes it with a valid zone. RecordReader holds that state between
 * lines, and an allocation failure anywhere in parsing yields an empty list.
 */
#include "import/CheckPointFile.h"

#include <algorithm>
#include <new>

#include "import/CScan.h"
#include "import/CoordinateText.h"
#include "import/FileBytes.h"
#include "import/TextLines.h"
#include "text/Codepage.h"
#include "text/Collation.h"
#include "text/Numbers.h"

namespace kx {

namespace {

constexpr std::size_t kKeyLength = 5; // "Name=", "PExt=", "PInt=", "Prms="
// Every key is five bytes, so a line needs six to carry a key and anything after it.
constexpr std::size_t kShortestLine = 6;

bool IsTrimmed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are kept, so CP1251 letters at the ends of a name survive trimming.
  return byte <= ' ' || byte == 0x7F;
}

// Drops leading and trailing blanks and control characters.
std::string_view Trim(std::string_view text) {
  return TrimBy(text, IsTrimmed);
}

// "Name=" lines may carry other text before the name and a comma.
std::string_view NameOf(std::string_view rest) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos)
    return Trim(rest);
  // A comma that ends the text makes the whole text the name, prefix and comma included,
  // untrimmed.
  if (comma + 1 == rest.size())
    return rest;
  return Trim(rest.substr(comma + 1));
}

struct Circle {
  double Latitude = 0;
  double Longitude = 0;
  std::int64_t Radius = 0;
};

// "(%lf %lf R%u)": "(" first, the closing parenthesis not required.
bool ReadCircle(const std::string& text, Circle& circle) {
  const char* p = text.c_str();
  // The parenthesis must be the very first byte: ScanDouble skips white space after it, but
  // nothing is skipped before it.
  if (*p++ != '(')
    return false;
  if (!(p = ScanDouble(p, circle.Latitude)))
    return false;
  if (!(p = ScanDouble(p, circle.Longitude)))
    return false;
  while (IsCSpace(*p))
    ++p;
  // A missing R fails the circle, and ReadZone then tries the text as polygons.
  if (*p++ != 'R')
    return false;
  return ScanInteger(p, circle.Radius) != nullptr;
}

// Written so that NaN, which compares false with everything, is out too.
bool InBounds(double value, double limit) {
  return value >= -limit && value <= limit;
}

std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

// The state of the record being read, between its "Name=" and "Prms=" lines.
class RecordReader {
public:
  explicit RecordReader(CheckPointList& points) : points_(points) {}

  void Line(std::string_view line) {
    if (line.size() < kShortestLine)
      return;
    const std::string_view key = line.substr(0, kKeyLength);
    const std::string_view rest = line.substr(kKeyLength);
    if (key == "Name=") {
      BeginRecord(rest);
      return;
    }
    // Lines before the first "Name=", or after a "Prms=", are ignored until the next name.
    if (!nameSeen_)
      return;
    if (key == "PExt=")
      ReadZone(std::string(rest));
    else if (key == "PInt=" && !pext_.empty())
      ParsePolygons(std::string(rest), pint_);
    else if (key == "Prms=")
      EndRecord(std::string(rest));
  }

private:
  void BeginRecord(std::string_view rest) {
    name_ = NameOf(rest);
    nameSeen_ = true;
    pextSeen_ = false;
    zoneValid_ = false;
    circle_ = {};
    pext_.clear();
    pint_.clear();
  }

  void ReadZone(const std::string& rest) {
    pextSeen_ = true;
    Circle circle;
    if (ReadCircle(rest, circle)) {
      // A circle out of range returns without falling back to polygons, leaving zoneValid_ as it
      // was.
      if (!InBounds(circle.Latitude, 90) || !InBounds(circle.Longitude, 180))
        return;
      circle_ = circle;
      zoneValid_ = true;
      return;
    }
    // Text that is no circle is read as polygons. An empty result leaves the zone's validity
    // unchanged.
    ParsePolygons(rest, pext_);
    if (!pext_.empty())
      zoneValid_ = true;
  }

  void EndRecord(const std::string& rest) {
    nameSeen_ = false;
    // nameSeen_ is cleared first, so a dropped record's later lines are ignored as well.
    if (!pextSeen_ || !zoneValid_)
      return;
    std::int64_t parameter = 0;
    // The result is not checked: an unreadable parameter stays 0.
    ScanInteger(rest.c_str(), parameter);
    TCheckPoint point;
    point.Name = Cp1251ToUtf8(name_);
    point.Latitude = circle_.Latitude;
    point.Longitude = circle_.Longitude;
    // A radius written R-5 reads as −5 and is raised to kMinCheckPointRadius. A huge one
    // saturates, then clamps to the maximum.
    point.Radius = Clamp(circle_.Radius, kMinCheckPointRadius, kMaxCheckPointRadius);
    point.Parameter = Clamp(parameter, 0, kMaxCheckPointParameter);
    if (!pext_.empty())
      point.PExt = pext_;
    if (!pint_.empty())
      point.PInt = pint_;
    points_.push_back(std::move(point));
  }

  CheckPointList& points_;
  std::string_view name_; // into the file's bytes, which outlive the reader
  bool nameSeen_ = false;
  bool pextSeen_ = false;
  bool zoneValid_ = false;
  Circle circle_;
  PolygonList pext_;
  PolygonList pint_;
};

} // namespace

CheckPointList ParseCheckPoints(std::string_view fileBytes) {
  CheckPointList points;
  try {
    RecordReader reader(points);
    // Only bad_alloc is caught, and the part already read is discarded with it.
    ForEachLine(fileBytes, [&reader](std::string_view line) { reader.Line(line); });
  } catch (const std::bad_alloc&) {
    return {};
  }
  // Sorting after parsing orders records by name, whatever their order in the file.
  SortCheckPoints(points);
  return points;
}

void SortCheckPoints(CheckPointList& points) {
  std::sort(points.begin(), points.end(), [](const TCheckPoint& a, const TCheckPoint& b) {
    // std::sort is not stable, so records with equal names keep no particular order.
    return CompareTextNoCase(a.Name, b.Name) < 0;
  });
}

std::optional<CheckPointList> ReadCheckPointFile(const std::string& fileName,
                                                 MessageSink& messages) {
  std::string bytes;
  switch (ReadFileBytes(fileName, bytes)) {
  case FileReadStatus::NotFound:
    messages.ShowMessage(kCheckPointTitle, Tr(kMsgCheckPointFileNotFound));
    return std::nullopt;
  case FileReadStatus::CannotOpen:
    messages.ShowMessage(kCheckPointTitle, Tr(kMsgCheckPointFileNotOpened));
    return std::nullopt;
  case FileReadStatus::ReadFailed:
    // A read failure after opening gives an empty list and no message, unlike the two cases above.
    return CheckPointList{};
  case FileReadStatus::Ok:
    break;
  }
  return ParseCheckPoints(bytes);
}

std::vector<PointRow> CheckPointRows(const CheckPointList& points) {
  std::vector<PointRow> rows;
  const std::string unnamed = Tr(kNoPointName);
  for (const TCheckPoint& point : points) {
    // Points that are not circles get no row.
    if (!point.IsCircle())
      continue;
    // An empty name shows the translated placeholder. Coordinates take their hemisphere letters
    // from their sign.
    rows.push_back({point.Name.empty() ? unnamed : point.Name,
                    FormatCoordinate(point.Latitude, 'N', 'S'),
                    FormatCoordinate(point.Longitude, 'E', 'W'), FormatInt(point.Radius)});
  }
  return rows;
}

} // namespace kx
