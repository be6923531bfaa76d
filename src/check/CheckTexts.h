/*
 * Declares the check's source texts as marked string constants in the kx::Core context. Subjects
 * name a route, a station or an announcement. Details carry numbered placeholders %1, %2, %3 that
 * are filled in order. The last group holds the words for places, severities and totals that are
 * used when findings are printed.
 */
#pragma once

// The texts of the project check, Russian at their source. A finding's
// message is a subject (the route, the station, the announcement) and a
// detail with the values, so that each part is translated once.

#include "text/Translation.h"

namespace kx::check_text {

// Subjects.
inline constexpr const char* kRoute = KX_TEXT("kx::Core", "Маршрут %1");
// %1 is the route and %2 the station's name.
inline constexpr const char* kStation = KX_TEXT("kx::Core", "Маршрут %1, остановка «%2»");
// %1 is the route, %2 the station and %3 the announcement's file.
inline constexpr const char* kAnnouncement =
    KX_TEXT("kx::Core", "Маршрут %1, остановка «%2», объявление «%3»");
// There is no station here, because a shared announcement belongs to the route alone.
inline constexpr const char* kSharedAnnouncement =
    KX_TEXT("kx::Core", "Маршрут %1, общее объявление «%2»");
// Stands for the number of a route that has none.
inline constexpr const char* kNoNumber = KX_TEXT("kx::Core", "без номера");

// Details, one or two per code.
inline constexpr const char* kNoCoordinates =
    KX_TEXT("kx::Core", "нет координат (широта «%1», долгота «%2»)");
// Latitude and longitude that are both 0 get a text of their own with no placeholder.
inline constexpr const char* kZeroCoordinates =
    KX_TEXT("kx::Core", "координаты не заданы (широта 0, долгота 0)");
inline constexpr const char* kCoordinateInvalid =
    KX_TEXT("kx::Core", "неверные координаты: широта %1, долгота %2");
// The placeholder holds the value met, and the limits are written into the text itself, so
// changing a checked range means changing these texts too.
inline constexpr const char* kRadiusRange = KX_TEXT("kx::Core", "радиус %1 вне пределов 1…100000");
inline constexpr const char* kAzimuthRange = KX_TEXT("kx::Core", "азимут %1 вне пределов 0…360");
inline constexpr const char* kCaptureRange =
    KX_TEXT("kx::Core", "угол захвата %1 вне пределов 0…90");
// %1 is the heading, %2 the azimuth and %3 the capture angle, all in degrees.
inline constexpr const char* kHeadingMismatch =
    KX_TEXT("kx::Core", "направление движения %1° вне сектора: азимут %2°, угол захвата %3°");
// %1 is the other station, %2 the distance and %3 the sum of the two radii, both in metres.
inline constexpr const char* kZonesOverlap = KX_TEXT(
    "kx::Core", "зона перекрывается с зоной остановки «%1»: расстояние %2 м, сумма радиусов %3 м");
inline constexpr const char* kDuplicateStation =
    KX_TEXT("kx::Core", "стоит в %1 м от несоседней остановки «%2»");
inline constexpr const char* kForwardEmpty =
    KX_TEXT("kx::Core", "в прямом направлении нет остановок");
// An empty reverse direction is a finding only for a route that is not circular.
inline constexpr const char* kReverseEmpty =
    KX_TEXT("kx::Core", "в обратном направлении нет остановок, а маршрут не кольцевой");
inline constexpr const char* kNoAnnouncements = KX_TEXT("kx::Core", "у остановки нет объявлений");
// %1 is the shared index awaited and %2 how many shared announcements the route has.
inline constexpr const char* kSharedMissing =
    KX_TEXT("kx::Core", "ждёт общее объявление %1, а общих объявлений у маршрута %2");
inline constexpr const char* kSharedNone =
    KX_TEXT("kx::Core", "ждёт общее объявление, но оно не выбрано");
// The range is the same 0…0xFFFF bound the delay is checked against.
inline constexpr const char* kDelayRange =
    KX_TEXT("kx::Core", "задержка %1 мс вне пределов 0…65535");
inline constexpr const char* kFileMissing =
    KX_TEXT("kx::Core", "файл не найден или не читается: %1");
// %1 is the path and %2 the reason the file was refused.
inline constexpr const char* kFileNotMp3 = KX_TEXT("kx::Core", "не файл MP3: %1 (%2)");
// %1 is the path and %2 what is wrong in it.
inline constexpr const char* kFileDamaged = KX_TEXT("kx::Core", "файл MP3 повреждён: %1: %2");
// %1 is the route's number that does not fit the device's label.
inline constexpr const char* kRouteNumber =
    KX_TEXT("kx::Core", "номер «%1» не помещается в метку устройства");

// Places and lines.
inline constexpr const char* kPlaceRoute = KX_TEXT("kx::Core", "маршрут %1");
// %1 is the route's index and %2 its number; kPlaceRoute is used for a route without a number.
inline constexpr const char* kPlaceRouteNumber = KX_TEXT("kx::Core", "маршрут %1 (%2)");
inline constexpr const char* kPlaceForward = KX_TEXT("kx::Core", "прямое направление");
inline constexpr const char* kPlaceReverse = KX_TEXT("kx::Core", "обратное направление");
inline constexpr const char* kPlaceShared = KX_TEXT("kx::Core", "общие объявления");
// %1 is a position in a list, not a name; the same holds for the announcement below.
inline constexpr const char* kPlaceStation = KX_TEXT("kx::Core", "остановка %1");
inline constexpr const char* kPlaceFile = KX_TEXT("kx::Core", "объявление %1");
// These severity words lead each line of the plain output.
inline constexpr const char* kError = KX_TEXT("kx::Core", "ошибка");
inline constexpr const char* kWarning = KX_TEXT("kx::Core", "предупреждение");
// %1 is the count of errors and %2 of warnings; this line closes the plain output.
inline constexpr const char* kTotals = KX_TEXT("kx::Core", "Ошибок: %1, предупреждений: %2");

} // namespace kx::check_text
