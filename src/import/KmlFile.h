#pragma once

// Google Earth KML files: one point row per placemark with a usable position.

#include <string>
#include <string_view>
#include <vector>

#include "import/PointRow.h"

namespace kx {

// Radius text of every row read from a KML file.
inline constexpr const char* kKmlRadius = "30";

// Appends the rows of the file's placemarks in document order. A file whose
// declaration names another code page (windows-1251, koi8-r, ...) is read in
// it, so names always come out as UTF-8. False, with no message, when the
// file cannot be loaded as XML or its code page is unknown or does not fit
// its bytes; rows appended before a failure remain.
bool ReadKmlFile(const std::string& fileName, std::vector<PointRow>& rows);

// The same for a KML text held in memory.
bool ReadKmlText(std::string_view text, std::vector<PointRow>& rows);

} // namespace kx
