/*
 * Builds one XML route document for each requested route_id of a read Feed. Each route takes the
 * front pattern of each direction. A route is refused when it has no trips at all, or when any of
 * its stops lies outside the north-east quadrant. A short name that fails the device's label check
 * is dropped with a warning. The document then gets a name, a ring-or-line type judged from the
 * forward stops, the number, an empty shared-file list, and both station lists, each station aimed
 * along the travel.
 */
#include "import/gtfs/GtfsImport.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "geo/GeoPoint.h"
#include "geo/Geodesy.h"
#include "project/ProjectDocument.h"
#include "project/RouteNumberInput.h"
#include "project/RouteRecords.h"
#include "text/Translation.h"

namespace kx::gtfs {

namespace {

// A stop without a name is shown by its stop_id.
std::string StationName(const Stop& stop) {
  return stop.name.empty() ? stop.id : stop.name;
}

// A stop the project can hold: the device knows no hemisphere.
bool Placeable(const Stop& stop) {
  // Latitude must lie in 0..90 and longitude in 0..180, bounds included; a stop at -33.9, 151.2
  // fails on its latitude.
  return std::isfinite(stop.latitude) && std::isfinite(stop.longitude) && stop.latitude >= 0 &&
         stop.longitude >= 0 && stop.latitude <= 90 && stop.longitude <= 180;
}

// Degrees as the feed writes them, with a decimal point whatever the
// locale: a comma would run into the comma between the two values.
std::string Degrees(double value) {
  // Six fixed decimals: 55.75 gives "55.750000"; if to_chars fails for lack of room, the text is
  // empty.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return error == std::errc() ? std::string(text, end) : std::string();
}

GeoPoint PointOf(const Stop& stop) {
  return {stop.latitude, stop.longitude};
}

// The bearing of travel into stop i: from the stop before it, or for the
// first stop towards the next; whole degrees in 0..359.
std::int32_t TravelBearing(const Feed& feed, const std::vector<std::uint32_t>& stops,
                           std::size_t i) {
  // With a single stop there is nothing to aim at, so the bearing is 0. For stops [a, b, c], i 0
  // and i 1 both use a→b, and i 2 uses b→c.
  if (stops.size() < 2)
    return 0;
  const Stop& from = feed.stops[stops[i == 0 ? 0 : i - 1]];
  const Stop& to = feed.stops[stops[i == 0 ? 1 : i]];
  const long degrees = std::lround(Bearing(PointOf(from), PointOf(to)));
  // A bearing that rounds to 360, such as 359.7, is stored as 0.
  return static_cast<std::int32_t>(degrees % 360);
}

StationList Stations(const Feed& feed, const std::vector<std::uint32_t>& stops,
                     const ImportOptions& options) {
  StationList list;
  list.reserve(stops.size());
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const Stop& stop = feed.stops[stops[i]];
    TStation station;
    station.Name = StationName(stop);
    // Every station gets type 0 and the same radius and capture angle from the options; only the
    // name, position and bearing differ.
    station.StationType = 0;
    station.Latitude = PackedCoordinate(stop.latitude);
    station.Longitude = PackedCoordinate(stop.longitude);
    station.Radius = options.radius;
    station.Azimut = TravelBearing(feed, stops, i);
    station.DeltaAzimut = options.capture;
    list.push_back(std::move(station));
  }
  return list;
}

// The stop itself, or its parent station when it has one.
const std::string& StationOf(const Stop& stop) {
  return stop.parentStation.empty() ? stop.id : stop.parentStation;
}

// Fewer than two stops is never a ring. Two platforms with the same parent_station count as a
// ring, as does the same stop_id at both ends.
bool IsRing(const Feed& feed, const std::vector<std::uint32_t>& stops) {
  if (stops.size() < 2)
    return false;
  const Stop& first = feed.stops[stops.front()];
  const Stop& last = feed.stops[stops.back()];
  return first.id == last.id || StationOf(first) == StationOf(last);
}

const std::vector<std::uint32_t>& RepresentativeOf(const Direction& direction) {
  static const std::vector<std::uint32_t> none;
  return direction.patterns.empty() ? none : direction.patterns.front().stops;
}

void AddValue(pugi::xml_node parent, const char* name, const std::string& text) {
  SetElementText(parent.append_child(name), text);
}

} // namespace

std::string EndsName(const Feed& feed, const std::vector<std::uint32_t>& stops) {
  if (stops.empty())
    return {};
  return StationName(feed.stops[stops.front()]) + " — " + StationName(feed.stops[stops.back()]);
}

std::string RouteLabel(const Route& route) {
  if (!route.shortName.empty())
    return route.shortName;
  if (!route.longName.empty())
    return route.longName;
  return route.id;
}

ImportResult ImportRoutes(const Feed& feed, const std::vector<std::string>& routeIds,
                          const ImportOptions& options) {
  // Built once, so each requested id is found without scanning the routes; an id asked for twice
  // is imported twice.
  std::unordered_map<std::string, const Route*> byId;
  for (const Route& route : feed.routes)
    byId.emplace(route.id, &route);

  ImportResult result;
  for (const std::string& id : routeIds) {
    const auto found = byId.find(id);
    if (found == byId.end()) {
      result.refusals.push_back(
          Fill(Tr(KX_TEXT("kx::Core", "Маршрут с route_id «%1» не найден в routes.txt")), {id}));
      continue;
    }
    const Route& route = *found->second;
    const std::string label = RouteLabel(route);
    const std::vector<std::uint32_t>& forward = RepresentativeOf(route.forward);
    const std::vector<std::uint32_t>& reverse = RepresentativeOf(route.reverse);
    if (forward.empty() && reverse.empty()) {
      result.refusals.push_back(Fill(
          Tr(KX_TEXT("kx::Core", "Маршрут «%1» не импортирован: у него нет рейсов")), {label}));
      continue;
    }
    const Stop* unplaceable = nullptr;
    // The stop named in the refusal is the first unplaceable one found, with forward stops
    // searched before reverse.
    for (const auto* stops : {&forward, &reverse}) {
      for (std::uint32_t index : *stops) {
        if (!unplaceable && !Placeable(feed.stops[index]))
          unplaceable = &feed.stops[index];
      }
    }
    if (unplaceable) {
      result.refusals.push_back(
          Fill(Tr(KX_TEXT("kx::Core", "Маршрут «%1» не импортирован: координаты остановки «%2» "
                                      "(stop_id %3) %4, %5 нельзя записать: в проекте широта "
                                      "только северная, долгота только восточная")),
               {label, StationName(*unplaceable), unplaceable->id, Degrees(unplaceable->latitude),
                Degrees(unplaceable->longitude)}));
      continue;
    }

    std::string number = route.shortName;
    // Only a non-empty short name is checked; an empty one goes into the document as it is.
    if (!number.empty() && !RouteNumberTextAllowed(number)) {
      result.warnings.push_back(
          Fill(Tr(KX_TEXT("kx::Core", "Маршрут «%1» (route_id %2): номер «%3» не помещается на "
                                      "табло, маршрут добавлен без номера")),
               {label, route.id, number}));
      number.clear();
    }
    // The ends name comes from the forward stops unless there are none; the long name, when
    // present, is used instead.
    const std::vector<std::uint32_t>& named = forward.empty() ? reverse : forward;

    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_node element = document->append_child(tag::Route);
    AddValue(element, tag::Name, route.longName.empty() ? EndsName(feed, named) : route.longName);
    // A route with no forward stops always gets type 1.
    AddValue(element, tag::Type, IsRing(feed, forward) ? "2" : "1");
    AddValue(element, tag::NumRoute, number);
    AddValue(element, tag::RouteControl, "0");
    element.append_child(tag::SharedFiles).append_child(tag::Files);
    // Both directions are written even when one has no stops, which gives an empty station list.
    WriteDirection(element.append_child(tag::StationsForward), Stations(feed, forward, options));
    WriteDirection(element.append_child(tag::StationsReverse), Stations(feed, reverse, options));
    result.routes.push_back(std::move(document));
  }
  return result;
}

} // namespace kx::gtfs
