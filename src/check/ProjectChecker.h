#pragma once

// The walk behind CheckProject: one object per check, holding the texts in
// the session's language (looked up once, not once per station) and the
// announcement files met, which are looked at together at the end.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "check/ProjectCheck.h"
#include "export/DeviceLimits.h"
#include "export/ExportFileSystem.h"
#include "geo/GeoPoint.h"

namespace kx::check {

// The texts of the named children of `parent` in one pass over them: the
// first child of each name, empty when there is none, as ChildText gives.
// An announcement is read for five values; looking each up by name would
// walk its children five times.
template <std::size_t N>
std::array<std::string_view, N> ChildTexts(pugi::xml_node parent,
                                           const std::array<const char*, N>& names) {
  std::array<std::string_view, N> texts{};
  std::array<bool, N> seen{};
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    const char* name = child.name();
    for (std::size_t k = 0; k < N; ++k) {
      if (!seen[k] && std::strcmp(name, names[k]) == 0) {
        seen[k] = true;
        texts[k] = child.text().get();
        break;
      }
    }
  }
  return texts;
}

struct RoutePlace {
  std::size_t Index = 0;
  std::string Number;
  std::string Label; // the number, or the words for none
  std::size_t SharedCount = 0;
};

// What the geometry of a direction needs of a station: only the values that
// passed their own checks.
struct Site {
  std::string_view Name;
  std::optional<GeoPoint> Point;
  std::optional<std::int32_t> Radius;
  std::optional<std::int32_t> Azimuth;
  std::optional<std::int32_t> Capture;
};

// The check's texts in the session's language.
struct Texts {
  std::string Route, Station, Announcement, SharedAnnouncement, NoNumber;
  std::string NoCoordinates, ZeroCoordinates, CoordinateInvalid, RadiusRange, AzimuthRange,
      CaptureRange, HeadingMismatch, ZonesOverlap, DuplicateStation, ForwardEmpty, ReverseEmpty,
      NoAnnouncements, SharedMissing, SharedNone, DelayRange, FileMissing, FileNotMp3, FileDamaged,
      RouteNumber, RouteNumberLine, TooManyRoutes, Decimal;
  Texts();
};

class ProjectChecker {
public:
  explicit ProjectChecker(ExportFileSystem& files) : files_(files) {}

  void Route(pugi::xml_node route, std::size_t position);
  // The limit on the number of routes, once every route is known.
  void RouteCount();
  // The findings of every announcement file met, all files looked at together.
  void Files();
  CheckReport Report();

private:
  struct Where {
    Where() = default;
    Where(FindingDirection direction, std::optional<std::size_t> station = std::nullopt,
          std::optional<std::size_t> file = std::nullopt)
        : Direction(direction), Station(station), File(file) {}

    FindingDirection Direction = FindingDirection::None;
    std::optional<std::size_t> Station;
    std::optional<std::size_t> File;
  };
  struct FileUse {
    std::size_t Route;
    Where Place;
    std::string_view Station; // name, for the message
    std::size_t Path;         // in paths_
  };

  void Add(FindingSeverity severity, const char* code, const RoutePlace& route, const Where& where,
           std::string message);
  void DeviceLimits(std::vector<std::string>& lines, const RoutePlace& route, const Where& where);

  // Stations (StationChecks.cpp).
  void Direction(pugi::xml_node stations, FindingDirection direction, const RoutePlace& route,
                 RouteLimits& limits);
  Site Zone(pugi::xml_node station, const RoutePlace& route, const Where& where);
  void Geometry(const std::vector<Site>& sites, FindingDirection direction,
                const RoutePlace& route);
  std::string StationSubject(const RoutePlace& route, std::string_view station) const;

  // Announcements (AnnouncementChecks.cpp).
  void Announcement(pugi::xml_node file, const RoutePlace& route, const Where& where,
                    std::string_view station);
  std::string AnnouncementSubject(const RoutePlace& route, const Where& where,
                                  std::string_view station, std::string_view path) const;

  // Metres or degrees with one decimal, in the session's language.
  std::string OneDecimal(double value) const;

  ExportFileSystem& files_;
  CheckReport report_;
  const Texts text_;
  std::vector<RoutePlace> routes_;
  std::vector<FileUse> uses_;
  std::vector<std::string_view> paths_;
  std::unordered_map<std::string_view, std::size_t> pathSlot_;
};

} // namespace kx::check
