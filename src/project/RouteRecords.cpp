/*
 * Converts between a route's XML and the records the route editor works on. TWorkRoute keeps its
 * own copy of the route in WorkRoute. OpenWorkRoute fills the forward and reverse station lists
 * from that copy, and ReadSharedFiles fills the shared announcement list. StoreWorkRoute writes
 * all three lists and the two route settings back into the copy. The Read functions look elements
 * up by name, while the Write functions only append, so they expect to write into fresh parents.
 */
#include "project/RouteRecords.h"

#include "project/Elements.h"
#include "text/Numbers.h"

namespace kx {

namespace {

std::int32_t ChildInt(pugi::xml_node parent, const char* name, std::int32_t fallback) {
  return ReadInt32(ChildText(parent, name), fallback);
}

std::uint8_t ChildByte(pugi::xml_node parent, const char* name) {
  // Every byte field falls back to 0; only the whole-number fields get a fallback of their own.
  return ReadUInt8(ChildText(parent, name), 0);
}

void AppendValue(pugi::xml_node parent, const char* name, std::string_view text) {
  // Always appends, so writing the same name twice gives two elements.
  SetElementText(parent.append_child(name), text);
}

void AppendNumber(pugi::xml_node parent, const char* name, std::int64_t value) {
  AppendValue(parent, name, FormatInt(value));
}

// Removes the named child when present and appends a new, empty one.
pugi::xml_node RecreateChild(pugi::xml_node parent, const char* name) {
  if (pugi::xml_node old = FindChild(parent, name))
    parent.remove_child(old);
  // The new child goes last, so after StoreWorkRoute the rewritten sections end the route in the
  // order they were recreated.
  return parent.append_child(name);
}

} // namespace

TSingleFile ReadFileElement(pugi::xml_node file) {
  TSingleFile record;
  // Elements missing from the file give an empty file name and zero values.
  record.FileName = std::string(ChildText(file, tag::FileName));
  record.PlayOn = ChildByte(file, tag::PlayOn);
  record.DelayStart = ChildByte(file, tag::DelayStart);
  record.DelayLen = ChildInt(file, tag::DelayLen, 0);
  record.SharedFileIdx = ChildByte(file, tag::SharedFileIdx);
  record.SharedFileType = ChildByte(file, tag::SharedFileType);
  record.InNum = ChildByte(file, tag::InNum);
  record.InState = ChildByte(file, tag::InState);
  return record;
}

namespace {

// A station's values from its element and its zone element (which may be
// empty: every zone value then takes its default).
void ReadValues(pugi::xml_node station, pugi::xml_node zone, StationValues& values) {
  values.Name = std::string(ChildText(station, tag::Name));
  values.StationType = ChildByte(station, tag::StationType);
  values.Latitude = ChildInt(zone, tag::Latitude, 0);
  values.Longitude = ChildInt(zone, tag::Longitude, 0);
  // Without a zone element, or without a Radius in it, the radius comes out as 50 and every other
  // zone value as 0.
  values.Radius = ChildInt(zone, tag::Radius, 50);
  values.Azimut = ChildInt(zone, tag::Azimut, 0);
  values.DeltaAzimut = ChildInt(zone, tag::DeltaAzimut, 0);
}

// A record to read stations into, copied for each: one made anew would look
// up the new station's name per station, only for the reading to replace it.
template <typename Record> Record ReadTarget() {
  Record record;
  record.Name.clear();
  return record;
}

} // namespace

std::vector<StationValues> DirectionValues(pugi::xml_node route, const char* directionTag) {
  std::vector<StationValues> list;
  const auto blank = ReadTarget<StationValues>();
  for (pugi::xml_node child : Elements(FindChild(route, directionTag))) {
    // Looks up the direction and each zone with FindChild, so a station without a zone gets the
    // default zone values. Each new entry starts as a copy of blank and is read in place.
    ReadValues(child, FindChild(child, tag::Coordinate), list.emplace_back(blank));
  }
  return list;
}

void ReadDirection(pugi::xml_node direction, StationList& list) {
  const auto blank = ReadTarget<TStation>();
  // Appends to `list` without clearing it; OpenWorkRoute clears the lists first.
  for (pugi::xml_node child : Elements(direction)) {
    TStation station = blank;
    ReadValues(child, ObtainChild(child, tag::Coordinate), station);
    pugi::xml_node files = ObtainChild(child, tag::Files);
    for (pugi::xml_node file : Elements(files))
      station.Files.push_back(ReadFileElement(file));
    list.push_back(std::move(station));
  }
}

void WriteFileElement(pugi::xml_node files, const TSingleFile& record) {
  // Writes every field, zeros included, in a fixed order.
  pugi::xml_node file = files.append_child(tag::File);
  AppendValue(file, tag::FileName, record.FileName);
  AppendNumber(file, tag::PlayOn, record.PlayOn);
  AppendNumber(file, tag::DelayStart, record.DelayStart);
  AppendNumber(file, tag::DelayLen, record.DelayLen);
  AppendNumber(file, tag::SharedFileIdx, record.SharedFileIdx);
  AppendNumber(file, tag::SharedFileType, record.SharedFileType);
  AppendNumber(file, tag::InNum, record.InNum);
  AppendNumber(file, tag::InState, record.InState);
}

void WriteDirection(pugi::xml_node direction, const StationList& list) {
  for (const TStation& station : list) {
    // Appends to `direction`, so that element must be empty to end up holding exactly the list;
    // StoreWorkRoute passes freshly recreated sections.
    pugi::xml_node element = direction.append_child(tag::Station);
    AppendValue(element, tag::Name, station.Name);
    AppendNumber(element, tag::StationType, station.StationType);
    pugi::xml_node zone = element.append_child(tag::Coordinate);
    AppendNumber(zone, tag::Latitude, station.Latitude);
    AppendNumber(zone, tag::Longitude, station.Longitude);
    AppendNumber(zone, tag::Radius, station.Radius);
    AppendNumber(zone, tag::Azimut, station.Azimut);
    AppendNumber(zone, tag::DeltaAzimut, station.DeltaAzimut);
    pugi::xml_node files = element.append_child(tag::Files);
    for (const TSingleFile& file : station.Files)
      WriteFileElement(files, file);
  }
}

void TWorkRoute::OpenWorkRoute(pugi::xml_node route) {
  WorkRoute.reset();
  // The reset drops the previous work route before the copy, so the document holds only this
  // route.
  WorkRoute.append_copy(route);
  ForwardStations.clear();
  ReverseStations.clear();
  auto open = [this](const char* name, StationList& list) {
    pugi::xml_node direction = ObtainChild(Route(), name);
    // A direction without stations gets NewStationElement's element before it is read.
    if (ElementCount(direction) == 0) {
      NewStationElement(direction);
        }
    ReadDirection(direction, list);
  };
  open(tag::StationsForward, ForwardStations);
  open(tag::StationsReverse, ReverseStations);
}

void TWorkRoute::ReadSharedFiles() {
  // Cleared first, so reading twice does not double the list.
  SharedFileList.clear();
  pugi::xml_node files = ObtainChild(ObtainChild(Route(), tag::SharedFiles), tag::Files);
  for (pugi::xml_node file : Elements(files))
    SharedFileList.push_back(ReadFileElement(file));
}

void TWorkRoute::StoreWorkRoute(bool ring, bool routeControl) {
  pugi::xml_node route = Route();
  // A ring route is stored as Type 2 and any other route as 1; IsRingRoute reads the same texts.
  SetElementText(ObtainChild(route, tag::Type), ring ? "2" : "1");
  SetElementText(ObtainChild(route, tag::RouteControl), routeControl ? "1" : "0");
  // The shared files and both directions are rebuilt entirely from the records, and anything else
  // their old elements held is dropped.
  pugi::xml_node shared = RecreateChild(route, tag::SharedFiles).append_child(tag::Files);
  for (const TSingleFile& file : SharedFileList)
    WriteFileElement(shared, file);
  WriteDirection(RecreateChild(route, tag::StationsForward), ForwardStations);
  WriteDirection(RecreateChild(route, tag::StationsReverse), ReverseStations);
}

std::string TWorkRoute::RouteName() const { return std::string(ChildText(Route(), tag::Name)); }

// Only the exact text 2 counts as a ring.
bool TWorkRoute::IsRingRoute() { return ObtainChild(Route(), tag::Type).text().get() == std::string_view("2"); }

bool TWorkRoute::RouteControlOn() {
  std::string_view text = ObtainChild(Route(), tag::RouteControl).text().get();
  // Any text other than empty or 0 counts as on, so both 1 and yes do.
  return !(text.empty() || text == "0");
}

} // namespace kx
