#pragma once

// The in-memory records the route editor works on, and their mapping to and
// from the elements of one route.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "project/ProjectDocument.h"

namespace kx {

// One announcement: an MP3 file and the condition on which it plays.
struct TSingleFile {
  std::string FileName;
  std::uint8_t PlayOn = 0;
  std::uint8_t DelayStart = 0;
  std::int32_t DelayLen = 0;
  std::uint8_t SharedFileIdx = 0;
  std::uint8_t SharedFileType = 0;
  std::uint8_t InNum = 0;
  std::uint8_t InState = 0;

  bool operator==(const TSingleFile&) const = default;
};

// What a station holds apart from its announcements.
// A record made without values is a new station: its name is the new
// station's name in the session's language.
struct StationValues {
  std::string Name = Tr(kNewStationName);
  std::uint8_t StationType = 0;
  std::int32_t Latitude = 0;
  std::int32_t Longitude = 0;
  std::int32_t Radius = 50;
  std::int32_t Azimut = 0;
  std::int32_t DeltaAzimut = 0;

  bool operator==(const StationValues&) const = default;
};

// One station with its zone; it owns its announcements.
struct TStation : StationValues {
  std::vector<TSingleFile> Files;

  bool operator==(const TStation&) const = default;
};

using StationList = std::vector<TStation>;
using FileList = std::vector<TSingleFile>;

// Appends one station record per child of a direction element.
void ReadDirection(pugi::xml_node direction, StationList& list);

// The values of the stations of a route's direction element (tag
// StationsForward or StationsReverse), announcements left out. Only reads:
// missing elements give defaults and are not added.
std::vector<StationValues> DirectionValues(pugi::xml_node route, const char* directionTag);

// Reads one announcement element.
TSingleFile ReadFileElement(pugi::xml_node file);

// Appends one Station element per record.
void WriteDirection(pugi::xml_node direction, const StationList& list);

// Appends one File element.
void WriteFileElement(pugi::xml_node files, const TSingleFile& record);

// Everything of a route the editor writes back, as records: two of them
// compare equal when a Save would write the same route.
struct RouteRecords {
  StationList Forward;
  StationList Reverse;
  FileList Shared;
  bool Ring = false;
  bool RouteControl = false;

  bool operator==(const RouteRecords&) const = default;
};

// The route editor's working set: its own document holding a copy of one
// route, and the records read from it.
class TWorkRoute {
public:
  pugi::xml_document WorkRoute;
  StationList ForwardStations;
  StationList ReverseStations;
  FileList SharedFileList;

  // Takes a deep copy of `route` and reads both directions; an empty
  // direction gets one new station in the copy.
  void OpenWorkRoute(pugi::xml_node route);

  // Reads the route's shared announcements.
  void ReadSharedFiles();

  // Writes Type, RouteControl, SharedFiles and both directions back into the copy.
  void StoreWorkRoute(bool ring, bool routeControl);

  // The records as they stand, with the route settings given.
  RouteRecords Records(bool ring, bool routeControl) const {
    return {ForwardStations, ReverseStations, SharedFileList, ring, routeControl};
  }

  // The copied route element (what the project's route is replaced with).
  pugi::xml_node Route() const { return WorkRoute.document_element(); }

  // The route's Name text (not created when missing), for the caption.
  std::string RouteName() const;
  // Route-level values; Type and RouteControl are created empty when missing.
  bool IsRingRoute();
  bool RouteControlOn();
};

} // namespace kx
