// The stations of one direction: each zone on its own, then the geometry of
// the direction (sectors against the travel, zones of neighbours, stations
// standing on each other).
#include <cstdio>
#include <cstdlib>

#include "check/DuplicateSearch.h"
#include "check/ProjectChecker.h"
#include "geo/Geodesy.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx::check {

namespace {

// Closer than this, two stations of a direction that are not neighbours
// stand for one place: the device would fire both.
constexpr double kDuplicateMetres = 10;

// "55° 07,250’": the editor's form of a stored coordinate, sign and
// impossible minutes shown as they are.
std::string CoordinateText(std::int32_t stored) {
  const std::int64_t v = std::llabs(static_cast<std::int64_t>(stored));
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld° %02lld,%03lld’", stored < 0 ? "-" : "",
                static_cast<long long>(v / 100000), static_cast<long long>(v % 100000 / 1000),
                static_cast<long long>(v % 1000));
  return text;
}

// A number as it stands, or the text that is not one in quotes.
std::string ValueText(std::string_view text, std::optional<std::int32_t> value) {
  return value ? FormatInt(*value) : "«" + std::string(text) + "»";
}

} // namespace

std::string ProjectChecker::StationSubject(const RoutePlace& route,
                                           std::string_view station) const {
  return Fill(text_.Station, {route.Label, station});
}

void ProjectChecker::Direction(pugi::xml_node stations, FindingDirection direction,
                               const RoutePlace& route, RouteLimits& limits) {
  std::vector<std::string> lines;
  limits.CheckDirection(stations, direction == FindingDirection::Forward, lines);
  DeviceLimits(lines, route, {direction});

  std::vector<Site> sites;
  std::size_t position = 0;
  for (pugi::xml_node station : Elements(stations)) {
    const Where where{direction, position++};
    Site& site = sites.emplace_back(Zone(station, route, where));
    limits.CheckStation(station, lines);
    DeviceLimits(lines, route, where);

    std::size_t count = 0;
    for (pugi::xml_node file : Elements(FindChild(station, tag::Files)))
      Announcement(file, route, {direction, where.Station, count++}, site.Name);
    if (count == 0 && ReadUInt8(ChildText(station, tag::StationType), 0) == 0)
      Add(FindingSeverity::Warning, "no-announcements", route, where,
          StationSubject(route, site.Name) + ": " + text_.NoAnnouncements);
  }
  Geometry(sites, direction, route);
}

// The values of a station's zone, each checked on its own; only those that
// pass take part in the geometry.
Site ProjectChecker::Zone(pugi::xml_node station, const RoutePlace& route, const Where& where) {
  Site site;
  site.Name = ChildText(station, tag::Name);
  const auto report = [&](FindingSeverity severity, const char* code, std::string detail) {
    Add(severity, code, route, where, StationSubject(route, site.Name) + ": " + detail);
  };

  const pugi::xml_node zone = FindChild(station, tag::Coordinate);
  const std::array<std::string_view, 5> values = ChildTexts<5>(
      zone, {tag::Latitude, tag::Longitude, tag::Radius, tag::Azimut, tag::DeltaAzimut});
  const std::string_view latitudeText = values[0];
  const std::string_view longitudeText = values[1];
  const std::optional<std::int32_t> latitude = ParseInt32(latitudeText);
  const std::optional<std::int32_t> longitude = ParseInt32(longitudeText);
  if (!latitude || !longitude) {
    report(FindingSeverity::Error, "no-coordinates",
           Fill(text_.NoCoordinates, {latitudeText, longitudeText}));
    // A station without a place is one finding; its radius and heading are
    // judged once it has one (a new station's are mere defaults).
    return site;
  }
  if (*latitude == 0 && *longitude == 0) {
    report(FindingSeverity::Error, "no-coordinates", text_.ZeroCoordinates);
    return site;
  }
  // Negative, minutes of 60 or more, past 90° or 180°: no place on the ground.
  site.Point = StationPoint(*latitude, *longitude);
  if (!site.Point) {
    report(FindingSeverity::Error, "coordinate-invalid",
           Fill(text_.CoordinateInvalid, {CoordinateText(*latitude), CoordinateText(*longitude)}));
  }

  // A value missing here reaches the device as -1 (the export's default).
  const auto ranged = [&](std::string_view text, std::int32_t low, std::int32_t high,
                          const std::string& detail, const char* code) {
    const std::optional<std::int32_t> value = ParseInt32(text);
    if (value && *value >= low && *value <= high)
      return value;
    report(FindingSeverity::Error, code, Fill(detail, {ValueText(text, value)}));
    return std::optional<std::int32_t>();
  };
  site.Radius = ranged(values[2], 1, 100000, text_.RadiusRange, "radius-range");
  site.Azimuth = ranged(values[3], 0, 360, text_.AzimuthRange, "heading-range");
  site.Capture = ranged(values[4], 0, 90, text_.CaptureRange, "heading-range");
  return site;
}

void ProjectChecker::Geometry(const std::vector<Site>& sites, FindingDirection direction,
                              const RoutePlace& route) {
  // legs[i]: from station i - 1 to station i, when both have a place.
  std::vector<std::optional<Leg>> legs(sites.size());
  for (std::size_t i = 1; i < sites.size(); ++i) {
    if (sites[i - 1].Point && sites[i].Point)
      legs[i] = Measure(*sites[i - 1].Point, *sites[i].Point);
  }
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const Site& site = sites[i];
    const Where where{direction, i};
    // The travel into the station: from the one before, or for the first
    // towards the next. A capture angle of 0 leaves the heading unchecked.
    const std::optional<Leg> travel = i > 0 ? legs[i] : sites.size() > 1 ? legs[1] : std::nullopt;
    if (travel && travel->Metres > 0 && site.Azimuth && site.Capture && *site.Capture > 0 &&
        BearingDifference(travel->Bearing, *site.Azimuth) > *site.Capture) {
      Add(FindingSeverity::Warning, "heading-mismatch", route, where,
          StationSubject(route, site.Name) + ": " +
              Fill(text_.HeadingMismatch, {OneDecimal(travel->Bearing), FormatInt(*site.Azimuth),
                                           FormatInt(*site.Capture)}));
    }
    if (i > 0 && legs[i] && site.Radius && sites[i - 1].Radius) {
      const double reach = static_cast<double>(*site.Radius) + *sites[i - 1].Radius;
      if (legs[i]->Metres < reach)
        Add(FindingSeverity::Warning, "zones-overlap", route, where,
            StationSubject(route, site.Name) + ": " +
                Fill(text_.ZonesOverlap, {sites[i - 1].Name, OneDecimal(legs[i]->Metres),
                                          FormatInt(static_cast<std::int64_t>(reach))}));
    }
  }

  std::vector<std::optional<GeoPoint>> places;
  places.reserve(sites.size());
  for (const Site& site : sites)
    places.push_back(site.Point);
  for (const NearPair& pair : FindNearEarlier(places, kDuplicateMetres)) {
    Add(FindingSeverity::Warning, "duplicate-station", route, {direction, pair.Later},
        StationSubject(route, sites[pair.Later].Name) + ": " +
            Fill(text_.DuplicateStation, {OneDecimal(pair.Metres), sites[pair.Earlier].Name}));
  }
}

} // namespace kx::check
