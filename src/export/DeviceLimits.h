#pragma once

// What the device format cannot hold: texts over 255 bytes, list records
// over 255 bytes, more than 255 announcements in a list, more than 65535
// stations in a direction, blocks over 65535 bytes, route numbers that do
// not fit the label, more than 1000 routes. The pre-export scan lists each
// cause as an error line that blocks the export; the worker refuses such a
// route. Lines name the offending object in the document's own text; their
// texts are marked for the catalogue and given in the session's language.

#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "text/Translation.h"

namespace kx {

inline constexpr const char* kTooManyRoutes =
    KX_TEXT("kx::Core", "Слишком много маршрутов (не более 1000)");
inline constexpr const char* kRouteNameTooLong =
    KX_TEXT("kx::Core", "Слишком длинное название маршрута: ");
inline constexpr const char* kRouteNumberTooLong =
    KX_TEXT("kx::Core", "Номер маршрута не помещается в метку: ");
inline constexpr const char* kTooManyForwardStations =
    KX_TEXT("kx::Core", "Слишком много остановок в прямом направлении маршрута: ");
inline constexpr const char* kTooManyReverseStations =
    KX_TEXT("kx::Core", "Слишком много остановок в обратном направлении маршрута: ");
inline constexpr const char* kStationNameTooLong =
    KX_TEXT("kx::Core", "Слишком длинное название остановки: ");
inline constexpr const char* kTooManyStationFiles =
    KX_TEXT("kx::Core", "Слишком много объявлений у остановки: ");
inline constexpr const char* kStationRecordTooLong =
    KX_TEXT("kx::Core", "Слишком длинная запись остановки: ");
inline constexpr const char* kTooManySharedFiles =
    KX_TEXT("kx::Core", "Слишком много общих объявлений у маршрута: ");
inline constexpr const char* kSharedBlockTooLong =
    KX_TEXT("kx::Core", "Слишком длинный список общих объявлений у маршрута: ");
// Not blocking: the delay field keeps the low 16 bits. Also shown for a
// negative delay, which would come out as a long one.
inline constexpr const char* kDelayTooLong = KX_TEXT("kx::Core", "Задержка больше 65535 мс: ");

// The checks of one route, in the order the scan meets the elements. A line's
// text is looked up only for what does not fit, never once per station.
class RouteLimits {
public:
  RouteLimits(pugi::xml_node route, std::size_t position);

  // Name and number (the label and the list record).
  void CheckRoute(std::vector<std::string>& lines) const;
  // Station count of one direction element.
  void CheckDirection(pugi::xml_node stations, bool forward, std::vector<std::string>& lines) const;
  // Name, announcement count and record size of one station.
  void CheckStation(pugi::xml_node station, std::vector<std::string>& lines);
  // Count and block size of the shared announcements (the SharedFiles/Files element).
  void CheckShared(pugi::xml_node files, std::vector<std::string>& lines);

private:
  std::size_t MaxCopyPathBytes();

  pugi::xml_node route_;
  std::size_t position_;
  std::size_t maxPathBytes_ = 0;
};

// Every blocking line of one route; empty when the route fits the format.
std::vector<std::string> RouteLimitProblems(pugi::xml_node route, std::size_t position);

} // namespace kx
