#include "import/KmlFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include <pugixml.hpp>

#include "import/CoordinateText.h"
#include "import/PointXml.h"
#include "import/TextLines.h"
#include "text/Numbers.h"

namespace kx {

namespace {

constexpr std::size_t kFractionDigits = 5;

// The first letters differ for nearly every node a walk passes, so they are
// compared before the library call.
bool HasName(pugi::xml_node node, const char* name) {
  const char* actual = node.name();
  return actual[0] == name[0] && std::strcmp(actual, name) == 0;
}

std::string_view TrimXmlSpace(std::string_view text) {
  return TrimBy(text, IsXmlSpace);
}

// All text below an element, without surrounding white space: pretty-printed
// files put line breaks and indentation around the values. The parser keeps
// an element's leading text as the element's own value; usually that is all
// there is and it is taken where it stands. Otherwise the texts are joined in
// `joined`, in document order, and the answer is valid while it is unchanged.
std::string_view ElementText(pugi::xml_node element, std::string& joined) {
  if (!element)
    return {};
  const pugi::xml_node first = element.first_child();
  if (!first)
    return TrimXmlSpace(element.value());
  joined = element.value();
  pugi::xml_node node = first;
  while (node) {
    joined += node.value(); // a text node's text, or an element's leading text
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling())
      node = node.parent();
    node = node == element ? pugi::xml_node() : node.next_sibling();
  }
  return TrimXmlSpace(joined);
}

// Element texts are kept in the elements themselves (fewer nodes to make and
// walk); line ends and attribute values need no normalising for our reading.

struct CoordinateParts {
  std::string_view Integer;
  std::string_view Fraction;
};

// The text before `pos`, and `pos` moved past the delimiter; at the end of
// the text the rest is taken and `pos` stays at the end.
std::string_view CutUntil(std::string_view text, std::size_t& pos, char delimiter) {
  const std::size_t start = pos;
  std::size_t found = text.find(delimiter, start);
  if (found == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = found + 1;
  return text.substr(start, found - start);
}

// |integer| × 100000 + the fraction's first five digits (filled with "0"),
// negative when the integer part is written with "-". 64-bit, so that no
// text can overflow it.
std::int64_t FixedValue(CoordinateParts parts) {
  char fraction[kFractionDigits];
  const std::size_t copied = parts.Fraction.copy(fraction, kFractionDigits);
  std::fill(fraction + copied, fraction + kFractionDigits, '0');
  const std::int64_t whole = ReadLooseInt32(parts.Integer).value_or(0);
  const std::int64_t value = (whole < 0 ? -whole : whole) * 100000 +
                             ReadLooseInt32({fraction, kFractionDigits}).value_or(0);
  std::string_view sign = parts.Integer;
  while (!sign.empty() && IsXmlSpace(sign.front()))
    sign.remove_prefix(1);
  return !sign.empty() && sign.front() == '-' ? -value : value;
}

bool Usable(const CoordinateParts& longitude, const CoordinateParts& latitude) {
  return !longitude.Integer.empty() && !longitude.Fraction.empty() && !latitude.Integer.empty() &&
         !latitude.Fraction.empty();
}

// "longitude,latitude[,altitude]".
void CutPointCoordinates(std::string_view text, CoordinateParts& longitude,
                         CoordinateParts& latitude) {
  std::size_t pos = 0;
  longitude.Integer = CutUntil(text, pos, '.');
  longitude.Fraction = CutUntil(text, pos, ',');
  latitude.Integer = CutUntil(text, pos, '.');
  latitude.Fraction = CutUntil(text, pos, ',');
}

// A LookAt value: all after the first "." is the fraction.
CoordinateParts CutLookAtValue(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// The first child element of each name the placemark reader looks at.
struct PlacemarkChildren {
  pugi::xml_node Name;
  pugi::xml_node Point;
  pugi::xml_node LookAt;
};

PlacemarkChildren ChildrenOf(pugi::xml_node placemark) {
  PlacemarkChildren found;
  for (pugi::xml_node child = placemark.first_child(); child; child = child.next_sibling()) {
    pugi::xml_node* slot = HasName(child, "name")     ? &found.Name
                           : HasName(child, "Point")  ? &found.Point
                           : HasName(child, "LookAt") ? &found.LookAt
                                                      : nullptr;
    if (slot && !*slot)
      *slot = child;
  }
  return found;
}

// `unnamed` names a placemark without a name.
void ReadPlacemark(pugi::xml_node placemark, const std::string& unnamed,
                   std::vector<PointRow>& rows) {
  const PlacemarkChildren children = ChildrenOf(placemark);
  // One buffer per text: the views and parts below may point into them
  // until the row is made.
  std::string pointText;
  std::string lookLongitudeText;
  std::string lookLatitudeText;
  std::string nameText;
  CoordinateParts longitude;
  CoordinateParts latitude;
  const std::string_view coordinates = ElementText(children.Point.child("coordinates"), pointText);
  if (!coordinates.empty()) {
    CutPointCoordinates(coordinates, longitude, latitude);
  } else {
    const std::string_view lookLongitude =
        ElementText(children.LookAt.child("longitude"), lookLongitudeText);
    const std::string_view lookLatitude =
        ElementText(children.LookAt.child("latitude"), lookLatitudeText);
    if (!lookLongitude.empty() && !lookLatitude.empty()) {
      longitude = CutLookAtValue(lookLongitude);
      latitude = CutLookAtValue(lookLatitude);
    }
  }
  if (!Usable(longitude, latitude))
    return;
  const std::string_view name = ElementText(children.Name, nameText);
  rows.push_back({name.empty() ? unnamed : std::string(name),
                  FormatFixedCoordinate(FixedValue(latitude), 'N', 'S'),
                  FormatFixedCoordinate(FixedValue(longitude), 'E', 'W'), kKmlRadius});
}

// Calls `visit` with each placemark of the Document children of the
// document element and of their folders to any depth, in document order.
// The walk keeps its own stack: a file of deeply nested folders must not
// exhaust the thread's.
template <class VisitFn>
void ForEachPlacemark(const pugi::xml_document& document, VisitFn&& visit) {
  std::vector<pugi::xml_node> next;
  for (pugi::xml_node child : document.document_element().children()) {
    if (!HasName(child, "Document"))
      continue;
    next.assign(1, child.first_child());
    while (!next.empty()) {
      const pugi::xml_node node = next.back();
      if (!node) {
        next.pop_back();
        continue;
      }
      next.back() = node.next_sibling();
      if (HasName(node, "Placemark"))
        visit(node);
      else if (HasName(node, "Folder"))
        next.push_back(node.first_child());
    }
  }
}

bool ReadDocument(const pugi::xml_document& document, std::vector<PointRow>& rows) {
  try {
    const std::string unnamed = Tr(kNoPointName);
    ForEachPlacemark(document,
                     [&](pugi::xml_node placemark) { ReadPlacemark(placemark, unnamed, rows); });
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

} // namespace

bool ReadKmlFile(const std::string& fileName, std::vector<PointRow>& rows) {
  pugi::xml_document document;
  return LoadPointXmlFile(fileName, document) && ReadDocument(document, rows);
}

bool ReadKmlText(std::string_view text, std::vector<PointRow>& rows) {
  pugi::xml_document document;
  return LoadPointXmlText(text, document) && ReadDocument(document, rows);
}

} // namespace kx
