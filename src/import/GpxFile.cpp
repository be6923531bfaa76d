/*
 * Turns the points of a GPX document into picker rows. Both entry points load the XML through the
 * shared point loader, then ReadDocument checks that the root's local name is "gpx" and lets a
 * GpxReader walk waypoints, route points and track-segment points. Each point goes through
 * ReadPoint: FixedDegrees reads "lat" and "lon" as counts of 1/100000 of a degree,
 * FormatFixedCoordinate writes them out, and the name comes from "name", "desc" or a numbered
 * default. Elements and attributes are matched by local name, so any namespace prefix is accepted.
 */
#include "import/GpxFile.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include <pugixml.hpp>

#include "import/CoordinateText.h"
#include "import/PointXml.h"
#include "import/TextLines.h"

namespace kx {

namespace {

// Five digits match the 1/100000-of-a-degree unit that FormatFixedCoordinate takes.
constexpr int kFractionDigits = 5;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The name without its namespace prefix.
const char* LocalName(pugi::xml_node node) {
  const char* name = node.name();
  // The last colon is used, so "gpx:wpt" gives "wpt"; a name without a colon is returned whole.
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool HasLocalName(pugi::xml_node node, const char* name) {
  return std::strcmp(LocalName(node), name) == 0;
}

// Only the first element child of that local name is returned; a null node when there is none,
// which ChildText turns into an empty view.
pugi::xml_node LocalChild(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && HasLocalName(child, name))
      return child;
  return {};
}

// The element's text without the white space that pretty-printing puts
// around it.
std::string_view ChildText(pugi::xml_node parent, const char* name) {
  const pugi::xml_node child = LocalChild(parent, name);
  if (!child)
    return {};
  // The view points into the document's own text, so it is valid only while the document lives;
  // ReadPoint copies it into the row before then.
  return TrimBy(std::string_view(child.text().get()), IsXmlSpace);
}

// A missing attribute gives a null attribute, and its value reads as empty text, which
// FixedDegrees refuses; so a point without "lat" or "lon" gives no row.
pugi::xml_attribute LocalAttribute(pugi::xml_node node, const char* name) {
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    const char* full = attribute.name();
    const char* colon = std::strrchr(full, ':');
    if (std::strcmp(colon ? colon + 1 : full, name) == 0)
      return attribute;
  }
  return {};
}

// A decimal number of degrees ("55.755833", "-37", ".5", "0.") as a count of
// 1/100000 of a degree, negative south and west: digits beyond the fifth are
// cut, as the KML reader cuts them. None for anything else (exponents,
// letters, two signs, empty texts) and for values beyond `limit` whole
// degrees either way.
std::optional<std::int64_t> FixedDegrees(std::string_view text, int limit) {
  text = TrimBy(text, IsXmlSpace);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t whole = 0;
  std::size_t pos = 0;
  bool digits = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    whole = whole * 10 + (text[pos] - '0');
    digits = true;
    // The check runs after every digit, so `whole` never passes limit×10+9 and a long run of
    // digits cannot overflow.
    if (whole > limit)
      return std::nullopt;
  }
  std::int64_t fraction = 0;
  int fractionDigits = 0;
  bool cutAway = false; // a digit other than 0 beyond the fifth
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
      digits = true;
      if (fractionDigits < kFractionDigits) {
        fraction = fraction * 10 + (text[pos] - '0');
        ++fractionDigits;
      } else {
        // These digits are not added but are remembered when not 0, so "90.000001" is refused at
        // the limit while "90.000000" is read as 90.
        cutAway = cutAway || text[pos] != '0';
      }
    }
  }
  // Input such as "-" alone, "." alone or "55.7N" ends here without a value.
  if (!digits || pos != text.size())
    return std::nullopt;
  // Pads short fractions: "55.75" gives fraction 75000 and value 55×100000+75000 = 5575000.
  for (; fractionDigits < kFractionDigits; ++fractionDigits)
    fraction *= 10;
  const std::int64_t value = whole * 100000 + fraction;
  const std::int64_t most = std::int64_t{limit} * 100000;
  // With limit 90, most is 9000000; "90.00001" gives 9000001 and is refused.
  if (value > most || (value == most && cutAway))
    return std::nullopt;
  return negative ? -value : value;
}

class GpxReader {
public:
  // first_ is the number of rows already present before this file, so default names count only
  // this file's rows.
  explicit GpxReader(std::vector<PointRow>& rows) : rows_(rows), first_(rows.size()) {}

  void ReadPoint(pugi::xml_node point, bool needsName) {
    const std::optional<std::int64_t> latitude =
        FixedDegrees(LocalAttribute(point, "lat").value(), 90);
    const std::optional<std::int64_t> longitude =
        FixedDegrees(LocalAttribute(point, "lon").value(), 180);
    if (!latitude || !longitude)
      return;
    std::string_view name = ChildText(point, "name");
    // A nameless track point is skipped entirely; waypoints and route points fall back to "desc"
    // and then to a numbered default.
    if (name.empty() && needsName)
      return;
    if (name.empty())
      name = ChildText(point, "desc");
    // The number is this row's position among the rows this file has added, named ones included:
    // with 5 rows before and 2 already added, it is 3.
    std::string rowName =
        name.empty() ? pointName_ + std::to_string(rows_.size() - first_ + 1) : std::string(name);
    rows_.push_back({std::move(rowName), FormatFixedCoordinate(*latitude, 'N', 'S'),
                     FormatFixedCoordinate(*longitude, 'E', 'W'), kGpxRadius});
  }

  // Waypoints under the root, route points in routes, track points in the
  // segments of tracks; the rest of the file is not looked at.
  void ReadRoot(pugi::xml_node root) {
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element)
        continue;
      if (HasLocalName(child, "wpt")) {
        ReadPoint(child, false);
      } else if (HasLocalName(child, "rte")) {
        ReadChildren(child, "rtept", false);
      } else if (HasLocalName(child, "trk")) {
        for (pugi::xml_node segment = child.first_child(); segment;
             segment = segment.next_sibling())
          if (segment.type() == pugi::node_element && HasLocalName(segment, "trkseg"))
            ReadChildren(segment, "trkpt", true);
      }
    }
  }

private:
  void ReadChildren(pugi::xml_node parent, const char* name, bool needsName) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element && HasLocalName(child, name))
        ReadPoint(child, needsName);
  }

  std::vector<PointRow>& rows_;
  std::size_t first_;
  // Looked up once per file, not per nameless point.
  const std::string pointName_ = Tr(kGpxPointName);
};

// A std::bad_alloc during the walk gives false, but rows pushed before it stay in `rows`.
bool ReadDocument(const pugi::xml_document& document, std::vector<PointRow>& rows) {
  const pugi::xml_node root = document.document_element();
  if (!root || !HasLocalName(root, "gpx"))
    return false;
  try {
    GpxReader(rows).ReadRoot(root);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

} // namespace

bool ReadGpxFile(const std::string& fileName, std::vector<PointRow>& rows) {
  pugi::xml_document document;
  // When loading fails, `rows` is not touched.
  return LoadPointXmlFile(fileName, document) && ReadDocument(document, rows);
}

bool ReadGpxText(std::string_view text, std::vector<PointRow>& rows) {
  pugi::xml_document document;
  return LoadPointXmlText(text, document) && ReadDocument(document, rows);
}

} // namespace kx
