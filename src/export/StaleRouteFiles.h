#pragma once

// After an export: the device's names in the destination that the export did
// not write belong to an earlier export and go, so that the disk holds this
// project only. Nothing else is touched: another file stays, and so does a
// route folder that still holds one. Links are removed as links.

#include <set>
#include <string>

#include "export/ExportFileSystem.h"

namespace kx {

// `keep` holds the names to leave in lower case ("rt000f.kxrt", "rt000fl",
// "rt000fl/afile000.mp3"). False when a folder cannot be read or an entry
// cannot be removed.
bool RemoveStaleRouteFiles(ExportDestination& destination, const std::set<std::string>& keep);

} // namespace kx
