/*
 * Lists, as translated messages followed by the offending name, every way one route would break
 * the device format's field limits. RouteLimitProblems runs the route checks, then the station
 * count and each station of both directions, then the shared files, all appending to one list.
 * Texts are measured in their Windows-1251 byte length. RouteLimits computes the longest possible
 * copy path once, on first need, and reuses it for the size checks that apply only past 255 files.
 */
#include "export/DeviceLimits.h"

#include "export/DeviceFormat.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Codepage.h"

namespace kx {

namespace {

// Windows-1251 never needs more bytes than UTF-8 (one byte per character,
// '?' for the rest), so only long texts are converted to be measured.
std::size_t Cp1251Length(std::string_view utf8, std::size_t limit) {
  // Text at or under the limit in UTF-8 is also under it in Windows-1251, so only longer text pays
  // for the conversion.
  if (utf8.size() <= limit)
    return utf8.size();
  return Utf8ToCp1251(utf8).size();
}

// The longest route name whose list record still fits 255 bytes.
constexpr std::size_t kMaxRouteNameBytes = 255 - kListRecordFixedBytes - kLabelColumns - 11;

// Each station contributes the number of elements under its Files child.
std::size_t CountAnnouncements(pugi::xml_node direction) {
  std::size_t count = 0;
  for (pugi::xml_node station : Elements(direction))
    count += ElementCount(FindChild(station, tag::Files));
  return count;
}

} // namespace

RouteLimits::RouteLimits(pugi::xml_node route, std::size_t position)
    : route_(route), position_(position) {}

void RouteLimits::CheckRoute(std::vector<std::string>& lines) const {
  std::string_view name = ChildText(route_, tag::Name);
  if (Cp1251Length(name, kMaxRouteNameBytes) > kMaxRouteNameBytes)
    lines.push_back(Tr(kRouteNameTooLong) + std::string(name));
  std::string_view number = ChildText(route_, tag::NumRoute);
  // The number is converted before fitting, because the column rule depends on Windows-1251 bytes.
  if (!RouteNumberFits(Utf8ToCp1251(number)))
    lines.push_back(Tr(kRouteNumberTooLong) + std::string(number));
}

void RouteLimits::CheckDirection(pugi::xml_node stations, bool forward,
                                 std::vector<std::string>& lines) const {
  // One check covers the whole direction and names the route, not a station.
  if (ElementCount(stations) > kMaxStations)
    lines.push_back(Tr(forward ? kTooManyForwardStations : kTooManyReverseStations) +
                    std::string(ChildText(route_, tag::Name)));
}

void RouteLimits::CheckStation(pugi::xml_node station, std::vector<std::string>& lines) {
  std::string_view name = ChildText(station, tag::Name);
  const std::size_t nameBytes = Cp1251Length(name, kMaxTextBytes);
  if (nameBytes > kMaxTextBytes)
    lines.push_back(Tr(kStationNameTooLong) + std::string(name));
  const std::size_t files = ElementCount(FindChild(station, tag::Files));
  if (files <= kMaxListEntries)
    return; // 255 records of at most 7 + 27 bytes cannot outgrow the length field
  lines.push_back(Tr(kTooManyStationFiles) + std::string(name));
  // Each file is costed at the longest copy path this route can produce, giving an upper bound on
  // the record's size.
  const std::size_t recordBytes = kStationRecordFixedBytes + nameBytes +
                                  files * (kFileRecordFixedBytes + MaxCopyPathBytes());
  if (recordBytes > kMaxBlockBytes)
    lines.push_back(Tr(kStationRecordTooLong) + std::string(name));
}

void RouteLimits::CheckShared(pugi::xml_node files, std::vector<std::string>& lines) {
  const std::size_t count = ElementCount(files);
  if (count <= kMaxListEntries)
    return;
  std::string name(ChildText(route_, tag::Name));
  lines.push_back(Tr(kTooManySharedFiles) + name);
  // The 1 is the shared count byte; the shared block length excludes its own field.
  if (1 + count * (kFileRecordFixedBytes + MaxCopyPathBytes()) > kMaxBlockBytes)
    lines.push_back(Tr(kSharedBlockTooLong) + name);
}

// The longest path a copy of this route can get: the copy counter never
// exceeds the number of announcements in the route.
std::size_t RouteLimits::MaxCopyPathBytes() {
  // Zero marks "not yet computed". The result always has a positive length, so it is computed only
  // once.
  if (maxPathBytes_ == 0) {
    std::size_t announcements = CountAnnouncements(FindChild(route_, tag::StationsForward)) +
                                CountAnnouncements(FindChild(route_, tag::StationsReverse)) +
                                ElementCount(FindChild(FindChild(route_, tag::SharedFiles), tag::Files));
    // Copies are numbered from 0, so 300 announcements give a last number of 299 and the name
    // "afile299.mp3".
    const auto lastNumber = static_cast<std::uint32_t>(announcements > 0 ? announcements - 1 : 0);
    // The path is folder, separator and file name: position 12 gives 7 + 1 + 12 = 20 bytes.
    maxPathBytes_ = RouteFolderName(position_).size() + 1 + CopyFileName(false, lastNumber).size();
  }
  return maxPathBytes_;
}

// The position is needed because the folder name is part of each copy path's length.
std::vector<std::string> RouteLimitProblems(pugi::xml_node route, std::size_t position) {
  std::vector<std::string> lines;
  RouteLimits limits(route, position);
  limits.CheckRoute(lines);
  for (bool forward : {true, false}) {
    pugi::xml_node stations =
        FindChild(route, forward ? tag::StationsForward : tag::StationsReverse);
    limits.CheckDirection(stations, forward, lines);
    for (pugi::xml_node station : Elements(stations))
      limits.CheckStation(station, lines);
  }
  limits.CheckShared(FindChild(FindChild(route, tag::SharedFiles), tag::Files), lines);
  return lines;
}

} // namespace kx
