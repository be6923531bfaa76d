#pragma once

// GPX files (versions 1.0 and 1.1): one point row per waypoint, route point
// and named track point, in file order.

#include <string>
#include <string_view>
#include <vector>

#include "import/PointRow.h"

namespace kx {

// Radius text of every row read from a GPX file, as for KML.
inline constexpr const char* kGpxRadius = "30";
// Name of a point with neither a name nor a description, followed by the
// row's number among the file's rows, counted from 1.
inline constexpr const char* kGpxPointName = KX_TEXT("kx::Core", "Точка ");

// Appends the rows of the file's points. Elements are known by their local
// names, whatever namespace prefix they carry: `wpt` under the root, `rtept`
// under `rte`, and `trkpt` under `trk`/`trkseg` when it has a name. The name
// is `name`, else `desc`; coordinates are the `lat` and `lon` attributes in
// decimal degrees, listed with S and W south and west as the KML reader
// lists them. A point out of range, or with a number that does not read,
// gives no row. A file in a declared code page other than the
// parser's own is converted first. False, with no message, when the file is
// not XML or its root is not `gpx`.
bool ReadGpxFile(const std::string& fileName, std::vector<PointRow>& rows);

// The same for a GPX text held in memory.
bool ReadGpxText(std::string_view text, std::vector<PointRow>& rows);

} // namespace kx
