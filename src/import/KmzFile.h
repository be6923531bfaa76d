#pragma once

// Google Earth KMZ files: a zip archive whose KML document is read by the
// KML reader.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/PointRow.h"

namespace kx {

// A KML entry larger than this is not unpacked.
inline constexpr std::uint64_t kKmzEntryLimit = 64ull * 1024 * 1024;

// Appends the rows of the archive's KML document: the entry `doc.kml` when
// there is one, else the first entry whose name ends in ".kml" in any case.
// False, with no message, when the file is not a zip archive, holds no KML
// entry, its entry is larger than kKmzEntryLimit or does not unpack, or the
// KML reader refuses the document; rows appended before a failure remain.
bool ReadKmzFile(const std::string& fileName, std::vector<PointRow>& rows);

// The same for the archive's bytes held in memory.
bool ReadKmzBytes(std::string_view bytes, std::vector<PointRow>& rows);

} // namespace kx
