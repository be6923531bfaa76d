#pragma once

// Seeded generators of large point files for the import benchmarks.

#include <cstdint>
#include <string>

namespace kx::bench {

// A check-point file (Windows-1251, CR LF) of `points` circle points with
// random Cyrillic and Latin names.
std::string CheckPointFileText(int points, std::uint32_t seed);

// A KML file of `placemarks` placemarks spread over folders nested up to
// four deep inside one Document.
std::string KmlFileText(int placemarks, std::uint32_t seed);

// A GPX 1.1 file of `waypoints` waypoints north and east, each with an
// elevation, a time, a name, a comment and a description.
std::string GpxFileText(int waypoints, std::uint32_t seed);

// An OziExplorer waypoint file (Windows-1251, CR LF) of `waypoints` lines.
std::string WaypointFileText(int waypoints, std::uint32_t seed);

// Writes the text to `path`; returns its size in bytes.
std::uint64_t WriteTextFile(const std::string& path, const std::string& text);

} // namespace kx::bench
