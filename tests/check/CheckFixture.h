#pragma once

// Projects for the project check: pieces of XML with stations placed on the
// ground, announcement files of every kind, and the fixture project that
// plants each finding at a known place between stations that must give none.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "geo/GeoPoint.h"
#include "geo/Geodesy.h"

namespace kx::test::check {

// A place as the project can store it: on whole thousandths of a minute.
inline GeoPoint Snapped(const GeoPoint& p) {
  return {PackedDegrees(PackedCoordinate(p.Latitude)),
          PackedDegrees(PackedCoordinate(p.Longitude))};
}

// The stored place `metres` away from `from` along `bearing`.
inline GeoPoint Step(const GeoPoint& from, double bearing, double metres) {
  return Snapped(Destination(from, bearing, metres));
}

// Whole degrees of the travel from `a` to `b`, as a station's azimuth.
inline int TravelAzimuth(const GeoPoint& a, const GeoPoint& b) {
  return static_cast<int>(std::lround(Bearing(a, b))) % 360;
}

inline std::string Value(const char* tag, const std::string& text) {
  return "<" + std::string(tag) + ">" + text + "</" + tag + ">";
}

// A Coordinate element from stored values written as they are.
inline std::string ZoneXml(const std::string& latitude, const std::string& longitude,
                           const std::string& radius = "50", const std::string& azimuth = "0",
                           const std::string& capture = "0") {
  return "<Coordinate>" + Value("Latitude", latitude) + Value("Longitude", longitude) +
         Value("Radius", radius) + Value("Azimut", azimuth) + Value("DeltaAzimut", capture) +
         "</Coordinate>";
}

inline std::string ZoneAt(const GeoPoint& p, int radius = 50, int azimuth = 0, int capture = 0) {
  return ZoneXml(std::to_string(PackedCoordinate(p.Latitude)),
                 std::to_string(PackedCoordinate(p.Longitude)), std::to_string(radius),
                 std::to_string(azimuth), std::to_string(capture));
}

inline std::string FileXml(const std::string& path, const std::string& values = {}) {
  return "<File>" + Value("FileName", path) + values + "</File>";
}

// A station; `files` is null for a station without a Files element.
inline std::string StationXml(const std::string& name, const std::string& zone,
                              const std::vector<std::string>& files, const std::string& type = "0",
                              bool hasFiles = true) {
  std::string out = "<Station>" + Value("Name", name) + Value("StationType", type) + zone;
  if (hasFiles) {
    out += "<Files>";
    for (const std::string& file : files)
      out += file;
    out += "</Files>";
  }
  return out + "</Station>";
}

inline std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts)
    out += part;
  return out;
}

// A route; a direction given as nullopt has no element at all.
inline std::string RouteXml(const std::string& number, const std::string& type,
                            const std::optional<std::vector<std::string>>& forward,
                            const std::optional<std::vector<std::string>>& reverse,
                            const std::vector<std::string>& shared = {}) {
  std::string out = "<Route>" + Value("Name", "Маршрут " + number) + Value("Type", type) +
                    Value("NumRoute", number);
  if (!shared.empty())
    out += "<SharedFiles><Files>" + Joined(shared) + "</Files></SharedFiles>";
  if (forward)
    out += "<StationsForward>" + Joined(*forward) + "</StationsForward>";
  if (reverse)
    out += "<StationsReverse>" + Joined(*reverse) + "</StationsReverse>";
  return out + "</Route>";
}

inline std::string ProjectXml(const std::vector<std::string>& routes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Version=\"KXRouteProjectFile "
         "1.0\">" +
         Joined(routes) + "</Project>\n";
}

// Announcement files of every kind in a folder of their own.
struct SoundFiles {
  TempDir folder;
  std::string ok = folder.File("ok.mp3");
  std::string damaged = folder.File("damaged.mp3");
  std::string notMp3 = folder.File("notes.mp3");
  std::string missing = folder.File("missing.mp3");
  std::string subfolder = folder.File("folder.mp3");

  SoundFiles() {
    WriteMp3(ok);
    std::filesystem::copy_file(std::string(KX_TEST_DATA_DIR) + "/audio/junk-between-frames.mp3",
                               damaged);
    WriteFileBytes(notMp3, "Остановка «Вокзал», следующая «Рынок»\n");
    std::filesystem::create_directory(subfolder);
  }
};

// A finding the fixture plants: where and what, without its message.
struct Planted {
  const char* Severity; // "error" or "warning"
  const char* Code;
  std::size_t Route;
  std::string Number;
  const char* Direction; // nullptr for none
  std::optional<std::size_t> Station;
  std::optional<std::size_t> File;
};

// The fixture project: route 12 plants a finding of nearly every code in its
// forward direction and shared announcements, between stations that must give
// none (a zone 10 m clear of its neighbour's, a sector across north holding
// the travel: azimuth 350, capture 20, travel 5°); routes 1234, 7а and the
// route without a number plant the rest.
struct CheckFixture {
  SoundFiles files;
  std::string xml;
  std::string path;
  std::vector<Planted> planted;

  CheckFixture() {
    const std::string& ok = files.ok;
    const std::string fromShared1 =
        FileXml(ok, "<PlayOn>0</PlayOn><DelayStart>3</DelayStart><SharedFileIdx>1</SharedFileIdx>");
    const std::string onInput = FileXml(
        ok, "<PlayOn>1</PlayOn><DelayStart>3</DelayStart><SharedFileIdx>255</SharedFileIdx>");
    const std::string fromShared2 =
        FileXml(ok, "<PlayOn>0</PlayOn><DelayStart>3</DelayStart><SharedFileIdx>2</SharedFileIdx>");

    const GeoPoint f0 = Snapped({55.75, 37.6});
    const GeoPoint f1 = Step(f0, 5, 500);
    const GeoPoint f2 = Step(f1, 90, 260); // radii 100 + 150: 10 m clear
    const GeoPoint f3 = Step(f2, 90, 290); // radii 150 + 150: 10 m into each other
    const GeoPoint f4 = Step(f3, 180, 600);
    const GeoPoint f5 = Step(f1, 0, 4); // on station 1
    const GeoPoint f6 = Step(f5, 270, 700);
    const GeoPoint f7 = Step(f6, 270, 400);
    const GeoPoint f8 = Step(f7, 270, 400);
    const GeoPoint f9 = Step(f8, 270, 400);
    const GeoPoint f12 = Step(f9, 270, 400);
    const std::vector<std::string> forward = {
        StationXml("Вокзал", ZoneAt(f0, 50, TravelAzimuth(f0, f1), 30), {fromShared1, onInput}),
        StationXml("Рынок", ZoneAt(f1, 100, 350, 20), {FileXml(ok), fromShared2}),
        StationXml("Школа", ZoneAt(f2, 150, 90, 10), {FileXml(ok), FileXml(files.missing)}),
        StationXml("Парк", ZoneAt(f3, 150, 90, 10), {FileXml(ok), FileXml(files.notMp3)}),
        StationXml("Завод", ZoneAt(f4, 50, 220, 30), {FileXml(ok), FileXml(files.damaged)}),
        StationXml("Рынок", ZoneAt(f5, 30, TravelAzimuth(f4, f5), 20), {FileXml(ok)}),
        StationXml("Больница", ZoneAt(f6, 50, 270, 20), {}),
        StationXml("Поворот", ZoneAt(f7, 50, 270, 20), {}, "1"),
        StationXml("Депо", ZoneAt(f8, 0, 270, 20), {FileXml(ok)}),
        StationXml("Мост", ZoneAt(f9, 50, 361, 20), {FileXml(ok)}),
        // As a new station is made: a name and a type, no zone at all.
        StationXml("Остановка без названия", "", {FileXml(ok)}),
        StationXml("Озеро", ZoneXml("5560000", "3736000"), {FileXml(ok)}),
        StationXml(
            "Конечная", ZoneAt(f12),
            {FileXml(ok, "<DelayLen>65536</DelayLen>"), FileXml(ok, "<DelayLen>65535</DelayLen>")}),
    };
    const GeoPoint r0 = Step(f0, 0, 1000);
    const GeoPoint r1 = Step(r0, 180, 500);
    const std::vector<std::string> reverse = {
        StationXml("Конечная", ZoneAt(r0, 50, TravelAzimuth(r0, r1), 30), {FileXml(ok)}),
        StationXml("Вокзал", ZoneAt(r1, 50, TravelAzimuth(r0, r1), 30), {FileXml(ok)}),
    };
    const std::string farAway = ZoneAt(Step(f0, 45, 5000));
    const std::string longName(256, 'x');
    xml = ProjectXml({
        RouteXml("12", "1", forward, reverse,
                 {FileXml(ok), FileXml(files.folder.File("gone.mp3"))}),
        RouteXml("1234", "2", std::vector{StationXml("Кольцо", farAway, {FileXml(ok)})},
                 std::nullopt),
        RouteXml("7а", "1", std::vector{StationXml(longName, farAway, {FileXml(ok)})},
                 std::vector<std::string>{}),
        RouteXml("", "2", std::nullopt, std::nullopt),
    });
    path = files.folder.Write("fixture.kxrtp", xml);

    const auto forwardAt = [](const char* severity, const char* code, std::size_t station,
                              std::optional<std::size_t> file = std::nullopt) {
      return Planted{severity, code, 0, "12", "forward", station, file};
    };
    planted = {
        forwardAt("error", "shared-reference", 1, 1),
        forwardAt("error", "file-missing", 2, 1),
        forwardAt("warning", "zones-overlap", 3),
        forwardAt("error", "file-not-mp3", 3, 1),
        forwardAt("warning", "heading-mismatch", 4),
        forwardAt("warning", "file-damaged", 4, 1),
        forwardAt("warning", "duplicate-station", 5),
        forwardAt("warning", "no-announcements", 6),
        forwardAt("error", "radius-range", 8),
        forwardAt("error", "heading-range", 9),
        forwardAt("error", "no-coordinates", 10),
        forwardAt("error", "coordinate-invalid", 11),
        forwardAt("warning", "delay-range", 12, 0),
        {"error", "file-missing", 0, "12", "shared", std::nullopt, 1},
        {"error", "route-number", 1, "1234", nullptr, std::nullopt, std::nullopt},
        {"error", "device-limit", 2, "7а", "forward", 0, std::nullopt},
        {"warning", "empty-direction", 2, "7а", "reverse", std::nullopt, std::nullopt},
        {"warning", "empty-direction", 3, "", "forward", std::nullopt, std::nullopt},
    };
  }
};

} // namespace kx::test::check
